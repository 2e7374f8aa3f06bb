#pragma once
// The boss's health shown on two bars: the input `slider` (the boss's HUD health slider, on this
// object) carries the health share v; slider2 shows the upper half of health and empties first,
// slider1 the lower half. v > 0.5: slider1 full, slider2 = (v - 0.5) * 2; otherwise slider2 empty,
// slider1 = 2 v.

#include "platform/core/Reflection.h"

namespace velkor {
class Slider;
}

namespace VelkorProject {

class BossHealthSlider : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<BossHealthSlider>& t);

    velkor::Ref<velkor::Slider> slider;   // the input, found at creation
    velkor::Ref<velkor::Slider> slider1;  // lower half
    velkor::Ref<velkor::Slider> slider2;  // upper half

    void OnValueChanged(float v);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace VelkorProject
