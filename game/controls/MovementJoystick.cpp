/*
 * Adds a handle tint and a single shared instance to the dynamic stick. The base class does the
 * stick's own work in each pointer call, and the handle is recoloured after it.
 */
#include "game/controls/MovementJoystick.h"

#include "game/controls/StickHandle.h"
#include "platform/ui/Image.h"

namespace VelkorProject {

using namespace velkor;

void MovementJoystick::Reflect(TypeBuilder<MovementJoystick>& t) {
    t.Static("instance", &MovementJoystick::instance, false)
        .Field("handleImage", &MovementJoystick::handleImage)
        .Field("normalColor", &MovementJoystick::normalColor)
        .Field("highlightColor", &MovementJoystick::highlightColor);
}

void MovementJoystick::Awake() {
    DynamicJoystick::Awake();
    ClaimInstance();
    StickHandle::SetUp(*this, handleImage, normalColor, highlightColor);
}

void MovementJoystick::OnDestroy() {
    ReleaseInstance();
}

void MovementJoystick::OnPointerDown(PointerEventData& eventData) {
    DynamicJoystick::OnPointerDown(eventData);
    StickHandle::Tint(handleImage, highlightColor);
}

void MovementJoystick::OnPointerUp(PointerEventData& eventData) {
    // Another finger's release is ignored, or the handle would take its resting colour while the
    // first finger still holds the stick.
    if (eventData.pointerId != pointerId()) return;
    DynamicJoystick::OnPointerUp(eventData);
    StickHandle::Tint(handleImage, normalColor);
}

}  // namespace VelkorProject
