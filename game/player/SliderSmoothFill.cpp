#include "game/player/SliderSmoothFill.h"

#include <cmath>

#include "platform/anim/Animation.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Slider.h"

namespace VelkorProject {

using namespace velkor;

void SliderSmoothFill::Reflect(TypeBuilder<SliderSmoothFill>& t) {
    t.Field("slider", &SliderSmoothFill::slider)
        .Field("fillValue", &SliderSmoothFill::fillValue)
        .Field("blink", &SliderSmoothFill::blink)
        .Field("anim", &SliderSmoothFill::anim)
        .Method("HighlightHandle", &SliderSmoothFill::HighlightHandle);
}

void SliderSmoothFill::Awake() {
    slider = GetComponent<Slider>();
    anim = GetComponent<Animation>();
}

void SliderSmoothFill::HighlightHandle() {
    if (anim) anim->Play();
}

void SliderSmoothFill::Update() {
    if (!slider) return;
    float value = Mathf::Lerp(slider->value(), fillValue, 2.0f * Time::deltaTime);
    // The ease only nears its target; the last hundredth of a point is taken in one step, so a
    // bar comes to rest exactly on its value.
    if (std::fabs(value - fillValue) < kSnap) value = fillValue;
    slider->set_value(value);
    if (blink) blink->SetActive(slider->value() <= kBlinkThreshold);
}

}  // namespace VelkorProject
