#pragma once
// The button that announces a new kind of tower enemy (filled in by Spawner::NewEnemy). Pressing it
// opens the popup panel with the enemy's picture, name, description and figures; a second later the
// game stops (time scale 0) and the button goes. The popup's close button resumes the game
// (Spawner::closeNewEnemyPopup).

#include <string>

#include "platform/core/Reflection.h"

namespace velkor {
class Animator;
}

class Enemy;

class NewEnemyPopup : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<NewEnemyPopup>& t);

    std::string bigImage;  // a sprite under assets/ui
    std::string enemyName;
    std::string description;
    velkor::Ref<Enemy> enemy;  // the template's, for the figures
    velkor::Ref<velkor::Animator> popupAnimator;

    void openPopup();
    // "- Lives: 3\n\n- Run Speed: 3.2\n\n..." from the template's Enemy.
    [[nodiscard]] std::string statsText() const;

   private:
    velkor::Routine OpenRoutine();
    bool opening_ = false;
};
