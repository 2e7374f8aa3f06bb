#pragma once
// The hero of the main mode: health, mana, shield and the dead flag. Takes hits through IDamageable,
// reports its death to the run controller, comes back on a revive, and fires the Brahmastra, a
// delayed blow at every enemy in the scene. Every frame it switches the three attack sticks on
// exactly while the mana pays for that mode's shot (the bow's costs).
//
// Object layout the hero expects: child 0 the character model (with the animator), children 1, 2, 3
// the aim lines of the normal, triple and power arrows.

#include <string>

#include "game/common/HeroBase.h"
#include "game/common/SingleInstance.h"
#include "platform/anim/Animator.h"
#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"

namespace VelkorProject {

class AimLine;
class Bow;
class HUD;
class SliderSmoothFill;

class Player : public HeroBase, public SingleInstance<Player> {
   public:
    static void Reflect(velkor::TypeBuilder<Player>& t);

    // The hero, set at creation.
    using SingleInstance<Player>::instance;

    // isDead, isShielded, health and mana with their maxima, and the particle effects others play on
    // the hero are HeroBase's (game/common/HeroBase.h).

    velkor::Ref<HUD> hUD;
    velkor::Ref<Bow> bow;  // its mana costs gate the attack controls
    velkor::Ref<SliderSmoothFill> healthFill;
    velkor::Ref<SliderSmoothFill> manaFill;
    velkor::Ref<velkor::Transform> character;  // child 0; the hero turns by rotating it

    velkor::Ref<velkor::GameObject> shield;  // shown exactly while isShielded

    velkor::Ref<AimLine> normalArrowAimLine;
    velkor::Ref<AimLine> tripleArrowAimLine;
    velkor::Ref<AimLine> powerArrowAimLine;

    velkor::Ref<velkor::Rigidbody> rigidbody;
    velkor::Ref<velkor::Animator> animator;  // on child 0: triggers "Dead" and "Revive"

    // IDamageable: ignored while dead; otherwise the damage goes through UpdateHealth and the push
    // is applied as an impulse (also while the shield blocks the damage). hitPoint is not used.
    void TakeHit(int damage, velkor::Vector3 hitPoint, velkor::Vector3 hitDirection,
                 std::string attacker) override;
    // amount < 0 is damage; ignored while dead and, for negative amounts, while shielded. Reaching 0
    // kills the hero once: "Dead" trigger, GameOver of the run controller.
    void UpdateHealth(int amount, std::string attacker) override;
    void UpdateMana(int amount) override;
    void Revive();
    // The shield ends 10 seconds of game time after each activation.
    void ActivateShield() override;
    void DeactivateShield();
    // After 0.5 s of game time, hits every Enemy on an active object for 1000.
    void FireBrahmastra() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

   private:
    velkor::Routine BrahmastraRoutine();
};

}  // namespace VelkorProject
