#pragma once
// The overall volume control: a slider over the listener volume, which scales every sound the game
// makes (the music too). The value is kept under "SoundVolume", shared with MusicVolume. At
// creation the stored value (1.0, stored, on a first start) is applied and the slider set to it
// before the slider's listener is attached, so the start-up value is not stored again. Without a
// slider (the launch scene) it only applies the stored value.

#include "platform/core/Reflection.h"
#include "platform/ui/Slider.h"

class SoundVolume : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<SoundVolume>& t);

    velkor::Ref<velkor::Slider> slider;

    void SetVolume(float v);

    void Awake() override;
    void OnDestroy() override;
};
