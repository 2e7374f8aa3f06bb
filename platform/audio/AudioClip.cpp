#include "platform/audio/AudioClip.h"

#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/audio/SynthRecipe.h"
#include "platform/core/SceneLoader.h"

namespace velkor {

namespace {

struct ClipCache {
    std::mutex mutex;
    std::unordered_map<std::string, std::unique_ptr<AudioClip>> byFile;
    std::vector<std::unique_ptr<AudioClip>> made;
};

ClipCache& Cache() {
    static ClipCache* cache = new ClipCache();  // never freed: clips outlive every runtime and mixer
    return *cache;
}

std::string NameOf(std::string_view assetPath) {
    std::string_view n = assetPath;
    if (size_t slash = n.rfind('/'); slash != std::string_view::npos) n = n.substr(slash + 1);
    if (size_t dot = n.rfind('.'); dot != std::string_view::npos && dot > 0) n = n.substr(0, dot);
    return std::string(n);
}

}  // namespace

AudioClip* AudioClip::Load(std::string_view assetPath, std::string* error) {
    const std::string file = AssetDatabase::FileOf(assetPath);
    ClipCache& cache = Cache();
    {
        std::lock_guard lock(cache.mutex);
        if (auto it = cache.byFile.find(file); it != cache.byFile.end()) return it->second.get();
    }
    std::string text;
    std::string readError;
    if (!AssetDatabase::ReadText(assetPath, text, &readError)) {
        if (error) *error = "no audio recipe \"" + std::string(assetPath) + "\" (" + readError + ")";
        return nullptr;
    }
    std::vector<float> samples;
    try {
        samples = SynthRecipe::Parse(text, file).Render();
    } catch (const RecipeError& e) {
        if (error) *error = std::string("broken audio recipe: ") + e.what();
        return nullptr;
    }
    std::lock_guard lock(cache.mutex);
    auto& slot = cache.byFile[file];
    if (!slot)
        slot = std::make_unique<AudioClip>(NameOf(assetPath), std::string(assetPath), std::move(samples));
    return slot.get();
}

AudioClip* AudioClip::Create(std::string name, std::vector<float> samples) {
    ClipCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    cache.made.push_back(std::make_unique<AudioClip>(std::move(name), "", std::move(samples)));
    return cache.made.back().get();
}

}  // namespace velkor
