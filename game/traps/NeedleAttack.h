#pragma once
// A bed of needles: a trigger volume that hurts the hero and knocks him to one side (the needles'
// right or left, at random) once each time he steps in, unless bossEntry is set. Other bodies pass
// through.

#include "platform/core/Reflection.h"

namespace VelkorProject {

class NeedleAttack : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<NeedleAttack>& t);

    float impactForce = 10.0f;
    int damage = 20;

    void OnTriggerEnter(velkor::Collider* other) override;
};

}  // namespace VelkorProject
