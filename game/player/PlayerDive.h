#pragma once
// The hero's dive: a short dash along the way the model faces. For diveTime seconds the hero is
// moved by diveDistance units per second (so about diveDistance * diveTime units in all) and the
// stick walk is switched off. Refused while already diving, during a boss arrival or while dead.
// Plays the model's "Dive" state on the base layer. The dash moves the object directly; walls do
// not stop it. Switching the component (or the hero) off cuts a dash short and gives the walk back,
// so that a dash interrupted that way never leaves the hero stuck in it.

#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"
#include "platform/math/Vector3.h"

namespace VelkorProject {

class Player;
class PlayerMovement;

class PlayerDive : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<PlayerDive>& t);

    velkor::Ref<Player> player;                  // found at creation on the same object
    velkor::Ref<PlayerMovement> playerMovement;  // found at creation; disabled during a dive
    float diveDistance = 8.0f;                   // dash speed, units per second
    float diveTime = 0.8f;                       // dash duration, seconds
    bool isDiving = false;

    // Bound to the dive button of the play screen.
    void Dive();
    // What is left of the dive under way as a share of diveTime: 1 as it starts, 0 when the hero
    // can dive again. The dive button draws its cool-down from it.
    [[nodiscard]] float CooldownFraction() const;

    void Awake() override;
    void OnDisable() override;

   private:
    velkor::Routine DiveMovement(velkor::Vector3 direction, float diveSpeed);
    void EndDive();

    velkor::RoutineHandle dash_;
    float elapsed_ = 0.0f;  // of the dive under way
};

}  // namespace VelkorProject
