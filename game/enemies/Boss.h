#pragma once
// The boss: a large enemy whose animator does the thinking. Its own per-frame step chases the hero,
// punches with short-range arrows every attackDelay seconds and, after superAttackThresold punches
// that actually left, asks the animator for a super attack ("superattack" true). Which super attack
// plays is the int "SuperAttack" the boss writes with it: 0 hammer, 1 missile volley, 2 bull run, in
// that cycle. The states of the animator (docs/boss.md) decide everything else: when the boss can be
// hurt ("CanBeDamaged"), when a super attack ends (its state's exit clears "superattack") and when
// it is angry ("Angry", below half health: the boss writes its health share to the float "Health").
//
// While angry the whole game runs at half speed and the boss's own animation at double speed, so
// the boss keeps its pace while everything else slows. The boss owns that slow-down only: it puts
// the time scale back to 1 when the anger ends or the boss goes, and it never touches a time scale
// of 0 (a pause, the revive screen, a cut-scene), so it can never lift a pause.
//
// It keeps Enemy's creation, first-active step, TakeHit and death (so its death counts a boss kill).
// Unlike Enemy it ignores GameManager's bossEntry and does not wait for its path.

#include "game/enemies/Enemy.h"

namespace velkor {
class ParticleSystem;
class Transform;
}  // namespace velkor

namespace VelkorProject {

class Arrow;

class Boss : public Enemy {
   public:
    static void Reflect(velkor::TypeBuilder<Boss>& t);

    // The number of super attacks the "SuperAttack" cycle goes through.
    static constexpr int kSuperAttackKinds = 3;

    bool alwaysDamagable = false;  // true: the animator does not decide canBeDamaged
    velkor::Ref<Arrow> punchArrow;
    float punchArrowRange = 3.0f;
    velkor::Ref<velkor::GameObject> angryArrow;  // shown while angry
    int damage = 20;                             // of each punch
    int superAttackThresold = 3;                 // punches before a super attack
    velkor::Ref<velkor::Transform> arrowSpawnPoint;
    float _t = 0.0f;                                        // seconds since the last attack decision
    int attackCount = 0;                                    // punches since the last super attack
    velkor::Ref<velkor::ParticleSystem> shockWaveParticle;  // shown at the landing
    velkor::Ref<velkor::GameObject> runningTrail;           // shown while a super attack stands
    int nextSuperAttack = 0;  // the "SuperAttack" the next super attack asks for

    // Key frames (through EnemyAnimationEvents): the punch leaves; the boss lands.
    void Attack();
    void Land();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

   private:
    void SetAngry(bool angry);

    bool slowed_ = false;  // this boss set the half-speed time scale now in force
};

}  // namespace VelkorProject
