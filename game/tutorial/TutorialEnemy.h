#pragma once
// The training target: an Enemy that stands where it is put and only takes hits. It never chases,
// attacks, pushes back, scores or drops anything, and it keeps its health bar where the prefab puts
// it (the bar's canvas is not detached). Every accepted hit sends the event "Hit" to its visual state
// machine, the Animator on its own object (a trigger of that name), which plays the target's
// reaction; the hit that empties its health sends it too and then hides the object. A hidden target
// is not destroyed: it stays in the scene, ignores every later hit, and may be raised again (Raise).
//
// Lifecycle: standing (isDead false) -> down (isDead true, object inactive) -> standing again only
// through Raise.

#include <string>

#include "game/enemies/Enemy.h"

namespace velkor {
class Animator;
}

namespace VelkorProject {

class TutorialEnemy : public Enemy {
   public:
    static void Reflect(velkor::TypeBuilder<TutorialEnemy>& t);

    // The event sent on every accepted hit.
    static constexpr const char* kHitEvent = "Hit";

    velkor::Ref<velkor::GameObject> _huDCanvas;        // the parent of hUD's object, found at creation
    velkor::Ref<velkor::Animator> visualStateMachine;  // on this object, found at creation; may be empty
    // Accepted hits since creation; the training reads it to see what landed.
    int hitsTaken = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    // Ignored while down or while canBeDamaged is false. Otherwise health -= damage (clamped to
    // 0..maxHealth), the bar shows it, "Hit" goes to the state machine, and at 0 the target goes down.
    void TakeHit(int damage, velkor::Vector3 hitPoint, velkor::Vector3 hitDirection,
                 std::string attacker) override;

    // Stands the target up again at full health (the training uses it when a drill needs a target).
    void Raise();
};

}  // namespace VelkorProject
