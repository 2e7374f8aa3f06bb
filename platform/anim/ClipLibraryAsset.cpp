#include "platform/anim/ClipLibraryAsset.h"

#include <unordered_map>

#include "platform/core/SceneLoader.h"

namespace velkor {

namespace {
// Keyed by the file, weak, as the controller cache.
std::unordered_map<std::string, std::weak_ptr<const anim::ClipLibrary>>& Cache() {
    static std::unordered_map<std::string, std::weak_ptr<const anim::ClipLibrary>> cache;
    return cache;
}
}  // namespace

ClipLibraryAsset ClipLibraryAsset::Load(std::string_view assetPath) {
    ClipLibraryAsset asset;
    if (assetPath.empty()) return asset;
    asset.path = std::string(assetPath);
    const std::string file = AssetDatabase::FileOf(assetPath);
    auto& cache = Cache();
    if (auto it = cache.find(file); it != cache.end()) {
        if ((asset.library = it->second.lock())) return asset;
    }
    std::string text;
    std::string error;
    if (!AssetDatabase::ReadText(assetPath, text, &error))
        throw ValueError("no clip library \"" + asset.path + "\" (" + error + ")");
    anim::ClipLibraryLoadResult result = anim::AnimationLoader::ParseClipLibrary(text, file);
    if (!result.ok()) throw ValueError(result.Message());  // names the file, line and column
    asset.library = std::move(result.library);
    cache[file] = asset.library;
    return asset;
}

ClipLibraryAsset ClipLibraryAsset::FromLibrary(std::shared_ptr<const anim::ClipLibrary> l, std::string path) {
    ClipLibraryAsset asset;
    asset.path = std::move(path);
    asset.library = std::move(l);
    return asset;
}

}  // namespace velkor
