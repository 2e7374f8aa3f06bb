#pragma once
// Base of every opponent of the main mode (the boss and the training target derive from it).
//
// It chases the hero with its NavMeshAgent, fires the animator's "attack" trigger at most every
// attackDelay seconds once the path left is within the agent's stopping distance, and takes hits
// through IDamageable. Its floating health bar (hUD) sits on a small canvas that is detached at the
// first-active step and removed together with the enemy.
//
// Lifecycle: alive (isDead false) -> dead. The death sequence runs exactly once, at the hit that
// brings health to 0: the kill is reported to the run controller, drops are rolled, a replacement
// is asked for and the object is destroyed at the end of the frame. Hits after that change nothing.
//
// Subclasses overriding OnDestroy call Enemy::OnDestroy so the detached bar goes with them.
//
// Line of fire: an enemy whose attack needs a free line to the hero (archers, mages) answers
// HasLineOfFire. When it is within its stopping distance but that line is blocked, it neither halts
// nor attacks: it walks on along its path (its agent's stopping distance is held at 0 meanwhile) and
// halts, turns and attacks in the first frame the line is clear. The agent's own stopping distance
// is put back then, or as soon as the path left is longer than it again.

#include <functional>
#include <string>

#include "game/common/Opponent.h"
#include "platform/core/Reflection.h"

namespace velkor {
class Animator;
class NavMeshAgent;
class Rigidbody;
}  // namespace velkor

namespace VelkorProject {

class EnemyAnimationEvents;
class HUD;
class HeroBase;

class Enemy : public Opponent {
   public:
    static void Reflect(velkor::TypeBuilder<Enemy>& t);

    velkor::Ref<HeroBase> player;              // the hero, set at the first-active step
    velkor::Ref<velkor::NavMeshAgent> agent;   // own, found at creation
    velkor::Ref<velkor::Rigidbody> rigidbody;  // own, found at creation; takes the knock-back
    velkor::Ref<velkor::Animator> animator;    // on this object or the first descendant with one
    velkor::Ref<EnemyAnimationEvents> enemyAnimationEvents;  // beside the animator
    bool isDead = false;
    bool canBeDamaged = true;  // false: hits change nothing at all
    float attackDelay = 2.0f;  // least seconds between two "attack" triggers
    int maxHealth = 100;
    int health = 100;  // within 0..maxHealth; set to maxHealth at creation
    velkor::Ref<HUD> hUD;
    velkor::Ref<velkor::GameObject> huDCanvas;  // the parent of hUD's object, found at creation
    float t = 0.0f;                             // seconds since the last "attack" trigger

    // Straight-line 3-D distance between this enemy and the hero; with no hero in the scene, the
    // largest float, so such an enemy is never the nearest.
    [[nodiscard]] float DistanceFromPlayer() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // Ignored while dead or while canBeDamaged is false. Otherwise health -= damage (clamped to
    // 0..maxHealth, so a negative damage heals), the bar is refreshed, hitDirection is applied as an
    // impulse, and at 0 health the enemy dies. hitPoint and attacker are not used.
    void TakeHit(int damage, velkor::Vector3 hitPoint, velkor::Vector3 hitDirection,
                 std::string attacker) override;

   protected:
    // The hero's transform: `player`, else HeroBase::instance, else the object tagged "Player".
    [[nodiscard]] velkor::Transform* Hero() const;
    // True when the hero is absent or dead (enemies then stand still).
    [[nodiscard]] bool HeroGone() const;
    // Shows health / maxHealth on the bar, when there is one.
    void RefreshBar();
    // The death sequence; called once, by TakeHit.
    void Die();
    // Whether an attack from where the enemy stands, turned to the hero as it will be when it
    // attacks, can reach him. The base (blows that need no free line) always answers true.
    [[nodiscard]] virtual bool HasLineOfFire() const;

    // Adds `attack` to the _AttackEvent of enemyAnimationEvents (variants call it when enabled) and
    // removes it again (when disabled).
    void SubscribeAttack(std::function<void()> attack);
    void UnsubscribeAttack();

   private:
    // Walks on past the stopping distance (on) or halts there again (off); see the class comment.
    void WalkOn(bool on);

    velkor::Ref<EnemyAnimationEvents> subscribed_;  // where SubscribeAttack added this enemy
    bool walkingOn_ = false;                        // in reach but with no line of fire
    float heldStoppingDistance_ = 0.0f;             // the agent's own stopping distance while walkingOn_
};

}  // namespace VelkorProject
