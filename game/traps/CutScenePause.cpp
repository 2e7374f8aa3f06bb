/*
 * Stops game time and lets it run again through the global time scale.
 */
#include "game/traps/CutScenePause.h"

#include "game/ui/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace VelkorProject::CutScenePause {

using velkor::Time;

void Hold() {
    Time::timeScale = 0.0f;
}

void Release() {
    const UIManager* ui = UIManager::instance;
    // An open pause menu keeps time stopped, so ending a cut scene cannot restart the game beneath
    // it.
    if (ui && ui->pauseCanvas && ui->pauseCanvas->activeInHierarchy()) return;
    Time::timeScale = 1.0f;
}

}  // namespace VelkorProject::CutScenePause
