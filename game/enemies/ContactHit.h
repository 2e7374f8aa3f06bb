#pragma once
// What a contact weapon (a thrown Projectile, a Sword) does when a body enters its trigger volume:
// the layer test, the hit on the body's IDamageable and the impact effect.

#include <string>

#include "platform/core/LayerMask.h"
#include "platform/math/Vector3.h"

namespace velkor {
class Collider;
class GameObject;
}  // namespace velkor

namespace VelkorProject {

class IDamageable;

// The IDamageable of the body a collider belongs to: on the collider's own object, else on the
// object of the rigidbody it is attached to. Its object is returned through `owner` when found.
[[nodiscard]] IDamageable* FindDamageable(velkor::Collider* collider, velkor::GameObject** owner = nullptr);

// False, with no effect, when `other` is missing or its layer is not in `mask`. Otherwise hits the
// body's IDamageable (if any) with hitPoint = the point of `other`'s bounds nearest the body's own
// position, then places a copy of `impactParticle` (if set) at `effectPosition` with no rotation,
// removed 3 seconds later, and answers true.
bool ContactHit(velkor::Collider* other, velkor::LayerMask mask, int damage, velkor::Vector3 hitDirection,
                const std::string& attacker, const velkor::GameObject* impactParticle,
                velkor::Vector3 effectPosition);

}  // namespace VelkorProject
