/*
 * Turns two animator states into the cover's alpha. FadeON and FadeOFF start a state and return at
 * once; LateUpdate then reads the playing state back each frame.
 */
#include "game/loading/FadeManager.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/ui/CanvasGroup.h"

using namespace velkor;

void FadeManager::Reflect(TypeBuilder<FadeManager>& t) {
    t.Static("instance", &FadeManager::instance, false)
        .Field("animator", &FadeManager::animator)
        .Field("cover", &FadeManager::cover)
        .Method("FadeON", &FadeManager::FadeON)
        .Method("FadeOFF", &FadeManager::FadeOFF);
}

void FadeManager::Awake() {
    instance = this;
    animator = gameObject()->GetComponent<Animator>();
}

void FadeManager::OnDestroy() {
    // Another fade may have claimed the pointer since, and then it must stay.
    if (instance == this) instance = nullptr;
}

void FadeManager::FadeON() {
    if (animator) animator->Play(kFadeOn);
}

void FadeManager::FadeOFF() {
    if (animator) animator->Play(kFadeOff);
}

void FadeManager::LateUpdate() {
    if (!animator || !cover) return;
    const anim::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
    // A normalizedTime of 1.3 counts as 1, so a finished fade holds its end value.
    const float progress = std::clamp(state.normalizedTime, 0.0f, 1.0f);
    if (state.IsName(kFadeOn))
        cover->alpha = progress;
    else if (state.IsName(kFadeOff))
        cover->alpha = 1.0f - progress;
}
