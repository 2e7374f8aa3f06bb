/*
 * Places the camera in LateUpdate, after the target has moved, from damped yaw and height but an
 * undamped distance. Without a target it leaves the camera alone.
 */
#include "game/tower/FollowArrow.h"

#include "platform/core/Time.h"
#include "platform/math/Mathf.h"

using namespace velkor;

void FollowArrow::Reflect(TypeBuilder<FollowArrow>& t) {
    t.Field("distance", &FollowArrow::distance)
        .Field("height", &FollowArrow::height)
        .Field("heightDamping", &FollowArrow::heightDamping)
        .Field("rotationDamping", &FollowArrow::rotationDamping)
        .Field("camTarget", &FollowArrow::camTarget);
}

void FollowArrow::LateUpdate() {
    if (!camTarget) return;
    const Vector3 target = camTarget->position();
    const float wantedYaw = camTarget->eulerAngles().y;
    const float wantedHeight = target.y + height;
    Vector3 me = transform()->position();
    // Closes a share of the gap each frame, 6 percent at damping 3 and 0.02 s, taking the short
    // way round past 360 degrees.
    const float yaw =
        Mathf::LerpAngle(transform()->eulerAngles().y, wantedYaw, rotationDamping * Time::deltaTime);
    const float h = Mathf::Lerp(me.y, wantedHeight, heightDamping * Time::deltaTime);
    me = target - Quaternion::Euler(0.0f, yaw, 0.0f) * Vector3::forward() * distance;
    // Replaces the target's height with the damped one.
    me.y = h;
    transform()->set_position(me);
    transform()->LookAt(target);
}
