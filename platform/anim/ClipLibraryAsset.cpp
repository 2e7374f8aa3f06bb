/*
 * Turns an asset path into a shared clip library. Load asks the asset cache for the path and
 * passes ReadLibrary as the loader, which reads the file's text and parses it; a failure in either
 * step leaves as a ValueError. FromLibrary wraps a library already in memory and goes through
 * neither.
 */
#include "platform/anim/ClipLibraryAsset.h"

#include "platform/core/AssetCache.h"
#include "platform/core/SceneLoader.h"

namespace velkor {

namespace {

// Reads and parses a clip library file; throws ValueError when it cannot.
std::shared_ptr<const anim::ClipLibrary> ReadLibrary(const std::string& assetPath) {
    const std::string file = AssetDatabase::FileOf(assetPath);
    std::string text;
    std::string error;
    if (!AssetDatabase::ReadText(assetPath, text, &error))
        throw ValueError("no clip library \"" + assetPath + "\" (" + error + ")");
    anim::ClipLibraryLoadResult result = anim::AnimationLoader::ParseClipLibrary(text, file);
    if (!result.ok()) throw ValueError(result.Message());  // names the file, line and column
    return std::move(result.library);
}

}  // namespace

ClipLibraryAsset ClipLibraryAsset::Load(std::string_view assetPath) {
    ClipLibraryAsset asset;
    if (assetPath.empty()) return asset;
    asset.path = std::string(assetPath);
    // The loader reads asset.path through a reference, so the path has to be assigned before this
    // call.
    asset.library = AssetCache::Get<std::shared_ptr<const anim::ClipLibrary>>(
        assetPath, [&] { return ReadLibrary(asset.path); });
    return asset;
}

// A null library is kept as it is: the result can carry a path and still test false.
ClipLibraryAsset ClipLibraryAsset::FromLibrary(std::shared_ptr<const anim::ClipLibrary> l, std::string path) {
    ClipLibraryAsset asset;
    asset.path = std::move(path);
    asset.library = std::move(l);
    return asset;
}

}  // namespace velkor
