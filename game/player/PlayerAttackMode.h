#pragma once
// What the three attack modes (PlayerAttack, PlayerTripleAttack, PlayerPowerAttack) share. Each
// mode owns one stick, one aim line of the hero and one shot of the bow; it differs from the others
// only by the ModeInfo it passes in.
//
// Aiming runs in the physics step: while the stick is away from the centre the aim line shows the
// direction (dimmed while any shot is under way) and the direction is remembered. The stick's
// release fires: after aiming, in the remembered direction (a release back at the centre cancels
// with a vibration); without aiming (a tap), at the enemy nearest to the hero, or straight ahead when
// there is none. A shot pays its mana at once, sets the model's "Shoot" to the mode's value and
// releases the arrows after the mode's draw delay unless the hero died meanwhile. While "Shoot" is
// not 0 every release is ignored. Releases during a boss arrival or after the hero's death are
// ignored entirely, so the aiming flag survives them.

#include "platform/core/Event.h"
#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"
#include "platform/math/Vector3.h"

namespace velkor {
class Joystick;
}

namespace VelkorProject {

class AimLine;
class Bow;
class Player;

class PlayerAttackMode : public velkor::Component {
   public:
    struct ModeInfo {
        int shootValue;   // "Shoot" while this mode's shot is under way
        float drawDelay;  // seconds from the release to the arrows leaving
        velkor::Joystick* (*stick)();
        velkor::Event<float, float>* attackEvent;
        velkor::Ref<AimLine> Player::*aimLine;
        int Bow::*manaCost;
        float Bow::*range;
        void (Bow::*shoot)();
    };

    template <typename C>
    static void Reflect(velkor::TypeBuilder<C>& t) {
        t.Field("player", &PlayerAttackMode::player)
            .Field("aimDirection", &PlayerAttackMode::aimDirection)
            .Field("isAimingModeInitialized", &PlayerAttackMode::isAimingModeInitialized)
            .Field("h", &PlayerAttackMode::h)
            .Field("v", &PlayerAttackMode::v)
            .Method("Attack", &PlayerAttackMode::Attack)
            .Method("Aim", &PlayerAttackMode::Aim);
    }

    velkor::Ref<Player> player;            // the Player on the same object, found at creation
    velkor::Vector3 aimDirection;          // last aimed direction, (h, 0, v) normalised
    bool isAimingModeInitialized = false;  // the stick left the centre since the last release
    float h = 0.0f;                        // stick values of the last physics step
    float v = 0.0f;

    // The stick's release with its values at that moment.
    void Attack(float h, float v);
    // One physics step of aiming with the stick at (h, v).
    void Aim(float h, float v);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

   protected:
    explicit PlayerAttackMode(const ModeInfo& mode) : mode_(mode) {}

   private:
    velkor::Routine ShotRoutine();
    void StartShot();
    void PayShot();
    // The bow's shot of this mode, unless the hero died during the draw.
    void LooseArrows();
    [[nodiscard]] int Shoot() const;
    [[nodiscard]] AimLine* Line() const;
    [[nodiscard]] Bow* BowOfPlayer() const;

    const ModeInfo& mode_;
};

}  // namespace VelkorProject
