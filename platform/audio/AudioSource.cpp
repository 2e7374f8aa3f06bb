/*
 * Keeps a source's voices and works out their playback positions itself, from the unscaled clock
 * and the pitch, rather than asking the mixer. Each voice stores a position that held at the
 * shared syncedAt_ time; PositionNow extrapolates from it and Sync moves all of them to the
 * present. Starting, pausing and resuming a voice sync before they change its state. Advance
 * pushes volume and pitch to the mixer and drops voices that have ended.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"

namespace velkor {

float AudioSource::EffectivePitch() const {
    if (!std::isfinite(pitch) || pitch <= 0.0f) return 0.0f;
    return pitch;
}

float AudioSource::VoiceVolume(const Voice& v) const {
    if (mute || !std::isfinite(volume)) return 0.0f;
    // The source volume is capped at 1 but the scale only has a floor: volume 0.5 with scale 3
    // gives 1.5.
    return std::clamp(volume, 0.0f, 1.0f) * std::max(v.scale, 0.0f);
}

double AudioSource::PositionNow(const Voice& v) const {
    if (v.paused) return v.position;
    // A voice at 2.0 s, synced at clock 10.0, is at 3.0 s when the clock reads 10.5 and pitch is
    // 2. The present pitch applies to the whole span since the last sync.
    return v.position + (Time::unscaledTime - syncedAt_) * static_cast<double>(EffectivePitch());
}

bool AudioSource::Sounding(const Voice& v) const {
    if (v.loop) return true;
    // The tolerance ends a voice whose summed position falls just short of the length through
    // rounding. At pitch 0 the position stands still, so an unfinished voice stays.
    return PositionNow(v) + Time::kEpsilon < static_cast<double>(v.clip->length());
}

void AudioSource::Sync() {
    const double now = Time::unscaledTime;
    for (Voice& v : voices_) v.position = PositionNow(v);
    // Set only after the loop, because PositionNow still measures from the old value.
    syncedAt_ = now;
}

void AudioSource::StartVoice(AudioClip* c, float scale, bool oneShot) {
    AudioSystem& system = AudioSystem::Current();
    // syncedAt_ must be now before the new voice joins at position 0; otherwise it would be
    // credited with time from before it started.
    Sync();
    Voice v;
    v.clip = c;
    v.scale = scale;
    v.oneShot = oneShot;
    v.loop = !oneShot && loop;
    VoiceStart start;
    start.clip = c;
    start.startTime = Time::unscaledTime;
    start.volume = VoiceVolume(v);
    start.pitch = EffectivePitch();
    start.loop = v.loop;
    start.oneShot = oneShot;
    start.sourcePath = gameObject() ? gameObject()->HierarchyPath() : std::string();
    start.frame = Time::frameCount;
    v.id = system.StartVoice(this, start);
    voices_.push_back(v);
}

void AudioSource::Play() {
    if (!clip) {
        Debug::LogOnce(LogLevel::Warning,
                       "AudioSource on " + (gameObject() ? gameObject()->HierarchyPath() : std::string("?")) +
                           ": Play() without a clip");
        return;
    }
    AudioSystem* system = AudioSystem::Find();
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (!it->oneShot) {
            if (system) system->mixer().Stop(it->id);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
    StartVoice(clip, 1.0f, false);
}

void AudioSource::PlayOneShot(AudioClip* shot, float volumeScale) {
    if (!shot) {
        Debug::LogOnce(LogLevel::Warning,
                       "AudioSource on " + (gameObject() ? gameObject()->HierarchyPath() : std::string("?")) +
                           ": PlayOneShot() without a clip");
        return;
    }
    StartVoice(shot, volumeScale, true);
}

void AudioSource::Stop() {
    if (voices_.empty()) return;
    if (AudioSystem* system = AudioSystem::Find())
        for (const Voice& v : voices_) system->mixer().Stop(v.id);
    voices_.clear();
}

void AudioSource::Pause() {
    // Banks the time played so far, since a paused voice reports its stored position as it is.
    Sync();
    AudioSystem* system = AudioSystem::Find();
    for (Voice& v : voices_) {
        if (v.paused) continue;
        v.paused = true;
        if (system) system->mixer().SetPaused(v.id, true, Time::unscaledTime);
    }
}

void AudioSource::UnPause() {
    // Moves syncedAt_ past the pause while the voices are still marked paused; clearing the flag
    // first would count the silent span as played.
    Sync();
    AudioSystem* system = AudioSystem::Find();
    for (Voice& v : voices_) {
        if (!v.paused) continue;
        v.paused = false;
        if (system) system->mixer().SetPaused(v.id, false, Time::unscaledTime);
    }
}

bool AudioSource::isPlaying() const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [this](const Voice& v) { return !v.paused && Sounding(v); });
}

float AudioSource::time() const {
    for (const Voice& v : voices_) {
        if (v.oneShot || !Sounding(v)) continue;
        const double length = static_cast<double>(v.clip->length());
        double p = PositionNow(v);
        // An unwrapped 7.5 s in a 3 s loop reads as 1.5 s. The length test avoids fmod by zero,
        // which gives NaN.
        if (v.loop && length > 0.0) p = std::fmod(p, length);
        return static_cast<float>(p);
    }
    return 0.0f;
}

bool AudioSource::Advance() {
    Sync();
    AudioSystem* system = AudioSystem::Find();
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (!Sounding(*it)) {
            if (system) system->mixer().Stop(it->id);
            it = voices_.erase(it);
            continue;
        }
        if (system) system->mixer().SetVoice(it->id, VoiceVolume(*it), EffectivePitch());
        ++it;
    }
    // False makes the audio system forget this source until StartVoice lists it again. A voice
    // paused short of its end keeps it listed.
    return !voices_.empty();
}

void AudioSource::PlayClipAtPoint(AudioClip* shot, Vector3 position, float volumeScale) {
    if (!shot) {
        Debug::LogOnce(LogLevel::Warning, "AudioSource.PlayClipAtPoint without a clip");
        return;
    }
    GameObject* go = GameObject::Create("One shot audio");
    go->transform()->set_position(position);
    auto* source = go->AddComponent<AudioSource>();
    // Cleared before the clip is set, so OnEnable finds either no clip or the flag off and does
    // not start a playback of its own.
    source->playOnAwake = false;
    source->clip = shot;
    source->spatialBlend = 1.0f;
    // Goes in as the source volume, so it is capped at 1, unlike the scale of PlayOneShot.
    source->volume = volumeScale;
    source->Play();
    // Destruction runs on game time and the sound on the unscaled clock: a fast game waits longer so
    // the sound is not cut; a paused one keeps the object until it resumes (the sound has ended).
    Destroy(go, shot->length() * std::max(Time::timeScale, 1.0f));
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Property("isPlaying", &AudioSource::isPlaying)
        .Property("time", &AudioSource::time)
        .Method("Play", &AudioSource::Play)
        .Method("PlayOneShot", &AudioSource::PlayOneShot)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause);
}

}  // namespace velkor
