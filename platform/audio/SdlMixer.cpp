/*
 * Keeps the sounding voices in State and mixes them into stereo float blocks inside an SDL
 * callback. Once Open has started the device, two threads meet here: the On... overrides edit the
 * voice list from the caller's thread while SDL's thread walks it, so both take State's lock
 * first. The callback also drops voices that reached their end, so an id the caller still holds
 * may have no voice behind it.
 */
#include "platform/audio/SdlMixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace velkor {

namespace {
constexpr int kRate = 44100;
}

// Lives on the heap behind s_, so the address given to SDL as userdata stays the same for the
// mixer's life. `lock` guards `voices` and `listener`.
struct SdlMixer::State {
    struct Voice {
        VoiceId id;
        const AudioClip* clip;
        double position;  // in clip samples
        float volume;
        float pitch;
        bool loop;
        bool paused = false;
    };
    SDL_AudioDeviceID device = 0;
    std::mutex lock;
    std::vector<Voice> voices;
    float listener = 1.0f;

    static void Callback(void* user, Uint8* stream, int bytes) {
        auto* self = static_cast<State*>(user);
        auto* out = reinterpret_cast<float*>(stream);
        const int frames = bytes / static_cast<int>(2 * sizeof(float));
        std::fill(out, out + 2 * frames, 0.0f);
        std::lock_guard<std::mutex> guard(self->lock);
        for (Voice& v : self->voices) {
            if (v.paused) continue;
            const auto& data = v.clip->data();
            const double length = static_cast<double>(data.size());
            if (length < 2) {
                // Interpolation needs two samples. Putting the position at the end lets the sweep
                // below drop a shorter clip, unless it loops.
                v.position = length;
                continue;
            }
            const float gain = v.volume * self->listener;
            for (int i = 0; i < frames; ++i) {
                // The read takes samples k and k + 1, so a position must stay below length - 1. A
                // looping clip of 4 samples at position 3.2 goes on from 3.2 mod 3 = 0.2.
                if (v.position >= length - 1) {
                    if (!v.loop) break;
                    v.position = std::fmod(v.position, length - 1);
                }
                const auto k = static_cast<size_t>(v.position);
                const float t = static_cast<float>(v.position - static_cast<double>(k));
                const float sample = (data[k] * (1.0f - t) + data[k + 1] * t) * gain;
                out[2 * i] += sample;
                out[2 * i + 1] += sample;
                v.position += static_cast<double>(std::max(v.pitch, 0.0f));
            }
        }
        std::erase_if(self->voices, [](const Voice& v) {
            return !v.loop && v.position >= static_cast<double>(v.clip->data().size()) - 1;
        });
        for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
};

SdlMixer::SdlMixer() : s_(std::make_unique<State>()) {}

std::unique_ptr<SdlMixer> SdlMixer::Open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlMixer> mixer(new SdlMixer());
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &State::Callback;
    want.userdata = mixer->s_.get();
    SDL_AudioSpec have{};
    // With no changes allowed (the last argument), SDL converts to the hardware's format itself,
    // so the callback can rely on stereo float at kRate.
    mixer->s_->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (mixer->s_->device == 0) {
        if (error) *error = SDL_GetError();
        // The device is still 0 here, so the mixer's destructor skips its cleanup and this call
        // alone balances the init above.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(mixer->s_->device, 0);
    return mixer;
}

SdlMixer::~SdlMixer() {
    if (s_->device != 0) {
        // Closing comes first because it stops the callback, which reads the State freed right
        // after this destructor.
        SDL_CloseAudioDevice(s_->device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlMixer::SetDeviceMuted(bool muted) {
    if (s_->device != 0) SDL_PauseAudioDevice(s_->device, muted ? 1 : 0);
}

void SdlMixer::OnStart(VoiceId id, const VoiceStart& voice) {
    if (!voice.clip) return;
    std::lock_guard<std::mutex> guard(s_->lock);
    s_->voices.push_back(
        State::Voice{id, voice.clip, voice.offset * kRate, voice.volume, voice.pitch, voice.loop});
}

void SdlMixer::OnStop(VoiceId id) {
    std::lock_guard<std::mutex> guard(s_->lock);
    std::erase_if(s_->voices, [id](const State::Voice& v) { return v.id == id; });
}

void SdlMixer::OnPause(VoiceId id, bool paused, double /*atTime*/) {
    std::lock_guard<std::mutex> guard(s_->lock);
    for (auto& v : s_->voices)
        if (v.id == id) v.paused = paused;
}

void SdlMixer::OnSetVoice(VoiceId id, float volume, float pitch) {
    std::lock_guard<std::mutex> guard(s_->lock);
    for (auto& v : s_->voices)
        if (v.id == id) {
            v.volume = volume;
            v.pitch = pitch;
        }
}

void SdlMixer::OnListenerVolume(float volume) {
    std::lock_guard<std::mutex> guard(s_->lock);
    s_->listener = volume;
}

}  // namespace velkor
