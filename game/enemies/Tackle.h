#pragma once
// The boss's charge, on a trigger volume at its front. While the animator's "BullRun" is true the
// volume is on and `enemy` runs straight ahead at kChargeSpeed units per second, moved through its
// transform (its path-finding agent is warped along). A damageable body it meets is hit as
// SidewaysHit says (only the hero takes damage); a body tagged "Terrain" (walls, pillars) clears
// "BullRun", which ends the charge. A charge that meets no terrain lasts as long as the bull-run
// state.

#include "platform/core/Reflection.h"

namespace velkor {
class Animator;
class Collider;
}  // namespace velkor

namespace VelkorProject {

class Enemy;

class Tackle : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<Tackle>& t);

    static constexpr float kChargeSpeed = 12.0f;

    velkor::Ref<velkor::Animator> animator;   // the boss's
    velkor::Ref<Enemy> enemy;                 // the one that charges
    velkor::Ref<velkor::Collider> _collider;  // own trigger volume, found at creation
    float impactForce = 1.0f;
    int damage = 3;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(velkor::Collider* other) override;
};

}  // namespace VelkorProject
