#pragma once
// The boss's hammer, on the hammer head's trigger volume. The volume is on exactly while the
// animator's "HammerAttack" is true: from the start of the slam state until the shock-wave key frame,
// which plays hammerShockwave and clears "HammerAttack", so the hammer stops hurting from the next
// frame. A body entering the volume is hit as SidewaysHit says (only the hero takes damage).

#include "platform/core/Reflection.h"

namespace velkor {
class Animator;
class Collider;
class ParticleSystem;
}  // namespace velkor

namespace VelkorProject {

class EnemyAnimationEvents;

class Hammer : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<Hammer>& t);

    velkor::Ref<velkor::Animator> animator;                  // the boss's
    velkor::Ref<EnemyAnimationEvents> enemyAnimationEvents;  // beside animator, found at creation
    velkor::Ref<velkor::ParticleSystem> hammerShockwave;
    velkor::Ref<velkor::Collider> _collider;  // own trigger volume, found at creation
    float impactForce = 1.0f;
    int damage = 3;

    // The shock-wave key frame.
    void Shockwave();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(velkor::Collider* other) override;
};

}  // namespace VelkorProject
