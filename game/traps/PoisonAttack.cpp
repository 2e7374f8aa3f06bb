/*
 * Deals one hit on entry and further ones from the physics stay callback, both through TrapRules.
 * The callbacks share the timer t: an entry resets it and the hero's stay steps advance it.
 */
#include "game/traps/PoisonAttack.h"

#include "game/traps/TrapRules.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace VelkorProject {

using namespace velkor;

namespace {
// Steps of 0.02 s add up to a hair under 2 after 100 of them; that still counts as 2.
constexpr float kTolerance = 1e-4f;
}  // namespace

void PoisonAttack::Reflect(TypeBuilder<PoisonAttack>& t) {
    t.Field("impactForce", &PoisonAttack::impactForce)
        .Field("damage", &PoisonAttack::damage)
        .Field("t", &PoisonAttack::t);
}

void PoisonAttack::OnTriggerEnter(Collider* other) {
    t = 0.0f;
    if (!TrapRules::IsHero(other)) return;
    TrapRules::HitBody(other, damage, TrapRules::SidewaysPush(*transform(), impactForce));
}

void PoisonAttack::OnTriggerStay(Collider* other) {
    // Returning before the count keeps the time gathered so far: frozen at 1.5 s, the next hit
    // comes 0.5 s after bossEntry clears.
    if (!TrapRules::IsHero(other) || TrapRules::BossEntry()) return;
    t += Time::fixedDeltaTime;
    if (t + kTolerance < kRepeatTime) return;
    t = 0.0f;
    TrapRules::HitBody(other, damage, TrapRules::SidewaysPush(*transform(), impactForce));
}

}  // namespace VelkorProject
