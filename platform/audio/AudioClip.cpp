/*
 * Makes clips from recipe assets or from samples supplied by code. Load asks the AssetCache, whose
 * callback reads and parses the recipe, then either renders it at once or stores a closure that
 * renders later. In the second case the sample count is fixed up front, so length() and samples()
 * answer without any synthesis, and data() does the work on first call. Clips from Create go into
 * a separate mutex-guarded list instead.
 */
#include "platform/audio/AudioClip.h"

#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/SynthRecipe.h"
#include "platform/core/AssetCache.h"
#include "platform/core/SceneLoader.h"

namespace velkor {

namespace {

// Clips made in code, kept for the process like loaded ones.
struct MadeClips {
    std::mutex mutex;
    std::vector<std::unique_ptr<AudioClip>> clips;
};

MadeClips& Made() {
    static auto* made = new MadeClips();  // never freed: clips outlive every runtime and mixer
    return *made;
}

std::string NameOf(std::string_view assetPath) {
    std::string_view n = assetPath;
    if (size_t slash = n.rfind('/'); slash != std::string_view::npos) n = n.substr(slash + 1);
    // The extension goes but a leading dot stays: "audio/hit.json" gives "hit", while ".hit" is
    // kept whole.
    if (size_t dot = n.rfind('.'); dot != std::string_view::npos && dot > 0) n = n.substr(0, dot);
    return std::string(n);
}

}  // namespace

namespace {

// Reads and renders a recipe; nullptr (and the message) when it cannot.
std::shared_ptr<AudioClip> ReadClip(std::string_view assetPath, std::string* error) {
    const std::string file = AssetDatabase::FileOf(assetPath);
    std::string text;
    std::string readError;
    if (!AssetDatabase::ReadText(assetPath, text, &readError)) {
        if (error) *error = "no audio recipe \"" + std::string(assetPath) + "\" (" + readError + ")";
        return nullptr;
    }
    SynthRecipe recipe;
    try {
        recipe = SynthRecipe::Parse(text, file);
    } catch (const RecipeError& e) {
        if (error) *error = std::string("broken audio recipe: ") + e.what();
        return nullptr;
    }
    if (AudioClip::renderOnLoad)
        return std::make_shared<AudioClip>(NameOf(assetPath), std::string(assetPath), recipe.Render());
    // Read before the call below, since its arguments may be evaluated in any order and one of
    // them moves the recipe away.
    const size_t count = recipe.SampleCount();
    return std::make_shared<AudioClip>(NameOf(assetPath), std::string(assetPath), count,
                                       [recipe = std::move(recipe)] { return recipe.Render(); });
}

}  // namespace

AudioClip::AudioClip(std::string name, std::string assetPath, std::vector<float> samples)
    : name_(std::move(name)),
      assetPath_(std::move(assetPath)),
      count_(samples.size()),
      samples_(std::move(samples)) {}

AudioClip::AudioClip(std::string name, std::string assetPath, size_t count,
                     std::function<std::vector<float>()> render)
    : name_(std::move(name)), assetPath_(std::move(assetPath)), count_(count), render_(std::move(render)) {}

const std::vector<float>& AudioClip::data() const {
    // Several threads may ask at once: one renders while the others wait. If the render throws,
    // the flag stays unset and the next call tries again.
    std::call_once(rendered_, [this] {
        if (!render_) return;
        samples_ = render_();
        render_ = nullptr;
    });
    return samples_;
}

AudioClip* AudioClip::Load(std::string_view assetPath, std::string* error) {
    return AssetCache::Get<std::shared_ptr<AudioClip>>(assetPath, [&] { return ReadClip(assetPath, error); })
        .get();
}

AudioClip* AudioClip::Create(std::string name, std::vector<float> samples) {
    MadeClips& made = Made();
    std::lock_guard lock(made.mutex);
    // Each clip has its own allocation, so returned pointers survive the vector growing.
    made.clips.push_back(std::make_unique<AudioClip>(std::move(name), "", std::move(samples)));
    return made.clips.back().get();
}

}  // namespace velkor
