#pragma once
// A sound: mono float samples at 44.1 kHz, rendered once (at load, or when first read in a headless
// run) from a synth recipe under assets/audio/ and
// kept in the AssetCache by the recipe's file, so every field naming the same asset shares one clip
// and a pointer to a clip never dangles.
//
// In scene files a clip field holds the recipe's asset path ("audio/bow_release") or null; a missing
// or broken recipe fails the load with the field's position and the recipe's own line and column.

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Value.h"

namespace velkor {

class AudioClip {
   public:
    static constexpr int kFrequency = 44100;

    // Whether a loaded recipe is synthesised at load (true: the game with a sound device, where the
    // mixer must never wait for it) or only when its samples are first read (false: headless runs,
    // which load every sound and play none of them).
    static inline bool renderOnLoad = true;

    // The clip of a recipe asset; nullptr (and a message naming file, line and column) on failure.
    static AudioClip* Load(std::string_view assetPath, std::string* error = nullptr);
    // A clip made in code (tests, generated sounds). Kept alive like loaded clips.
    static AudioClip* Create(std::string name, std::vector<float> samples);

    [[nodiscard]] const std::string& name() const { return name_; }
    // The asset path it was loaded from; empty for clips made in code.
    [[nodiscard]] const std::string& assetPath() const { return assetPath_; }
    // Seconds.
    [[nodiscard]] float length() const { return static_cast<float>(count_) / static_cast<float>(kFrequency); }
    [[nodiscard]] int frequency() const { return kFrequency; }
    [[nodiscard]] int channels() const { return 1; }
    // Sample frames.
    [[nodiscard]] int samples() const { return static_cast<int>(count_); }
    // The samples, synthesised on the first call for a clip whose rendering was put off.
    [[nodiscard]] const std::vector<float>& data() const;

    AudioClip(std::string name, std::string assetPath, std::vector<float> samples);
    // A clip of `count` samples that `render` makes when they are first read.
    AudioClip(std::string name, std::string assetPath, size_t count,
              std::function<std::vector<float>()> render);

   private:
    std::string name_;
    std::string assetPath_;
    size_t count_ = 0;
    mutable std::once_flag rendered_;
    mutable std::function<std::vector<float>()> render_;
    mutable std::vector<float> samples_;
};

template <>
struct ValueTraits<AudioClip*> {
    static Json ToJson(const AudioClip* c) {
        if (!c) return nullptr;
        return c->assetPath().empty() ? Json(c->name()) : Json(c->assetPath());
    }
    static void FromJson(const Json& j, AudioClip*& c, ValueContext&) {
        if (j.is_null()) {
            c = nullptr;
            return;
        }
        if (!j.is_string()) throw ValueError("expected an audio recipe path or null, got " + j.dump());
        std::string error;
        AudioClip* loaded = AudioClip::Load(j.get<std::string>(), &error);
        if (!loaded) throw ValueError(error);
        c = loaded;
    }
    static void Copy(AudioClip*& d, AudioClip* const& s, const CloneMap&) { d = s; }
};

}  // namespace velkor
