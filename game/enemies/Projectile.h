#pragma once
// A thrown body (mage orbs, cannon balls, bombs, missiles): Launch gives it the velocity of a
// ballistic arc that lands on a target point under the y value of its ConstantForce (its gravity,
// expected negative). It hits the first body on a masked layer that enters its trigger volume and is
// gone then, or a few seconds after it should have landed.

#include "platform/core/LayerMask.h"
#include "platform/core/Reflection.h"

namespace VelkorProject {

class Projectile : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<Projectile>& t);

    velkor::LayerMask collisionMask;                 // layers the projectile reacts to
    velkor::Ref<velkor::GameObject> ImpactParticle;  // effect placed at the impact (may be empty)
    float impactForce = 1.0f;                        // length of the push handed to TakeHit
    int damage = 5;                                  // replaced by Launch

    // Aims at `target` from the current position: turns level towards it and sets the rigid body's
    // velocity so that the arc leaves at `LaunchAngle` degrees above the horizontal and passes
    // through the target; schedules its own removal 3 seconds after the expected landing. When no
    // arc at that angle can reach the target (see Projectile.cpp) a shot that still lands on it is
    // used instead; the velocity is always finite.
    void Launch(velkor::Vector3 target, float LaunchAngle, int _damage);

    void OnTriggerEnter(velkor::Collider* other) override;

    // The launch velocity Launch gives (world axes) and the flight time it expects, for a body at
    // `from` aiming at `target` under vertical gravity `gravityY`.
    struct Shot {
        velkor::Vector3 velocity;
        float flightTime = 0.0f;
    };
    [[nodiscard]] static Shot Solve(velkor::Vector3 from, velkor::Vector3 target, float launchAngle,
                                    float gravityY);

   private:
    bool spent_ = false;  // it has hit something and is on its way out
};

}  // namespace VelkorProject
