#include "platform/ui/FloatingJoystick.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace velkor {

void FloatingJoystick::Start() {
    Joystick::Start();
    if (RectTransform* b = background.get()) b->gameObject()->SetActive(false);
}

void FloatingJoystick::OnPointerDown(PointerEventData& eventData) {
    if (RectTransform* b = background.get()) {
        b->SetScreenPivot(eventData.position);
        b->gameObject()->SetActive(true);
    }
    Joystick::OnPointerDown(eventData);
}

void FloatingJoystick::OnPointerUp(PointerEventData& eventData) {
    if (eventData.pointerId != pointerId()) return;
    if (RectTransform* b = background.get()) b->gameObject()->SetActive(false);
    Joystick::OnPointerUp(eventData);
}

Vector2 FloatingJoystick::PressPoint() const {
    auto* area = GetComponent<RectTransform>();
    return area ? area->GetScreenRect().center() : Joystick::PressPoint();
}

}  // namespace velkor
