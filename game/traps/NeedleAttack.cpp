/*
 * Passes each entry of the hero to TrapRules as one hit, pushed along the trap's own right axis;
 * staying inside adds nothing, since no stay callback is handled.
 */
#include "game/traps/NeedleAttack.h"

#include "game/traps/TrapRules.h"
#include "platform/core/Transform.h"

namespace VelkorProject {

using namespace velkor;

void NeedleAttack::Reflect(TypeBuilder<NeedleAttack>& t) {
    t.Field("impactForce", &NeedleAttack::impactForce).Field("damage", &NeedleAttack::damage);
}

void NeedleAttack::OnTriggerEnter(Collider* other) {
    if (!TrapRules::IsHero(other) || TrapRules::BossEntry()) return;
    TrapRules::HitBody(other, damage, TrapRules::SidewaysPush(*transform(), impactForce));
}

}  // namespace VelkorProject
