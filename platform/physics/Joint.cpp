/*
 * Records where the joint sits in each body's frame when it is enabled, then registers with the
 * physics system. Anchor queries read the live joint while it is valid and otherwise fall back to
 * this object's own anchor.
 */
#include "platform/physics/Joint.h"

#include "platform/core/Transform.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace velkor {

Joint::~Joint() {
    if (system_) system_->Forget(this);
}

void Joint::OnEnable() {
    CaptureFrames();
    PhysicsSystem::Get().Enable(this);
}

void Joint::OnDisable() {
    if (system_) system_->Disable(this);
}

void Joint::OnDestroy() {
    if (system_) system_->Forget(this);
}

void Joint::CaptureFrames() {
    const Transform* own = transform();
    const Vector3 world = own->TransformPoint(anchor);
    Vector3 dir = own->TransformDirection(axis);
    // A near-zero axis has no direction to normalize, so the local x axis stands in.
    if (dir.sqrMagnitude() < 1e-12f) dir = own->TransformDirection(Vector3{1, 0, 0});
    // The joint frame's x axis is the one that lies along `axis`.
    const Quaternion axes = Quaternion::FromToRotation(Vector3{1, 0, 0}, dir.normalized());
    const Quaternion inv = own->rotation().Inverse();
    // Offsets are relative to the body's position and rotation: an unrotated object at (0,1,0)
    // with its world anchor at (0,3,0) stores (0,2,0).
    frame_ = {inv * (world - own->position()), inv * axes};
    if (connectedBody) {
        const Transform* other = connectedBody->transform();
        const Quaternion otherInv = other->rotation().Inverse();
        connectedFrame_ = {otherInv * (world - other->position()), otherInv * axes};
    }
}

bool Joint::isConnected() const {
    return system_ && system_->World().IsValid(joint_);
}

Vector3 Joint::worldAnchor() const {
    return isConnected() ? system_->World().GetJointAnchorA(joint_) : transform()->TransformPoint(anchor);
}

Vector3 Joint::connectedWorldAnchor() const {
    return isConnected() ? system_->World().GetJointAnchorB(joint_) : transform()->TransformPoint(anchor);
}

void Joint::Reflect(TypeBuilder<Joint>& t) {
    t.Field("connectedBody", &Joint::connectedBody)
        .Field("anchor", &Joint::anchor)
        .Field("axis", &Joint::axis)
        .Property("isConnected", &Joint::isConnected);
}

}  // namespace velkor
