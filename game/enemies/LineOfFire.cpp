/*
 * Answers whether a straight shot is free of blocking colliders. Callers take the start from
 * OnceFacing and the end from Target, then pass both to Clear, which tests a ball at the start and
 * five parallel segments.
 */
#include "game/enemies/LineOfFire.h"

#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Physics.h"
#include "platform/physics/QueryTriggerInteraction.h"
#include "platform/physics/RaycastHit.h"

namespace VelkorProject {

using namespace velkor;

Vector3 LineOfFire::Target(const Transform& hero) {
    return hero.position() + Vector3{0.0f, chestHeight, 0.0f};
}

Vector3 LineOfFire::OnceFacing(const Transform& shooter, const Transform& point, Vector3 lookAt) {
    const Vector3 at = shooter.position();
    const Vector3 dir = lookAt - at;
    if (dir.sqrMagnitude() < 1e-12f) return point.position();  // LookAt leaves the shooter as it is
    // Undoing the present rotation gives the point's offset in the shooter's own axes, which the
    // new rotation then turns. A point 1 ahead and 1 up on a shooter at the origin lands at (1, 1,
    // 0) for a lookAt of (10, 0, 0).
    const Vector3 carried = shooter.rotation().Inverse() * (point.position() - at);
    return at + Quaternion::LookRotation(dir) * carried;
}

bool LineOfFire::Clear(Vector3 from, Vector3 to, LayerMask blocking) {
    if (blocking.value == 0) return true;
    constexpr QueryTriggerInteraction solid = QueryTriggerInteraction::Ignore;
    if (Physics::CheckSphere(from, clearance, blocking.value, solid)) return false;
    const Vector3 along = to - from;
    // Start and end coincide, so there is no direction to build offsets from, and the ball test
    // has already answered.
    if (along.sqrMagnitude() < 1e-8f) return true;
    // Two directions across the line: one level, one as near the vertical as the line allows.
    Vector3 side = Vector3::Cross(Vector3::up(), along);
    // On a vertical line the cross product with up vanishes and could not be normalized.
    if (side.sqrMagnitude() < 1e-8f) side = Vector3::right();
    side = side.normalized() * clearance;
    const Vector3 lift = Vector3::Cross(along, side).normalized() * clearance;
    const Vector3 offsets[] = {Vector3::zero(), side, -side, lift, -lift};
    RaycastHit hit;
    for (const Vector3& o : offsets) {
        if (Physics::Linecast(from + o, to + o, hit, blocking.value, solid)) return false;
    }
    return true;
}

}  // namespace VelkorProject
