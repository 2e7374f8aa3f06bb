/*
 * Ties the slider, the stored value and the listener's volume together: Awake applies what was
 * stored, and later slider moves go through SetVolume, which stores and applies them.
 */
#include "game/ui/SoundVolume.h"

#include "game/progression/SavedKeys.h"
#include "platform/audio/AudioListener.h"

using namespace velkor;
namespace Keys = VelkorProject::SavedKeys;

void SoundVolume::Reflect(TypeBuilder<SoundVolume>& t) {
    t.Field("slider", &SoundVolume::slider).Method("SetVolume", &SoundVolume::SetVolume);
}

void SoundVolume::Awake() {
    if (Keys::SoundVolume.HasKey()) {
        AudioListener::volume = Keys::SoundVolume.GetFloat();
        if (slider) slider->SetValueWithoutNotify(AudioListener::volume);
    } else {
        Keys::SoundVolume.SetFloat(1.0f);
        AudioListener::volume = 1.0f;
    }
    if (slider) slider->onValueChanged.AddListener([this](float v) { SetVolume(v); }, this);
}

void SoundVolume::OnDestroy() {
    // The slider's listener captures this, so it has to be removed before the component is gone.
    if (slider) slider->onValueChanged.RemoveListeners(this);
}

void SoundVolume::SetVolume(float v) {
    Keys::SoundVolume.SetFloat(v);
    AudioListener::volume = v;
}
