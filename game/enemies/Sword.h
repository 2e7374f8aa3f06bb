#pragma once
// A contact weapon on a model's trigger volume: every body on a masked layer that enters it is hit
// and pushed along the sword's forward direction. It has no cool-down and is never switched off by
// itself; each new entry hits again.

#include "platform/core/LayerMask.h"
#include "platform/core/Reflection.h"

namespace VelkorProject {

class Sword : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<Sword>& t);

    velkor::LayerMask collisionMask;
    velkor::Ref<velkor::GameObject> ImpactParticle;  // may be empty
    float impactForce = 1.0f;
    int damage = 3;

    void OnTriggerEnter(velkor::Collider* other) override;
};

}  // namespace VelkorProject
