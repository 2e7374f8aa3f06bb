/*
 * Keeps the two ends of a line up to date: Awake places the near end once, and each physics step
 * moves the far end to where a ray along the forward axis stops. SetInactive touches only the
 * colours, so it is independent of the tracing. Without a lineRenderer these methods do nothing.
 */
#include "game/player/AimLine.h"

#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/render/LineRenderer.h"

namespace VelkorProject {

using namespace velkor;

namespace {
// How far past its range a line reaches when nothing stops it.
constexpr float kOvershoot = 0.5f;
}  // namespace

void AimLine::Reflect(TypeBuilder<AimLine>& t) {
    t.Field("collisionMask", &AimLine::collisionMask)
        .Field("range", &AimLine::range)
        .Field("lineRenderer", &AimLine::lineRenderer)
        .Field("normalColor", &AimLine::normalColor)
        .Field("inactiveColor", &AimLine::inactiveColor)
        .Field("startPos", &AimLine::startPos)
        .Method("SetInactive", &AimLine::SetInactive);
}

void AimLine::Awake() {
    LineRenderer* line = lineRenderer.get();
    if (!line) return;
    line->useWorldSpace = false;
    // Points 0 and 1 are written below, so both must exist first.
    if (line->positionCount() < 2) line->set_positionCount(2);
    line->SetPosition(0, startPos);
    line->SetPosition(1, Vector3(0.0f, 0.0f, range + startPos.z));
}

void AimLine::FixedUpdate() {
    LineRenderer* line = lineRenderer.get();
    if (!line) return;
    RaycastHit hit;
    const float length =
        Physics::Raycast(transform()->position(), transform()->forward(), hit, range, collisionMask.value)
            ? hit.distance()
            : range + kOvershoot;
    // Forward is the local z axis, so the length alone places the end: with range 15 and no hit, z
    // is 15.5.
    line->SetPosition(1, Vector3(0.0f, 0.0f, length));
}

void AimLine::SetInactive(bool status) {
    LineRenderer* line = lineRenderer.get();
    if (!line) return;
    const Color c = status ? inactiveColor : normalColor;
    line->startColor = c;
    line->endColor = c;
}

}  // namespace VelkorProject
