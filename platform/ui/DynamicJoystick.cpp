/*
 * Moves the stick's base to the finger at the press, drags it along when the finger strays too
 * far, and parks it again at release or when a visible stick is switched off.
 */
#include "platform/ui/DynamicJoystick.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace velkor {

void DynamicJoystick::Start() {
    Joystick::Start();
    RememberRestPlace();
    ParkBase();
}

void DynamicJoystick::OnPointerDown(PointerEventData& eventData) {
    // The base must move first: the inherited handler measures the finger's offset from it
    // straight away.
    ShowBaseAt(eventData.position);
    Joystick::OnPointerDown(eventData);
}

void DynamicJoystick::OnPointerUp(PointerEventData& eventData) {
    if (eventData.pointerId != pointerId()) return;
    ParkBase();
    Joystick::OnPointerUp(eventData);
}

void DynamicJoystick::OnDisable() {
    Joystick::OnDisable();
    // A stick switched off while held lets go; one shown at rest goes back to its place.
    if (visibleAtRest && restKnown_) ParkBase();
}

void DynamicJoystick::HandleInput(float magnitude, Vector2 normalised, Vector2 radius) {
    const float threshold = std::max(moveThreshold, 0.0f);
    if (magnitude > threshold) {
        if (RectTransform* b = background.get()) {
            const float beyond = magnitude - threshold;
            // Shifts the base by the excess only: threshold 1, magnitude 1.5 and radius 50 move it
            // 25 units. The base call below still gets the old magnitude.
            b->anchoredPosition +=
                Vector2{normalised.x * beyond * radius.x, normalised.y * beyond * radius.y};
        }
    }
    Joystick::HandleInput(magnitude, normalised, radius);
}

Vector2 DynamicJoystick::PressPoint() const {
    auto* area = GetComponent<RectTransform>();
    return area ? area->GetScreenRect().center() : Joystick::PressPoint();
}

void DynamicJoystick::Reflect(TypeBuilder<DynamicJoystick>& t) {
    t.Field("moveThreshold", &DynamicJoystick::moveThreshold);
}

}  // namespace velkor
