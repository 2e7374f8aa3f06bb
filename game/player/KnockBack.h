#pragma once
// Brings a pushed hero to a stop. Blows reach the hero as an impulse on his rigidbody (Player::
// TakeHit), but he walks by being placed, not by forces, and his body slides on the floor without
// losing speed, so every push used to carry him on until a wall stopped him. In every physics step
// this takes the ground-level part of the body's velocity down: it shrinks by the factor
// e^(-drag * step) and then by `friction` * step, and what would go below zero is zero. A push
// that starts him at speed v therefore stops him for good within v / friction seconds, after at
// most StopDistance(v) units (less than both v / drag and v² / (2 friction)). Falling is left alone.

#include "platform/core/Reflection.h"

namespace velkor {
class Rigidbody;
}

namespace VelkorProject {

class KnockBack : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<KnockBack>& t);

    velkor::Ref<velkor::Rigidbody> rigidbody;  // the Rigidbody on the same object, found at creation
    float drag = 6.0f;                         // per second: the quick loss right after the blow
    float friction = 4.0f;                     // units per second², so a slow slide ends soon too

    // The ground-level speed one physics step of `dt` leaves of `speed`.
    [[nodiscard]] float Damped(float speed, float dt) const;
    // How far a push that starts at `speed` slides, stepped at the physics rate.
    [[nodiscard]] float StopDistance(float speed) const;

    void Awake() override;
    void FixedUpdate() override;
};

}  // namespace VelkorProject
