/*
 * Splits one health share across two bars by listening to the slider on its own object, from Awake
 * until OnDestroy.
 */
#include "game/enemies/BossHealthSlider.h"

#include "platform/ui/Slider.h"

namespace VelkorProject {

using namespace velkor;

void BossHealthSlider::Reflect(TypeBuilder<BossHealthSlider>& t) {
    t.Field("slider", &BossHealthSlider::slider)
        .Field("slider1", &BossHealthSlider::slider1)
        .Field("slider2", &BossHealthSlider::slider2)
        .Method("OnValueChanged", &BossHealthSlider::OnValueChanged);
}

void BossHealthSlider::Awake() {
    slider = GetComponent<Slider>();
    if (slider1) slider1->set_value(1.0f);
    if (slider2) slider2->set_value(1.0f);
    // Registered with this as the key, which OnDestroy needs to remove the listener.
    if (slider) slider->onValueChanged.AddListener([this](float v) { OnValueChanged(v); }, this);
}

void BossHealthSlider::OnDestroy() {
    if (slider) slider->onValueChanged.RemoveListeners(this);
}

void BossHealthSlider::OnValueChanged(float v) {
    const bool upperHalf = v > 0.5f;
    // 0.75 gives slider1 1 and slider2 0.5; 0.25 gives 0.5 and 0. At exactly 0.5 the lower branch
    // gives 1 and 0, so the bars meet without a jump.
    if (slider1) slider1->set_value(upperHalf ? 1.0f : 2.0f * v);
    if (slider2) slider2->set_value(upperHalf ? (v - 0.5f) * 2.0f : 0.0f);
}

}  // namespace VelkorProject
