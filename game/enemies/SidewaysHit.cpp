/*
 * Resolves the touched collider to a damageable body and its owner object, then delivers one
 * TakeHit with a random sideways push.
 */
#include "game/enemies/SidewaysHit.h"

#include "game/common/IDamageable.h"
#include "game/enemies/ContactHit.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"

namespace VelkorProject {

using namespace velkor;

bool SidewaysHit(Collider* other, int damage, const Vector3& right, float impactForce) {
    GameObject* owner = nullptr;
    IDamageable* victim = FindDamageable(other, &owner);
    if (!victim) return false;
    const Vector3 hitPoint = other->ClosestPointOnBounds(owner->transform()->position());
    const float side = Random::value() > 0.5f ? 1.0f : -1.0f;
    // Bodies other than the hero still go through TakeHit with 0, so they are pushed without being
    // hurt.
    const int dealt = owner->CompareTag("Player") ? damage : 0;
    victim->TakeHit(dealt, hitPoint, right * side * impactForce, std::string());
    return true;
}

}  // namespace VelkorProject
