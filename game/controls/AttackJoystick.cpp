/*
 * Adds a handle tint and a release event to the floating stick it derives from, which does the
 * pointer tracking itself. A press goes to the base first and then lights the handle; a release
 * raises the event, then lets the base reset, then dims the handle.
 */
#include "game/controls/AttackJoystick.h"

#include "game/controls/StickHandle.h"
#include "platform/ui/Image.h"

namespace VelkorProject {

using namespace velkor;

void AttackJoystick::Reflect(TypeBuilder<AttackJoystick>& t) {
    t.Static("instance", &AttackJoystick::instance, false)
        .Field("handleImage", &AttackJoystick::handleImage)
        .Field("normalColor", &AttackJoystick::normalColor)
        .Field("highlightColor", &AttackJoystick::highlightColor);
}

void AttackJoystick::Awake() {
    ClaimInstance();
    StickHandle::SetUp(*this, handleImage, normalColor, highlightColor);
}

void AttackJoystick::OnDestroy() {
    ReleaseInstance();
}

void AttackJoystick::OnPointerDown(PointerEventData& eventData) {
    FloatingJoystick::OnPointerDown(eventData);
    StickHandle::Tint(handleImage, highlightColor);
}

void AttackJoystick::OnPointerUp(PointerEventData& eventData) {
    // Another pointer's release must not fire the attack of the one holding the stick.
    if (eventData.pointerId != pointerId()) return;
    if (!attackEvent.Empty()) attackEvent.Invoke(Horizontal(), Vertical());
    FloatingJoystick::OnPointerUp(eventData);
    StickHandle::Tint(handleImage, normalColor);
}

}  // namespace VelkorProject
