#pragma once
// What the audio system asks of a sound back end. Each playback is a voice: a clip, a start time on
// the unscaled clock, a volume, a pitch and a loop flag. A device mixer renders voices on its own
// thread; this interface only queues what it needs:
//
//  - sample-accurate start: `startTime` (unscaled seconds, the frame that asked) plus `offset` (clip
//    seconds already played) give the sample frame the voice begins at; the back end maps the
//    unscaled clock onto its output clock once and keeps the two in step;
//  - volume: `volume` is the source's (volume x one-shot scale, 0 when muted); the listener volume
//    arrives separately through SetListenerVolume and multiplies every voice;
//  - pitch by resampling: read the clip at `pitch` samples per output sample (linear interpolation
//    is enough for these sounds);
//  - loop: wrap the read position at the clip's end; a voice without loop ends there by itself.
//
// Every Start is also recorded (see Playback) so headless runs and tests can check what sounded.

#include <cstdint>
#include <string>
#include <vector>

namespace velkor {

class AudioClip;

using VoiceId = std::uint32_t;
inline constexpr VoiceId kNoVoice = 0;

struct VoiceStart {
    const AudioClip* clip = nullptr;  // never null; clips live for the process
    double startTime = 0.0;           // unscaled seconds
    double offset = 0.0;              // clip seconds to begin at
    float volume = 1.0f;              // without the listener volume
    float pitch = 1.0f;
    bool loop = false;
    bool oneShot = false;
    std::string sourcePath;  // hierarchy path of the source's object, for the record
    long long frame = 0;
};

// One recorded playback.
struct Playback {
    std::string clip;     // the clip's name ("bow_release")
    std::string source;   // hierarchy path of the playing object
    float volume = 1.0f;  // what is heard: source volume x scale x listener volume (0 when muted)
    float pitch = 1.0f;
    bool loop = false;
    bool oneShot = false;
    long long frame = 0;
};

class Mixer {
   public:
    virtual ~Mixer() = default;

    // Records the playback and hands the voice to the back end.
    VoiceId Start(const VoiceStart& voice);
    void Stop(VoiceId id) {
        if (id != kNoVoice) OnStop(id);
    }
    void SetPaused(VoiceId id, bool paused, double atTime) {
        if (id != kNoVoice) OnPause(id, paused, atTime);
    }
    // Volume (without the listener's) and pitch of a live voice, sent once a frame.
    void SetVoice(VoiceId id, float volume, float pitch) {
        if (id != kNoVoice) OnSetVoice(id, volume, pitch);
    }
    void SetListenerVolume(float volume) {
        listenerVolume_ = volume;
        OnListenerVolume(volume);
    }
    [[nodiscard]] float listenerVolume() const { return listenerVolume_; }

    // The playbacks since the last call, oldest first.
    [[nodiscard]] std::vector<Playback> TakePlaybacks();
    [[nodiscard]] const std::vector<Playback>& playbacks() const { return record_; }

   protected:
    virtual void OnStart(VoiceId id, const VoiceStart& voice) = 0;
    virtual void OnStop(VoiceId id) = 0;
    virtual void OnPause(VoiceId id, bool paused, double atTime) = 0;
    virtual void OnSetVoice(VoiceId id, float volume, float pitch) = 0;
    virtual void OnListenerVolume(float /*volume*/) {}

   private:
    std::vector<Playback> record_;
    VoiceId next_ = 1;
    float listenerVolume_ = 1.0f;
};

}  // namespace velkor
