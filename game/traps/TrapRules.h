#pragma once
// What every trap of the main map checks before it acts, and how the contact traps hit: one place
// for the hero they aim at, the run-wide bossEntry freeze and the hit a body gets on contact.
//
// Traps aim at the hero only. While GameManager's bossEntry is set (a boss arriving, the hero
// travelling) they hold still; turrets and the stone shooter also stop counting while the hero is
// dead. A scene without a run controller never freezes them.

#include "platform/math/Vector3.h"

namespace velkor {
class Collider;
class GameObject;
class Transform;
}  // namespace velkor

namespace VelkorProject {

class HeroBase;

namespace TrapRules {

// GameManager's bossEntry flag (false without a run controller).
[[nodiscard]] bool BossEntry();

// True when a turret or the stone shooter may act this frame: a hero who is alive, and no
// bossEntry freeze.
[[nodiscard]] bool MayAct(const HeroBase* hero);

// The object a collider's body belongs to: its rigidbody's object, else the collider's own.
[[nodiscard]] velkor::GameObject* BodyOf(velkor::Collider* other);

// The body is the hero: tagged "Player".
[[nodiscard]] bool IsHero(velkor::Collider* other);

// Hits the body `other` belongs to through its IDamageable: TakeHit(damage, the point of other's
// bounds nearest the body's position, hitDirection, ""). Nothing happens without one.
void HitBody(velkor::Collider* other, int damage, velkor::Vector3 hitDirection);

// The push of the needles and the poison: the trap's right direction, negated when a uniform draw
// in [0, 1] is not above 0.5, times `impactForce` (one draw from the game's generator).
[[nodiscard]] velkor::Vector3 SidewaysPush(const velkor::Transform& trap, float impactForce);

}  // namespace TrapRules

}  // namespace VelkorProject
