/*
 * Turns a hero's entry into one hit whose push runs from the fan to his body and has the same
 * strength at any distance.
 */
#include "game/traps/FanAttack.h"

#include "game/traps/TrapRules.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace VelkorProject {

using namespace velkor;

void FanAttack::Reflect(TypeBuilder<FanAttack>& t) {
    t.Field("impactForce", &FanAttack::impactForce).Field("damage", &FanAttack::damage);
}

void FanAttack::OnTriggerEnter(Collider* other) {
    if (!TrapRules::IsHero(other) || TrapRules::BossEntry()) return;
    // With impactForce 30, an offset of (3, 0, 4) has length 5 and becomes a push of (18, 0, 24).
    const Vector3 away = TrapRules::BodyOf(other)->transform()->position() - transform()->position();
    TrapRules::HitBody(other, damage, away.normalized() * impactForce);
}

}  // namespace VelkorProject
