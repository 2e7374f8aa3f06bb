#pragma once
// A sound: mono float samples at 44.1 kHz, rendered once from a synth recipe under assets/audio/ and
// kept in the AssetCache by the recipe's file, so every field naming the same asset shares one clip
// and a pointer to a clip never dangles.
//
// In scene files a clip field holds the recipe's asset path ("audio/bow_release") or null; a missing
// or broken recipe fails the load with the field's position and the recipe's own line and column.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Value.h"

namespace velkor {

class AudioClip {
   public:
    static constexpr int kFrequency = 44100;

    // The clip of a recipe asset; nullptr (and a message naming file, line and column) on failure.
    static AudioClip* Load(std::string_view assetPath, std::string* error = nullptr);
    // A clip made in code (tests, generated sounds). Kept alive like loaded clips.
    static AudioClip* Create(std::string name, std::vector<float> samples);

    [[nodiscard]] const std::string& name() const { return name_; }
    // The asset path it was loaded from; empty for clips made in code.
    [[nodiscard]] const std::string& assetPath() const { return assetPath_; }
    // Seconds.
    [[nodiscard]] float length() const {
        return static_cast<float>(samples_.size()) / static_cast<float>(kFrequency);
    }
    [[nodiscard]] int frequency() const { return kFrequency; }
    [[nodiscard]] int channels() const { return 1; }
    // Sample frames.
    [[nodiscard]] int samples() const { return static_cast<int>(samples_.size()); }
    [[nodiscard]] const std::vector<float>& data() const { return samples_; }

    AudioClip(std::string name, std::string assetPath, std::vector<float> samples)
        : name_(std::move(name)), assetPath_(std::move(assetPath)), samples_(std::move(samples)) {}

   private:
    std::string name_;
    std::string assetPath_;
    std::vector<float> samples_;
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
