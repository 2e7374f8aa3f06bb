#include "platform/ui/FloatingJoystick.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace velkor {

void FloatingJoystick::Start() {
    Joystick::Start();
    RememberRestPlace();
    ParkBase();
}

void FloatingJoystick::OnPointerDown(PointerEventData& eventData) {
    ShowBaseAt(eventData.position);
    Joystick::OnPointerDown(eventData);
}

void FloatingJoystick::OnPointerUp(PointerEventData& eventData) {
    if (eventData.pointerId != pointerId()) return;
    ParkBase();
    Joystick::OnPointerUp(eventData);
}

void FloatingJoystick::OnDisable() {
    Joystick::OnDisable();
    // A stick switched off while held lets go; one shown at rest goes back to its place.
    if (visibleAtRest && restKnown_) ParkBase();
}

Vector2 FloatingJoystick::PressPoint() const {
    auto* area = GetComponent<RectTransform>();
    return area ? area->GetScreenRect().center() : Joystick::PressPoint();
}

}  // namespace velkor
