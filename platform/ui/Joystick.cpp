/*
 * Turns the drags of one captured pointer into a stick value and places the handle to match. The
 * down handler takes the pointer, OnDrag converts its position to base radii, HandleInput writes
 * input_, and the axis getters snap it on reading. pointerId_ is the lock: it goes from -1 to the
 * holder's id at the press and back in ResetInput, at release or disable.
 */
#include "platform/ui/Joystick.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/ui/RectTransform.h"

namespace velkor {

namespace {

// Sectors of 45 degrees around each axis: a stick pushed mostly sideways snaps its vertical to 0.
float Snap(float value, bool horizontalAxis, AxisOptions options, Vector2 input) {
    if (value == 0.0f) return 0.0f;
    if (options == AxisOptions::Both) {
        // Angle from straight up, 0 to 180 degrees. Input (1, 0.2) gives about 79, inside
        // 67.5..112.5, so the vertical reads 0 and the horizontal 1. The clamp keeps rounding from
        // pushing acos out of its domain.
        const float angle = std::acos(Mathf::Clamp(input.normalized().y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
        if (horizontalAxis && (angle < 22.5f || angle > 157.5f)) return 0.0f;
        if (!horizontalAxis && angle > 67.5f && angle < 112.5f) return 0.0f;
    }
    return value > 0.0f ? 1.0f : -1.0f;
}

}  // namespace

float Joystick::Horizontal() const {
    return snapX ? Snap(input_.x, true, axisOptions, input_) : input_.x;
}

float Joystick::Vertical() const {
    return snapY ? Snap(input_.y, false, axisOptions, input_) : input_.y;
}

// Only a free stick takes a new pointer; drags and ups need the holder. EventSystem therefore
// finds the stick as a drag target only after its down handler has run.
bool Joystick::AcceptsPointer(PointerEventKind kind, const PointerEventData& eventData) const {
    if (kind == PointerEventKind::Down) return pointerId_ < 0 || pointerId_ == eventData.pointerId;
    return pointerId_ >= 0 && pointerId_ == eventData.pointerId;
}

void Joystick::Start() {
    const Vector2 centre{0.5f, 0.5f};
    if (RectTransform* b = background.get()) b->pivot = centre;
    if (RectTransform* h = handle.get()) {
        h->anchorMin = centre;
        h->anchorMax = centre;
        h->pivot = centre;
        h->anchoredPosition = {};
    }
}

void Joystick::OnPointerDown(PointerEventData& eventData) {
    // Must be set before OnDrag, which ignores pointers other than the holder.
    pointerId_ = eventData.pointerId;
    eventData.useDragThreshold = false;
    OnDrag(eventData);
    pressed.Invoke();
}

Vector2 Joystick::ScreenRadius() const {
    RectTransform* b = background.get();
    return b ? b->GetScreenRect().size() * 0.5f : Vector2{};
}

void Joystick::OnDrag(PointerEventData& eventData) {
    if (eventData.pointerId != pointerId_) return;
    RectTransform* b = background.get();
    const Vector2 radiusPx = ScreenRadius();
    if (!b || radiusPx.x <= 0.0f || radiusPx.y <= 0.0f) return;
    const Vector2 offset = eventData.position - b->GetScreenPivot();
    Vector2 raw{offset.x / radiusPx.x, offset.y / radiusPx.y};
    // Zeroed before the magnitude is taken, so the dead zone and a following base see the allowed
    // axis only.
    if (axisOptions == AxisOptions::Horizontal) raw.y = 0.0f;
    if (axisOptions == AxisOptions::Vertical) raw.x = 0.0f;
    const Rect local = b->rect();
    // The ratio above is in screen pixels, but the handle moves in the base's own units, hence a
    // second radius.
    const Vector2 radius = local.size() * 0.5f;
    HandleInput(raw.magnitude(), raw.normalized(), radius);
    if (RectTransform* h = handle.get())
        h->anchoredPosition = {input_.x * radius.x * handleRange, input_.y * radius.y * handleRange};
}

void Joystick::HandleInput(float magnitude, Vector2 normalised, Vector2 /*radius*/) {
    // With a dead zone of 0.2, magnitude 0.2 reads 0, 0.5 reads 0.5 and 1.6 reads 1.
    if (magnitude <= deadZone)
        input_ = {};
    else if (magnitude > 1.0f)
        input_ = normalised;
    else
        input_ = normalised * magnitude;
}

void Joystick::OnPointerUp(PointerEventData& eventData) {
    if (eventData.pointerId != pointerId_) return;
    released.Invoke();
    ResetInput();
}

void Joystick::ResetInput() {
    input_ = {};
    pointerId_ = -1;
    if (RectTransform* h = handle.get()) h->anchoredPosition = {};
}

void Joystick::OnDisable() {
    ResetInput();
}

void Joystick::RememberRestPlace() {
    if (RectTransform* b = background.get()) {
        restPosition_ = b->anchoredPosition;
        restKnown_ = true;
    }
}

void Joystick::ShowBaseAt(Vector2 screenPoint) {
    if (RectTransform* b = background.get()) {
        b->SetScreenPivot(screenPoint);
        b->gameObject()->SetActive(true);
    }
}

void Joystick::ParkBase() {
    RectTransform* b = background.get();
    if (!b) return;
    if (!visibleAtRest) {
        b->gameObject()->SetActive(false);
        return;
    }
    // Skipped until RememberRestPlace has run, as restPosition_ would still be its default.
    if (restKnown_) b->anchoredPosition = restPosition_;
    b->gameObject()->SetActive(true);
}

Vector2 Joystick::PressPoint() const {
    if (RectTransform* b = background.get()) return b->GetScreenPivot();
    auto* area = GetComponent<RectTransform>();
    return area ? area->GetScreenRect().center() : Vector2{};
}

// For a radius of 80 pixels, (0.5, 0) holds 40 pixels right of the press point.
StickGesture Joystick::GestureFor(Vector2 value) const {
    const Vector2 press = PressPoint();
    const Vector2 r = ScreenRadius();
    return {press, press + Vector2{value.x * r.x, value.y * r.y}};
}

void Joystick::Reflect(TypeBuilder<Joystick>& t) {
    t.Field("handleRange", &Joystick::handleRange)
        .Field("deadZone", &Joystick::deadZone)
        .Field("axisOptions", &Joystick::axisOptions)
        .Field("snapX", &Joystick::snapX)
        .Field("snapY", &Joystick::snapY)
        .Field("visibleAtRest", &Joystick::visibleAtRest)
        .Field("background", &Joystick::background)
        .Field("handle", &Joystick::handle)
        .Property("Horizontal", &Joystick::Horizontal)
        .Property("Vertical", &Joystick::Vertical)
        .Property("Direction", &Joystick::Direction);
}

}  // namespace velkor
