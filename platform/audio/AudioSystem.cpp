/*
 * Links sources to the runtime's mixer. A source calls StartVoice, which starts the voice and puts
 * the source on a list; PresentStep then advances the listed sources and drops those that are gone
 * or silent. Current creates the system when there is none, while Find only looks, so stopping or
 * pausing a source does not bring one into being.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullMixer.h"
#include "platform/core/Runtime.h"

namespace velkor {

AudioSystem::AudioSystem() : AudioSystem(std::make_unique<NullMixer>()) {}

AudioSystem::AudioSystem(std::unique_ptr<Mixer> mixer) : mixer_(std::move(mixer)) {
    mixer_->SetListenerVolume(AudioListener::EffectiveVolume());
}

AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::Current() {
    Runtime& rt = Runtime::Current();
    if (auto* s = rt.GetSystem<AudioSystem>()) return *s;
    auto created = std::make_unique<AudioSystem>();
    AudioSystem* raw = created.get();
    rt.AdoptSystem(std::move(created));
    return *raw;
}

AudioSystem* AudioSystem::Find() {
    if (!Runtime::HasCurrent()) return nullptr;
    return Runtime::Current().GetSystem<AudioSystem>();
}

void AudioSystem::SetMixer(std::unique_ptr<Mixer> mixer) {
    mixer_ = std::move(mixer);
    mixer_->SetListenerVolume(AudioListener::EffectiveVolume());
}

VoiceId AudioSystem::StartVoice(AudioSource* source, const VoiceStart& voice) {
    const float listener = AudioListener::EffectiveVolume();
    // Must come before Start, which records the voice volume times the listener volume: 0.5 at
    // listener 0.5 is logged as 0.25.
    if (listener != mixer_->listenerVolume()) mixer_->SetListenerVolume(listener);
    const VoiceId id = mixer_->Start(voice);
    bool tracked = false;
    // A source listed twice would be advanced twice a frame.
    for (const Ref<AudioSource>& s : sources_) tracked = tracked || s.get() == source;
    if (!tracked) sources_.emplace_back(source);
    return id;
}

void AudioSystem::PresentStep() {
    const float listener = AudioListener::EffectiveVolume();
    if (listener != mixer_->listenerVolume()) mixer_->SetListenerVolume(listener);
    // The null test comes first, so a destroyed source is dropped without a call into it.
    std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s || !s->Advance(); });
}

Json AudioSystem::ToJson(const Playback& p) {
    return {{"clip", p.clip}, {"source", p.source},   {"volume", p.volume}, {"pitch", p.pitch},
            {"loop", p.loop}, {"oneShot", p.oneShot}, {"frame", p.frame}};
}

Json AudioSystem::SoundsJson() {
    Json list = Json::array();
    // With no audio system the reply keeps its shape and carries an empty list.
    if (AudioSystem* s = Find())
        for (const Playback& p : s->TakePlaybacks()) list.push_back(ToJson(p));
    return {{"cmd", "sounds"}, {"sounds", list}};
}

}  // namespace velkor
