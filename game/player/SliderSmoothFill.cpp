#include "game/player/SliderSmoothFill.h"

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
    slider->set_value(Mathf::Lerp(slider->value(), fillValue, 2.0f * Time::deltaTime));
    if (blink) blink->SetActive(slider->value() <= kBlinkThreshold);
}

}  // namespace VelkorProject
