#pragma once
// The mixer of headless runs: no device, no samples. It keeps the record every mixer keeps and the
// state of each live voice, so tests can see what a device would be playing.

#include <unordered_map>

#include "platform/audio/Mixer.h"

namespace velkor {

class NullMixer final : public Mixer {
   public:
    struct VoiceState {
        VoiceStart start;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool paused = false;
    };

    // Voices started and not yet stopped. A voice that ran past its clip's end stays until the audio
    // system notices and stops it (once a frame).
    [[nodiscard]] const std::unordered_map<VoiceId, VoiceState>& voices() const { return voices_; }

   protected:
    void OnStart(VoiceId id, const VoiceStart& voice) override {
        voices_[id] = VoiceState{voice, voice.volume, voice.pitch, false};
    }
    void OnStop(VoiceId id) override { voices_.erase(id); }
    void OnPause(VoiceId id, bool paused, double /*atTime*/) override {
        if (auto it = voices_.find(id); it != voices_.end()) it->second.paused = paused;
    }
    void OnSetVoice(VoiceId id, float volume, float pitch) override {
        if (auto it = voices_.find(id); it != voices_.end()) {
            it->second.volume = volume;
            it->second.pitch = pitch;
        }
    }

   private:
    std::unordered_map<VoiceId, VoiceState> voices_;
};

}  // namespace velkor
