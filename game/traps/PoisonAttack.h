#pragma once
// A poison pool: a trigger volume that hurts the hero when he steps in and again every 2 seconds
// while he stays.
//
// - The hit on entry is dealt even while bossEntry is set; the repeats wait while it is set.
// - Any body stepping in (an enemy, an arrow) starts the 2 seconds again, so an enemy wading through
//   delays the hero's next repeat.
// - The repeat counts physics steps the hero spends inside: t grows by the fixed step, and the hit
//   comes in the step where it reaches 2 (100 steps of 0.02 s).

#include "platform/core/Reflection.h"

namespace VelkorProject {

class PoisonAttack : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<PoisonAttack>& t);

    static constexpr float kRepeatTime = 2.0f;

    float impactForce = 0.0f;
    int damage = 20;
    float t = 0.0f;  // seconds the hero has stayed since the last hit or the last entry

    void OnTriggerEnter(velkor::Collider* other) override;
    void OnTriggerStay(velkor::Collider* other) override;
};

}  // namespace VelkorProject
