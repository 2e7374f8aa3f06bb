#pragma once
// The audio layer of a runtime: owns the mixer (a NullMixer until the window layer installs a device
// mixer) and, once a frame after late update, brings every playing source up to date.
//
// Automation reads what played through SoundsJson() (the `sounds` command).

#include <memory>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/core/FrameSystem.h"
#include "platform/core/Object.h"
#include "platform/core/Value.h"

namespace velkor {

class AudioSource;

class AudioSystem final : public FrameSystem {
   public:
    AudioSystem();
    explicit AudioSystem(std::unique_ptr<Mixer> mixer);
    ~AudioSystem() override;

    // The current runtime's audio system, created (and adopted by the runtime) on first use.
    static AudioSystem& Current();
    // The current runtime's audio system if it has one.
    static AudioSystem* Find();

    [[nodiscard]] Mixer& mixer() { return *mixer_; }
    // Replaces the mixer; install it before anything plays (voices of the old one end with it).
    void SetMixer(std::unique_ptr<Mixer> mixer);

    // Every playback since the last call, oldest first, and clears the record.
    [[nodiscard]] std::vector<Playback> TakePlaybacks() { return mixer_->TakePlaybacks(); }

    // {"cmd": "sounds", "sounds": [{clip, source, volume, pitch, loop, oneShot, frame}, ...]} for the
    // current runtime, taking the record.
    [[nodiscard]] static Json SoundsJson();
    [[nodiscard]] static Json ToJson(const Playback& p);

    // Starts a voice for `source` (with the listener volume as it is now) and advances the source
    // every frame until it falls silent.
    VoiceId StartVoice(AudioSource* source, const VoiceStart& voice);

    void PresentStep() override;

   private:
    std::unique_ptr<Mixer> mixer_;
    std::vector<Ref<AudioSource>> sources_;
};

}  // namespace velkor
