/*
 * Places a knob on a circle from the stick's direction, frame by frame. The knob's anchored
 * position is also the memory of its last direction, so no separate state is kept.
 */
#include "game/player/JoystickInputDisplay.h"

#include "platform/math/Vector3.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"

namespace VelkorProject {

using namespace velkor;

namespace {
constexpr float kTurnFactor = 0.05f;
}  // namespace

void JoystickInputDisplay::Reflect(TypeBuilder<JoystickInputDisplay>& t) {
    t.Field("handle", &JoystickInputDisplay::handle)
        .Field("radius", &JoystickInputDisplay::radius)
        .Field("background", &JoystickInputDisplay::background)
        .Field("joystick", &JoystickInputDisplay::joystick);
}

void JoystickInputDisplay::Update() {
    if (!handle) return;
    Vector3 dir;
    if (joystick) dir = Vector3(joystick->Horizontal(), joystick->Vertical(), 0.0f).normalized();
    if (dir != Vector3::zero()) {
        const Vector3 current =
            Vector3(handle->anchoredPosition.x, handle->anchoredPosition.y, 0.0f).normalized();
        // Blending shortens the vector, so it is normalized again to keep the knob on the circle.
        // A quarter turn starts with about 3 degrees.
        dir = Vector3::Lerp(current, dir, kTurnFactor).normalized();
    }
    handle->anchoredPosition = Vector2(dir.x, dir.y) * radius;
}

}  // namespace VelkorProject
