#pragma once
// An attacker of the tower mode (the tower Enemy, apart from the main mode's VelkorProject::Enemy;
// scenes name it "TowerEnemy"). It walks straight along its spawn point's facing at runSpeed until it
// is within attackingDistance of towerPosition, where it stops and the level is lost. Leg, chest and
// head hits (started by the tower Arrow) and frost cost it lives; a hit needs one life more than its
// damage to be survived. It dies into a ragdoll, or into ice shards when it dies frozen, awarding its
// coins and marking its spawn list entry dead.
//
// Running -> walking after a chest hit; a leg hit stops it for legHitWaitTime; frozen (no move, the
// animation slowing to a halt, lives draining at freezeDamage a second) -> thawing (freeze still set
// for a second while the colours come back) -> normal; dead.

#include <vector>

#include "game/tower/colorRenderer.h"
#include "platform/core/Reflection.h"
#include "platform/math/Vector3.h"

namespace velkor {
class Animator;
class Transform;
}  // namespace velkor

class Manager;
class Spawner;

class Enemy : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<Enemy>& t);

    float runSpeed = 3.0f;
    float walkSpeed = 1.5f;
    float attackingDistance = 6.0f;
    float legHitWaitTime = 1.5f;
    velkor::Ref<velkor::GameObject> ragdoll;
    velkor::Ref<velkor::GameObject> healthBar;
    velkor::Ref<velkor::Transform> healthBarFill;  // its x scale is lives / startLives
    velkor::Vector3 towerPosition;
    int startLives = 3;
    int headDamage = 3;
    int chestDamage = 2;
    int legDamage = 1;
    float freezeDamage = 0.5f;
    velkor::Ref<velkor::GameObject> bloodEffect;
    velkor::Ref<velkor::GameObject> iceFractured;
    int coins = 10;
    velkor::Ref<velkor::Transform> leg;
    velkor::Ref<velkor::GameObject> coinEffect;

    int spawnPoint = 0;
    int spawnerIndex = -1;
    velkor::Ref<velkor::Animator> animator;
    velkor::Ref<velkor::GameObject> newRagdoll;
    bool lastEnemy = false;
    bool freeze = false;
    bool unfreezing = false;
    std::vector<colorRenderer> renderers;
    float unfreezePercentage = 0.0f;
    float currentSpeed = 0.0f;
    float lives = 0.0f;
    bool showingKillCam = false;

    // Routines the arrow that struck starts on itself; their later steps drop with that arrow.
    velkor::Routine legHit();
    velkor::Routine headShot(velkor::GameObject* arrow);
    void hit();
    void die();
    void updateHealthBar();
    void unfreeze();
    velkor::Routine stopFreeze();

    // die() has run: the enemy goes at the end of the frame and counts as dead already.
    [[nodiscard]] bool isDead() const { return dead_; }
    // How far it still is from towerPosition.
    [[nodiscard]] float distanceToTower() const;

    void Start() override;
    void Update() override;

   private:
    [[nodiscard]] Manager* manager() const;
    [[nodiscard]] Spawner* spawner() const;
    [[nodiscard]] bool InState(const char* state) const;
    void MoveArrowsToRagdoll();
    void DropArrows();

    velkor::Ref<Manager> manager_;
    velkor::Ref<Spawner> spawner_;
    bool dead_ = false;
    float healthBarWidth_ = 1.0f;
    float healthBarX_ = 0.0f;
};
