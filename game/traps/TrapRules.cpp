/*
 * Gives the traps their common tests, hit and random push. A null collider has no body and so is
 * not the hero, which lets callers use BodyOf's result unchecked once IsHero has answered true.
 */
#include "game/traps/TrapRules.h"

#include "game/common/HeroBase.h"
#include "game/enemies/ContactHit.h"
#include "game/run/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace VelkorProject::TrapRules {

using namespace velkor;

bool BossEntry() {
    return GameManager::instance && GameManager::instance->bossEntry;
}

bool MayAct(const HeroBase* hero) {
    return hero && !hero->isDead && !BossEntry();
}

GameObject* BodyOf(Collider* other) {
    if (!other) return nullptr;
    if (Rigidbody* body = other->attachedRigidbody()) return body->gameObject();
    return other->gameObject();
}

bool IsHero(Collider* other) {
    const GameObject* body = BodyOf(other);
    return body && body->CompareTag("Player");
}

void HitBody(Collider* other, int damage, Vector3 hitDirection) {
    GameObject* owner = nullptr;
    IDamageable* victim = FindDamageable(other, &owner);
    if (!victim) return;
    // The owner is read only after a victim was found, so FindDamageable must fill it whenever it
    // returns one.
    const Vector3 hitPoint = other->ClosestPointOnBounds(owner->transform()->position());
    victim->TakeHit(damage, hitPoint, hitDirection, "");
}

Vector3 SidewaysPush(const Transform& trap, float impactForce) {
    Vector3 side = trap.right();
    // With right (1, 0, 0) and force 10, a draw of 0.7 gives (10, 0, 0) and a draw of 0.5 gives
    // (-10, 0, 0).
    if (!(Random::value() > 0.5f)) side = side * -1.0f;
    return side * impactForce;
}

}  // namespace VelkorProject::TrapRules
