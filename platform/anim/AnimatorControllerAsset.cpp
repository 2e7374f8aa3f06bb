#include "platform/anim/AnimatorControllerAsset.h"

#include <unordered_map>

#include "platform/anim/AnimationLoader.h"
#include "platform/core/SceneLoader.h"

namespace velkor {

namespace {
// Keyed by the file (root included), so a test or tool that moves the asset root never sees a
// controller of another root. Weak: a controller lives as long as some animator plays it.
std::unordered_map<std::string, std::weak_ptr<const anim::AnimatorController>>& Cache() {
    static std::unordered_map<std::string, std::weak_ptr<const anim::AnimatorController>> cache;
    return cache;
}
}  // namespace

AnimatorControllerAsset AnimatorControllerAsset::Load(std::string_view assetPath) {
    AnimatorControllerAsset asset;
    if (assetPath.empty()) return asset;
    asset.path = std::string(assetPath);
    const std::string file = AssetDatabase::FileOf(assetPath);
    auto& cache = Cache();
    if (auto it = cache.find(file); it != cache.end()) {
        if ((asset.controller = it->second.lock())) return asset;
    }
    std::string text;
    std::string error;
    if (!AssetDatabase::ReadText(assetPath, text, &error))
        throw ValueError("no animator controller \"" + asset.path + "\" (" + error + ")");
    anim::ControllerLoadResult result = anim::AnimationLoader::ParseController(text, file);
    if (!result.ok()) throw ValueError(result.Message());  // names the file, line and column
    asset.controller = std::move(result.controller);
    cache[file] = asset.controller;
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
