#pragma once
// The hero's walk under the movement stick: a fixed speed whatever the stick's deflection, the model
// turned to face the way he walks, and the speed boost, which pays speedBoostManaCost mana for every
// second of boosted running and switches itself off once mana runs out.
//
// Nothing moves while the boss arrives ("Run" is held off), while the hero is dead, or while a shot
// is under way (animator integer "Shoot" not 0). Animator parameters written: bool "Run", float
// "RunSpeed" (1 normal, 1.5 boosted).

#include "platform/core/Reflection.h"
#include "platform/math/Vector3.h"

namespace velkor {
class GameObject;
class Joystick;
class Toggle;
}  // namespace velkor

namespace VelkorProject {

class Player;

class PlayerMovement : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<PlayerMovement>& t);

    velkor::Ref<Player> player;               // the Player on the same object, found at creation
    velkor::Ref<velkor::Joystick> joystick;   // empty: MovementJoystick::instance is read
    float speed = 6.0f;                       // current walking speed, units per second
    int speedBoostManaCost = 5;               // mana per second of boosted running
    velkor::Ref<velkor::Toggle> boostToggle;  // its change notification is bound to SetSpeedBoost
    float defaultSpeed = 6.0f;                // speed at creation
    float boostSpeed = 9.0f;                  // speed * 1.5 at creation, plus the ability bonus later
    velkor::Vector3 movement;                 // displacement of the current frame
    velkor::Ref<velkor::GameObject> trail;    // shown while the boost is on
    float t = 0.0f;                           // boosted running time since the last payment

    // Switches the boost on or off; recomputes boostSpeed with the current ability bonus first.
    void SetSpeedBoost(bool b);
    // One frame of walking with the stick at (h, v).
    void Move(float h, float v);

    // The part of a step from `from` that keeps the hero out of walls and pillars (the "Obstacle"
    // layer): all of it, the part along one axis, or none.
    static velkor::Vector3 WallSafe(velkor::Vector3 from, velkor::Vector3 step);
    static constexpr float kWallProbeRadius = 0.35f;  // a little inside the hero's capsule (0.4)
    static constexpr float kWallProbeHeight = 0.75f;  // under the lowest wall's top (1.5)

    void Awake() override;
    void Update() override;
};

}  // namespace VelkorProject
