#pragma once
// A spinning fan on the floor: a trigger volume that blows the hero away from the fan and hurts him
// once each time he steps in, unless bossEntry is set. Other bodies pass through.

#include "platform/core/Reflection.h"

namespace VelkorProject {

class FanAttack : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<FanAttack>& t);

    float impactForce = 30.0f;
    int damage = 20;

    void OnTriggerEnter(velkor::Collider* other) override;
};

}  // namespace VelkorProject
