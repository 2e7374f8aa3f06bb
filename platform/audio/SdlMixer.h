#pragma once
// The sound device: an SDL2 audio stream that mixes the playing voices on SDL's audio thread
// (mono clips to both channels, volume x listener volume, pitch by linear resampling, loops).

#include <memory>
#include <string>

#include "platform/audio/Mixer.h"

namespace velkor {

class SdlMixer final : public Mixer {
   public:
    // Opens the default output device; nullptr (and a message) when there is none.
    static std::unique_ptr<SdlMixer> Open(std::string* error);
    ~SdlMixer() override;
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;

    // Silences the device without touching any voice (the window lost focus).
    void SetDeviceMuted(bool muted);

   protected:
    void OnStart(VoiceId id, const VoiceStart& voice) override;
    void OnStop(VoiceId id) override;
    void OnPause(VoiceId id, bool paused, double atTime) override;
    void OnSetVoice(VoiceId id, float volume, float pitch) override;
    void OnListenerVolume(float volume) override;

   private:
    SdlMixer();
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace velkor
