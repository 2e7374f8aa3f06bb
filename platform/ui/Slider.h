#pragma once
// A value between minValue and maxValue. The value is clamped into the range (and rounded to whole
// numbers, halves away from zero, when wholeNumbers is set) on every write and every read, so it is
// valid whatever order a scene file gives the fields in. onValueChanged runs when a write changes the
// value, with the new value.
//
// The slider keeps its fill and handle in step with the value (after every change and in each late
// update): fillRect's anchors cover the filled part (a Filled Image on fillRect gets its fillAmount
// set instead), handleRect's anchors sit at the value. Pressing or dragging inside the handle's (or
// else the fill's) parent box sets the value from the pointer.

#include "platform/core/Reflection.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace velkor {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

using SliderEvent = UiEvent<float>;

class Slider : public Selectable, public IDragHandler {
   public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderEvent onValueChanged;

    [[nodiscard]] float value() const { return Normalise(value_); }
    void set_value(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // The value as a fraction 0..1 of the range (0 for an empty range).
    [[nodiscard]] float normalizedValue() const;
    void set_normalizedValue(float n);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

    static void Reflect(TypeBuilder<Slider>& t);

   private:
    [[nodiscard]] float Normalise(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void SetFromPointer(const PointerEventData& eventData);

    float value_ = 0.0f;
};

}  // namespace velkor

VELKOR_ENUM_NAMES(velkor::SliderDirection, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom");
