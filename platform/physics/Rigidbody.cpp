/*
 * Passes the component's calls on to the physics world, using the id of its body. Each such call
 * first goes through Body(), which builds a pending body and syncs its settings, or returns null
 * when there is none; reads then fall back to the transform, zero or false, and writes to the
 * world are dropped. The enable, disable and destroy hooks register the component with the system
 * and take it out again. MovePosition and MoveRotation need no body: they only store a target for
 * the system.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/Transform.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"

namespace velkor {

namespace {
// Maps by name, so the two enums need not share numeric values; a value outside the four cases
// becomes Force.
physics::ForceMode ToWorld(ForceMode m) {
    switch (m) {
        case ForceMode::Force:
            return physics::ForceMode::Force;
        case ForceMode::Acceleration:
            return physics::ForceMode::Acceleration;
        case ForceMode::Impulse:
            return physics::ForceMode::Impulse;
        case ForceMode::VelocityChange:
            return physics::ForceMode::VelocityChange;
    }
    return physics::ForceMode::Force;
}
}  // namespace

Rigidbody::~Rigidbody() {
    if (system_) system_->Forget(this);
}

void Rigidbody::OnEnable() {
    PhysicsSystem::Get().Enable(this);
}

void Rigidbody::OnDisable() {
    if (system_) system_->Disable(this);
    // Drops targets not yet used, so a move requested before disabling is not carried out once the
    // component is enabled again.
    hasMovePosition_ = hasMoveRotation_ = false;
}

void Rigidbody::OnDestroy() {
    if (system_) system_->Forget(this);
}

detail::PhysicsBody* Rigidbody::Body() const {
    if (!body_ && system_ && isActiveAndEnabled()) system_->Flush();
    // body_ is read again here because the system, not this class, fills it in during Flush. A
    // non-null body_ implies a non-null system_, which the callers rely on too.
    if (body_) system_->SyncSettings(*body_);
    return body_;
}

Vector3 Rigidbody::velocity() const {
    auto* b = Body();
    return b ? system_->World().GetVelocity(b->id) : Vector3{};
}

// Without a body the value is lost, not kept for later: a velocity set while disabled does not
// appear on enabling.
void Rigidbody::set_velocity(Vector3 v) {
    if (auto* b = Body()) system_->World().SetVelocity(b->id, v);
}

Vector3 Rigidbody::angularVelocity() const {
    auto* b = Body();
    return b ? system_->World().GetAngularVelocity(b->id) : Vector3{};
}

void Rigidbody::set_angularVelocity(Vector3 w) {
    if (auto* b = Body()) system_->World().SetAngularVelocity(b->id, w);
}

Vector3 Rigidbody::position() const {
    auto* b = Body();
    return b ? system_->World().GetPose(b->id).position : transform()->position();
}

Quaternion Rigidbody::rotation() const {
    auto* b = Body();
    return b ? system_->World().GetPose(b->id).rotation : transform()->rotation();
}

void Rigidbody::set_position(Vector3 p) {
    transform()->set_position(p);
    if (auto* b = Body()) {
        // Starts from the body's present pose so that its rotation and scale survive the change of
        // position.
        physics::Pose pose = system_->World().GetPose(b->id);
        pose.position = p;
        system_->World().SetPose(b->id, pose);
        // Read back from the transform instead of copied from p, since the trip through a parent's
        // local space may round it.
        b->pushed.position = transform()->position();
    }
}

void Rigidbody::set_rotation(Quaternion q) {
    transform()->set_rotation(q);
    if (auto* b = Body()) {
        physics::Pose pose = system_->World().GetPose(b->id);
        pose.rotation = q;
        system_->World().SetPose(b->id, pose);
        b->pushed.rotation = transform()->rotation();
    }
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (auto* b = Body()) system_->World().AddForce(b->id, force, ToWorld(mode));
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) {
    if (auto* b = Body()) {
        auto& w = system_->World();
        // Only the rotation is applied, so the body's scale does not change the force. Turned 90
        // degrees about y, a local (0, 0, 1) becomes (1, 0, 0) in the world.
        w.AddForce(b->id, w.GetPose(b->id).rotation * force, ToWorld(mode));
    }
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
    if (auto* b = Body()) system_->World().AddForceAtPosition(b->id, force, worldPoint, ToWorld(mode));
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (auto* b = Body()) system_->World().AddTorque(b->id, torque, ToWorld(mode));
}

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) {
    if (auto* b = Body()) {
        auto& w = system_->World();
        w.AddTorque(b->id, w.GetPose(b->id).rotation * torque, ToWorld(mode));
    }
}

// A second call before the target is used replaces the first; the two do not add up.
void Rigidbody::MovePosition(Vector3 p) {
    movePosition_ = p;
    hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(Quaternion q) {
    moveRotation_ = q.normalized();
    hasMoveRotation_ = true;
}

void Rigidbody::Sleep() {
    if (auto* b = Body()) system_->World().Sleep(b->id);
}

void Rigidbody::WakeUp() {
    if (auto* b = Body()) system_->World().WakeUp(b->id);
}

bool Rigidbody::IsSleeping() const {
    auto* b = Body();
    return b && system_->World().IsSleeping(b->id);
}

// Settings are bound as raw fields, so writing one runs no code here and waits for the next sync.
// Pose and velocities go through their accessors and act on an existing body at once.
void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
    t.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("constraints", &Rigidbody::constraints)
        .Field("detectCollisions", &Rigidbody::detectCollisions)
        .Property("velocity", &Rigidbody::velocity, &Rigidbody::set_velocity)
        .Property("angularVelocity", &Rigidbody::angularVelocity, &Rigidbody::set_angularVelocity)
        .Property("position", &Rigidbody::position, &Rigidbody::set_position)
        .Property("rotation", &Rigidbody::rotation, &Rigidbody::set_rotation)
        .Method("AddForce", &Rigidbody::AddForce)
        .Method("AddRelativeForce", &Rigidbody::AddRelativeForce)
        .Method("AddTorque", &Rigidbody::AddTorque)
        .Method("AddRelativeTorque", &Rigidbody::AddRelativeTorque)
        .Method("MovePosition", &Rigidbody::MovePosition)
        .Method("MoveRotation", &Rigidbody::MoveRotation)
        .Method("Sleep", &Rigidbody::Sleep)
        .Method("WakeUp", &Rigidbody::WakeUp)
        .Method("IsSleeping", &Rigidbody::IsSleeping);
}

}  // namespace velkor
