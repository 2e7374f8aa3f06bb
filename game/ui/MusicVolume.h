#pragma once
// The music volume control: a slider over one music source. It shares "SoundVolume" with the
// overall control (there is no separate music key), so with both present the music plays at the
// product of the two. At creation the stored value (1.0, stored, on a first start) goes to the
// source and the slider takes the source's volume before its listener is attached. A missing source
// still stores the slider's value.

#include "platform/audio/AudioSource.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Slider.h"

class MusicVolume : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<MusicVolume>& t);

    velkor::Ref<velkor::Slider> slider;
    velkor::Ref<velkor::AudioSource> audioSource;

    void SetVolume(float v);

    void Awake() override;
    void OnDestroy() override;
};
