#pragma once
// Plays clips from an object. A source has one main voice (Play) and any number of one-shot voices
// (PlayOneShot) that overlap it and each other.
//
// Playback time runs on the unscaled clock: a sound started before the game pauses (timeScale 0)
// still finishes, and isPlaying turns false once clip length / pitch of unscaled time has passed.
// isPlaying covers the main voice and every one-shot still sounding; it is false while paused. A
// looping main voice plays until stopped. Changes of volume, pitch and mute reach the mixer once a
// frame (after late update); pitch changes count from the frame they are seen in. A pitch of 0 or
// below holds the sound where it is (reverse play is not supported).
//
// playOnAwake starts the clip whenever the source becomes enabled on an active object; disabling or
// destroying the source stops it.

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/math/Vector3.h"

namespace velkor {

class AudioSource : public Component {
   public:
    AudioClip* clip = nullptr;
    float volume = 1.0f;  // 0..1, clamped where it is used
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    float spatialBlend = 0.0f;  // 0 = 2D, 1 = 3D; kept for the device mixer

    // Starts `clip` from its beginning (restarts it if it is playing). No clip: a warning, nothing.
    void Play();
    // Plays `shot` once at volume x volumeScale, over whatever else this source plays. Ignores loop.
    void PlayOneShot(AudioClip* shot, float volumeScale = 1.0f);
    // Stops the main voice and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    [[nodiscard]] bool isPlaying() const;
    // Seconds into the main voice's clip (wrapped for a loop); 0 when it is not playing.
    [[nodiscard]] float time() const;

    // Plays a clip once at a point, from a temporary object destroyed when the clip ends.
    static void PlayClipAtPoint(AudioClip* shot, Vector3 position, float volume = 1.0f);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Reflect(TypeBuilder<AudioSource>& t);

    // Brings positions up to now, drops finished voices and sends volume and pitch to the mixer.
    // The audio system calls it once a frame; false once nothing is left playing or paused.
    bool Advance();

   private:
    struct Voice {
        VoiceId id = kNoVoice;
        const AudioClip* clip = nullptr;
        float scale = 1.0f;
        double position = 0.0;  // clip seconds, unwrapped
        bool oneShot = false;
        bool loop = false;
        bool paused = false;
    };

    [[nodiscard]] float EffectivePitch() const;
    [[nodiscard]] float VoiceVolume(const Voice& v) const;
    // Position of a voice now, without changing it.
    [[nodiscard]] double PositionNow(const Voice& v) const;
    [[nodiscard]] bool Sounding(const Voice& v) const;
    void StartVoice(AudioClip* c, float scale, bool oneShot);
    void Sync();

    std::vector<Voice> voices_;
    double syncedAt_ = 0.0;  // unscaled time the positions are valid at
};

}  // namespace velkor
