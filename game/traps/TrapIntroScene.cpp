/*
 * Shows the trap banner and turns its key-frame events into effects on the game. ShowIntroScene
 * only sets the text, starts the animation and plays the sting; stopping time, restarting it and
 * switching the traps then hang on the clip's events, not on a timer here.
 */
#include "game/traps/TrapIntroScene.h"

#include "game/common/ISoundManager.h"
#include "game/traps/CutScenePause.h"
#include "game/traps/TrapsManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/ui/Text.h"

namespace VelkorProject {

using namespace velkor;

void TrapIntroScene::Reflect(TypeBuilder<TrapIntroScene>& t) {
    t.Static("instance", &TrapIntroScene::instance, false)
        .Field("animator", &TrapIntroScene::animator)
        .Field("text", &TrapIntroScene::text)
        .Field("stingSound", &TrapIntroScene::stingSound)
        .Method("ShowIntroScene", &TrapIntroScene::ShowIntroScene)
        .Method("PauseScene", &TrapIntroScene::PauseScene)
        .Method("UnPauseScene", &TrapIntroScene::UnPauseScene);
}

void TrapIntroScene::Awake() {
    ClaimInstance();
}

void TrapIntroScene::OnDestroy() {
    ReleaseInstance();
}

void TrapIntroScene::ShowIntroScene(const std::string& txt) {
    if (text) text->set_text(txt);
    if (animator) {
        animator->set_enabled(true);
        animator->Play(kBannerState, 0, 0.0f);
    }
    if (stingSound && ISoundManager::instance) ISoundManager::instance->PlayOnce(stingSound);
}

void TrapIntroScene::PauseScene() {
    CutScenePause::Hold();
}

void TrapIntroScene::UnPauseScene() {
    CutScenePause::Release();
    // The switch does not depend on the release taking effect: if the pause screen keeps the game
    // stopped, the live traps are already in place when it resumes.
    if (TrapsManager::instance) TrapsManager::instance->ActivateTraps();
}

}  // namespace VelkorProject
