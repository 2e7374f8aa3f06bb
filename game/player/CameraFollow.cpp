#include "game/player/CameraFollow.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRig.h"
#include "platform/render/ViewFootprint.h"
#include "platform/ui/Screen.h"

namespace VelkorProject {

using namespace velkor;

namespace {

// `value` within [lo, hi]; the middle of the two when the range is empty (the view is wider than
// the ground it may show, so it shows as much of it as it can, evenly on both sides).
float KeepWithin(float value, float lo, float hi) {
    if (lo > hi) return (lo + hi) * 0.5f;
    return value < lo ? lo : (value > hi ? hi : value);
}

constexpr float kDefaultFieldOfView = 60.0f;  // a new Camera's and CameraRig's

}  // namespace

void CameraFollow::Reflect(TypeBuilder<CameraFollow>& t) {
    t.Field("target", &CameraFollow::target)
        .Field("smoothing", &CameraFollow::smoothing)
        .Field("offset", &CameraFollow::offset)
        .Field("bounds", &CameraFollow::bounds)
        .Field("boundsMargin", &CameraFollow::boundsMargin)
        .Method("KeptInside", &CameraFollow::KeptInside);
}

void CameraFollow::Start() {
    if (target) offset = transform()->position() - target->position();
}

void CameraFollow::FixedUpdate() {
    if (!target) return;
    const Vector3 wanted = KeptInside(target->position() + offset);
    transform()->set_position(Vector3::Lerp(transform()->position(), wanted, smoothing * Time::deltaTime));
}

float CameraFollow::FieldOfView() const {
    if (const auto* rig = GetComponent<CameraRig>()) return rig->fieldOfView;
    if (const auto* camera = GetComponent<Camera>()) return camera->fieldOfView;
    return kDefaultFieldOfView;
}

Vector3 CameraFollow::KeptInside(Vector3 eye) const {
    const Collider* area = bounds.get();
    if (!area || !area->isActiveAndEnabled()) return eye;
    const Bounds box = area->bounds();
    const float aspect = static_cast<float>(Screen::width) / static_cast<float>(Screen::height);
    const ViewFootprint view =
        ViewFootprint::OnGround(eye, transform()->rotation(), FieldOfView(), aspect, box.max().y);
    if (!view.complete) return eye;
    const Vector3 lo = box.min() - Vector3{boundsMargin, 0.0f, boundsMargin};
    const Vector3 hi = box.max() + Vector3{boundsMargin, 0.0f, boundsMargin};
    // The footprint keeps its shape as the eye slides over level ground, so each axis is one range.
    eye.x = KeepWithin(eye.x, lo.x + (eye.x - view.minX()), hi.x - (view.maxX() - eye.x));
    eye.z = KeepWithin(eye.z, lo.z + (eye.z - view.minZ()), hi.z - (view.maxZ() - eye.z));
    return eye;
}

}  // namespace VelkorProject
