/*
 * Ties a collider's lifetime to the physics system and answers questions about its shape. Enabling
 * goes through PhysicsSystem::Get, while disabling and destruction use system_ and do nothing when
 * it is null. The bounds and closest-point queries work from the current fields and transform, not
 * from the shape applied to the world.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/ShapeMath.h"

namespace velkor {

Collider::~Collider() {
    if (system_) system_->Forget(this);
}

void Collider::OnEnable() {
    PhysicsSystem::Get().Enable(this);
}

void Collider::OnDisable() {
    if (system_) system_->Disable(this);
}

void Collider::OnDestroy() {
    if (system_) system_->Forget(this);
}

Bounds Collider::bounds() const {
    const Transform* t = transform();
    if (!isActiveAndEnabled()) return Bounds(t->position(), {});
    return detail::WorldBounds(LocalShape(), detail::WorldPose(*t));
}

Vector3 Collider::ClosestPointOnBounds(Vector3 p) const {
    return bounds().ClosestPoint(p);
}

Vector3 Collider::ClosestPoint(Vector3 p) const {
    return detail::ClosestPointOnShape(LocalShape(), detail::WorldPose(*transform()), p);
}

// Without a body, walks up from this object and passes over disabled Rigidbodies, so an enabled
// one on a grandparent can still be the answer.
Rigidbody* Collider::attachedRigidbody() const {
    if (body_) return body_->rigidbody;
    for (const GameObject* g = gameObject(); g;) {
        if (Rigidbody* rb = g->GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
        const Transform* parent = g->transform()->parent();
        g = parent ? parent->gameObject() : nullptr;
    }
    return nullptr;
}

bool Collider::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance) const {
    // A collider that has no system yet borrows the existing one; with none at all the result is
    // false and hit is untouched.
    PhysicsSystem* system = system_ ? system_ : PhysicsSystem::Find();
    return system && system->RaycastCollider(*this, origin, direction, hit, maxDistance);
}

void Collider::Reflect(TypeBuilder<Collider>& t) {
    t.Field("isTrigger", &Collider::isTrigger)
        .Property("bounds", &Collider::bounds)
        .Property("attachedRigidbody", &Collider::attachedRigidbody)
        .Method("ClosestPointOnBounds", &Collider::ClosestPointOnBounds)
        .Method("ClosestPoint", &Collider::ClosestPoint);
}

// The rigidbody takes precedence, so a hit on a child collider reports the body's object.
Transform* RaycastHit::transform() const {
    if (rigidbody_) return rigidbody_->transform();
    return collider_ ? collider_->transform() : nullptr;
}

Transform* Collision::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

}  // namespace velkor
