/*
 * Turns pointer positions and direct writes into a value within the range, then mirrors that value
 * in the anchors of the fill and handle. Writes through the setters and the pointer meet in Set,
 * which normalises, updates the visuals and only then raises the event. Reads normalise again,
 * because the range fields can change without a call.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace velkor {

namespace {
// True where the value grows against the axis, x pointing right and y up.
bool Reversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}
bool Vertical(SliderDirection d) {
    return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom;
}
}  // namespace

float Slider::Normalise(float v) const {
    // A range given upside down (minValue > maxValue) reads minValue.
    v = std::max(std::min(v, maxValue), minValue);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    const float before = value();
    value_ = Normalise(v);
    UpdateVisuals();
    // Both sides are normalised, so writing 5 to a 0..1 slider already at 1 raises nothing.
    // Listeners run last and find the value and visuals already updated.
    if (notify && value_ != before) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    if (Mathf::Approximately(minValue, maxValue)) return 0.0f;
    return Mathf::InverseLerp(minValue, maxValue, value());
}

// Goes through set_value, so it notifies and rounds: on a whole-number range 0..10, 0.26 becomes
// 2.6 and is stored as 3.
void Slider::set_normalizedValue(float n) {
    set_value(Mathf::Lerp(minValue, maxValue, n));
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const bool vertical = Vertical(direction);
    const bool reversed = Reversed(direction);
    if (RectTransform* fill = fillRect.get()) {
        Vector2 lo{0.0f, 0.0f};
        Vector2 hi{1.0f, 1.0f};
        auto* image = fill->GetComponent<Image>();
        if (image && image->type == ImageType::Filled) {
            // The anchors stay at the full 0..1 here, as the image itself shows the fraction.
            image->set_fillAmount(n);
        } else {
            // Picks the one edge that moves. At n = 0.25, LeftToRight fills 0..0.25 by moving
            // hi.x, while RightToLeft fills 0.75..1 by moving lo.x.
            float& edge = reversed ? (vertical ? lo.y : lo.x) : (vertical ? hi.y : hi.x);
            edge = reversed ? 1.0f - n : n;
        }
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
    if (RectTransform* handle = handleRect.get()) {
        const float at = reversed ? 1.0f - n : n;
        Vector2 lo{0.0f, 0.0f};
        Vector2 hi{1.0f, 1.0f};
        // Both anchors meet on the sliding axis, so the handle's length there is its sizeDelta
        // alone; across it the anchors span the parent.
        if (vertical)
            lo.y = hi.y = at;
        else
            lo.x = hi.x = at;
        handle->anchorMin = lo;
        handle->anchorMax = hi;
    }
}

void Slider::SetFromPointer(const PointerEventData& eventData) {
    RectTransform* area = nullptr;
    // The handle's parent is preferred. A part that is unset, or whose parent has no
    // RectTransform, leaves area null, so the next one is tried and finally the slider's own box.
    for (RectTransform* part : {handleRect.get(), fillRect.get()}) {
        if (!part || area) continue;
        if (Transform* p = part->transform()->parent()) area = p->gameObject()->GetComponent<RectTransform>();
    }
    if (!area) area = GetComponent<RectTransform>();
    if (!area) return;
    const Rect box = area->GetScreenRect();
    const bool vertical = Vertical(direction);
    const float length = vertical ? box.height : box.width;
    if (length <= 0.0f) return;
    float n = vertical ? (eventData.position.y - box.y) / length : (eventData.position.x - box.x) / length;
    // Dragging past an end holds the value there. For a box at x 100 and 200 wide, pointer x 150
    // gives 0.25, or 0.75 when reversed.
    n = Mathf::Clamp01(n);
    set_normalizedValue(Reversed(direction) ? 1.0f - n : n);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (!IsInteractable()) return;
    // Lets the drag follow from the first movement, without a jump at the threshold.
    eventData.useDragThreshold = false;
    SetFromPointer(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (IsInteractable()) SetFromPointer(eventData);
}

void Slider::Awake() {
    Selectable::Awake();
    // Reflection binds "value" straight to value_, bypassing Set, so the stored number is
    // normalised here, without an event.
    value_ = Normalise(value_);
}

void Slider::OnEnable() {
    UpdateVisuals();
}

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    UpdateVisuals();
}

void Slider::Reflect(TypeBuilder<Slider>& t) {
    t.Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("direction", &Slider::direction)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Field("value", &Slider::value_)
        .Property("normalizedValue", &Slider::normalizedValue, &Slider::set_normalizedValue)
        .Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
}

}  // namespace velkor
