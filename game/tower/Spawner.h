#pragma once
// Sends a tower level's spawn list: after startWait, entry 0, then each next entry once the previous
// one's delay has passed, starting again at the first after the last for as long as the level runs.
// Every frame it picks the target enemy (the nearest one farther than 5 from the tower, unfrozen ones
// first) and turns its own object so that its local right axis points along that enemy's lane; the
// objects under it (the archer's place, the camera) turn with it. An entry marked newEnemy puts a
// button announcing its kind into "new enemy buttons" (the newest replaces any earlier one); the
// button opens the information popup, which stops the game until its close button calls
// closeNewEnemyPopup.

#include <vector>

#include "game/tower/SpawnEntry.h"
#include "platform/core/Reflection.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace velkor {
class Animator;
}

class Spawner : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<Spawner>& t);

    std::vector<spawnpoint> spawnpoints;
    std::vector<enemy> enemies;
    velkor::Vector3 towerPosition;
    float startWait = 2.0f;
    bool showRangeWarning = true;
    velkor::Ref<velkor::GameObject> newEnemyButton;       // carries NewEnemyPopup, child "Character image"
    velkor::Ref<velkor::Animator> newEnemyPopupAnimator;  // the popup panel's, bool "visible"
    velkor::Ref<velkor::GameObject> targetEnemy;
    velkor::Quaternion targetRotation = velkor::Quaternion::identity();

    void Spawn(int i);
    void GetTargetEnemy();
    void AssignTargetRotation();
    void updateRangeWarning(int targetWarning);
    void NewEnemy(int i);
    void closeNewEnemyPopup();
    // Whether the new-enemy popup is up (coming in or open): the game stays stopped under it.
    [[nodiscard]] bool newEnemyPopupOpen() const;

    // Every entry has been spawned at least once.
    [[nodiscard]] bool everyEntrySent() const { return sentCount_ >= static_cast<int>(enemies.size()); }
    [[nodiscard]] int sentCount() const { return sentCount_; }
    // How far the target enemy is from towerPosition; -1 without one.
    [[nodiscard]] float targetDistance() const;

    void Start() override;
    void Update() override;

   private:
    velkor::Routine SpawnRoutine();
    int sentCount_ = 0;  // spawns made, counted up to the list's length
};
