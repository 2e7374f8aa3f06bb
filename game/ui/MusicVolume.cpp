/*
 * Keeps a slider, an audio source and the stored volume in step: Awake loads the stored value, and
 * later slider moves go through SetVolume to the store and the source.
 */
#include "game/ui/MusicVolume.h"

#include "game/progression/SavedKeys.h"

using namespace velkor;
namespace Keys = VelkorProject::SavedKeys;

void MusicVolume::Reflect(TypeBuilder<MusicVolume>& t) {
    t.Field("slider", &MusicVolume::slider)
        .Field("audioSource", &MusicVolume::audioSource)
        .Method("SetVolume", &MusicVolume::SetVolume);
}

void MusicVolume::Awake() {
    if (Keys::SoundVolume.HasKey()) {
        const float stored = Keys::SoundVolume.GetFloat();
        if (audioSource) audioSource->volume = stored;
        if (slider) slider->SetValueWithoutNotify(audioSource ? audioSource->volume : stored);
    } else {
        Keys::SoundVolume.SetFloat(1.0f);
        if (audioSource) audioSource->volume = 1.0f;
    }
    // The listener captures a bare pointer to this component, so it is registered under this and
    // OnDestroy can remove it.
    if (slider) slider->onValueChanged.AddListener([this](float v) { SetVolume(v); }, this);
}

void MusicVolume::OnDestroy() {
    if (slider) slider->onValueChanged.RemoveListeners(this);
}

void MusicVolume::SetVolume(float v) {
    Keys::SoundVolume.SetFloat(v);
    if (audioSource) audioSource->volume = v;
}
