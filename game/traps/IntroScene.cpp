/*
 * Plays the map's intro on an animator and lets the clip's key frames stop and restart game time
 * through CutScenePause. No flag records that the card is under way: HideIntroScene reads that
 * from the animator's current state.
 */
#include "game/traps/IntroScene.h"

#include "game/common/ISoundManager.h"
#include "game/traps/CutScenePause.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"

namespace VelkorProject {

using namespace velkor;

void IntroScene::Reflect(TypeBuilder<IntroScene>& t) {
    t.Static("instance", &IntroScene::instance, false)
        .Field("animator", &IntroScene::animator)
        .Field("introSound", &IntroScene::introSound)
        .Method("ShowIntroScene", &IntroScene::ShowIntroScene)
        .Method("HideIntroScene", &IntroScene::HideIntroScene)
        .Method("PauseScene", &IntroScene::PauseScene)
        .Method("UnPauseScene", &IntroScene::UnPauseScene);
}

void IntroScene::Awake() {
    ClaimInstance();
}

void IntroScene::OnDestroy() {
    ReleaseInstance();
}

void IntroScene::ShowIntroScene() {
    if (animator) {
        animator->set_enabled(true);
        animator->Play(kIntroState, 0, 0.0f);
    }
    if (introSound && ISoundManager::instance) ISoundManager::instance->PlayOnce(introSound);
}

void IntroScene::HideIntroScene() {
    if (!animator || !animator->enabled()) return;
    // In any other state the time scale is left alone, because whatever holds the game then is not
    // this card.
    if (!animator->GetCurrentAnimatorStateInfo(0).IsName(kIntroState)) return;
    // Jumping to the hidden state skips the rest of the clip, and with it the UnPauseScene event,
    // so the release has to be made here.
    animator->Play(kHiddenState, 0, 0.0f);
    CutScenePause::Release();
}

void IntroScene::PauseScene() {
    CutScenePause::Hold();
}

void IntroScene::UnPauseScene() {
    CutScenePause::Release();
}

}  // namespace VelkorProject
