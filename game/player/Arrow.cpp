/*
 * Moves an arrow, looks for hits ahead of it and hands damage to what it strikes. Start fixes the
 * lifetime and checks for a target at the spawn point, then Update casts a ray and moves the arrow
 * in each frame. Both report to OnHit, whose change of state_ tells Update whether the flight goes
 * on.
 */
#include "game/player/Arrow.h"

#include "game/common/IDamageable.h"
#include "game/common/ISoundManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"

namespace VelkorProject {

using namespace velkor;

namespace {
constexpr float kOverlapRadius = 0.1f;
constexpr float kImpactLifetime = 3.0f;
}  // namespace

void Arrow::Reflect(TypeBuilder<Arrow>& t) {
    t.Field("passThroughObjects", &Arrow::passThroughObjects)
        .Field("collisionMask", &Arrow::collisionMask)
        .Field("ImpactParticle", &Arrow::ImpactParticle)
        .Field("arrowShootSound", &Arrow::arrowShootSound)
        .Field("impactForce", &Arrow::impactForce)
        .Field("speed", &Arrow::speed)
        .Field("damage", &Arrow::damage)
        .Field("Range", &Arrow::Range)
        .Field("skinWidth", &Arrow::skinWidth)
        .Method("SetParameters", &Arrow::SetParameters)
        .Pooled();
}

void Arrow::SetParameters(float newSpeed, int newDamage, float newRange) {
    speed = newSpeed;
    damage = newDamage;
    Range = newRange;
}

void Arrow::Start() {
    state_ = State::Flying;
    // A non-positive speed would never carry the arrow anywhere: it goes at once rather than never.
    Destroy(gameObject(), speed > 0.0f ? Range / speed : 0.0f);
    // With no clip or no sound manager the arrow flies silently.
    if (arrowShootSound && ISoundManager::instance) ISoundManager::instance->PlayOnce(arrowShootSound);

    // An arrow created with its tip inside a target hits it right away.
    for (Collider* c : Physics::OverlapSphere(transform()->position(), kOverlapRadius, collisionMask.value,
                                              QueryTriggerInteraction::Collide)) {
        // The arrow's own collider can be among the results and must not count as a target.
        if (c->gameObject() == gameObject()) continue;
        OnHit(c, transform()->position());
        // One target at most is hit here, even when several overlap the tip.
        break;
    }
}

void Arrow::Update() {
    if (state_ != State::Flying) return;
    // At speed 35 and a frame of 0.02 s the step is 0.7, so with a skinWidth of 1.5 the ray
    // reaches 2.2 units.
    const float step = speed * Time::deltaTime;
    const Vector3 forward = transform()->forward();
    RaycastHit hit;
    if (Physics::Raycast(transform()->position(), forward, hit, skinWidth + step, collisionMask.value,
                         QueryTriggerInteraction::Collide) &&
        hit.collider()->gameObject() != gameObject()) {
        OnHit(hit.collider(), hit.point());
        // An arrow that passes through objects is still Flying after the hit and makes its move
        // below; a stopped one stays where it struck.
        if (state_ != State::Flying) return;
    }
    transform()->Translate(Vector3::forward() * step, Space::Self);
}

void Arrow::OnHit(Collider* c, Vector3 point) {
    const Vector3 forward = transform()->forward();
    // The push follows the arrow's heading, with impactForce as its length.
    if (auto* target = c->GetComponent<IDamageable>())
        target->TakeHit(damage, point, forward * impactForce, "");
    else if (ISoundManager::instance)  // a wall or a pillar, which has no cry of its own
        ISoundManager::instance->PlayArrowImpactSound();
    if (ImpactParticle) {
        GameObject* effect = Instantiate(ImpactParticle.get(), transform()->position() + forward * skinWidth,
                                         Quaternion::identity());
        if (effect) Destroy(effect, kImpactLifetime);
    }
    if (!passThroughObjects) {
        // The object lasts until the end of the frame, so the state has to change now to keep
        // Update from moving it or hitting again.
        state_ = State::Removed;
        Destroy(gameObject());
    }
}

}  // namespace VelkorProject
