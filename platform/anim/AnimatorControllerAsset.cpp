/*
 * Turns an asset path into a parsed controller that its users share through the AssetCache, or
 * wraps one built in code without caching it. Both read and parse failures leave as ValueError, so
 * the cache callback returns a controller that parsed or none at all.
 */
#include "platform/anim/AnimatorControllerAsset.h"

#include "platform/anim/AnimationLoader.h"
#include "platform/core/AssetCache.h"
#include "platform/core/SceneLoader.h"

namespace velkor {

namespace {

// Reads and parses a controller file; throws ValueError when it cannot.
std::shared_ptr<const anim::AnimatorController> ReadController(const std::string& assetPath) {
    const std::string file = AssetDatabase::FileOf(assetPath);
    std::string text;
    std::string error;
    if (!AssetDatabase::ReadText(assetPath, text, &error))
        throw ValueError("no animator controller \"" + assetPath + "\" (" + error + ")");
    anim::ControllerLoadResult result = anim::AnimationLoader::ParseController(text, file);
    if (!result.ok()) throw ValueError(result.Message());  // names the file, line and column
    // A member of a local is not moved implicitly on return; the explicit move hands the pointer
    // over without a reference count change.
    return std::move(result.controller);
}

}  // namespace

AnimatorControllerAsset AnimatorControllerAsset::Load(std::string_view assetPath) {
    AnimatorControllerAsset asset;
    if (assetPath.empty()) return asset;
    asset.path = std::string(assetPath);
    asset.controller = AssetCache::Get<std::shared_ptr<const anim::AnimatorController>>(
        assetPath, [&] { return ReadController(asset.path); });
    return asset;
}

AnimatorControllerAsset AnimatorControllerAsset::FromController(
    std::shared_ptr<const anim::AnimatorController> c, std::string path) {
    AnimatorControllerAsset asset;
    asset.path = std::move(path);
    asset.controller = std::move(c);
    return asset;
}

}  // namespace velkor
