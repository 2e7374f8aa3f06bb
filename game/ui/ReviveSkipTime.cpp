/*
 * Drains an image frame by frame in a coroutine started on enable; the fill amount is itself the
 * timer.
 */
#include "game/ui/ReviveSkipTime.h"

#include "game/run/GameManager.h"
#include "platform/core/Time.h"

namespace VelkorProject {

using namespace velkor;

void ReviveSkipTime::Reflect(TypeBuilder<ReviveSkipTime>& t) {
    t.Field("fillImage", &ReviveSkipTime::fillImage).Field("finishTime", &ReviveSkipTime::finishTime);
}

void ReviveSkipTime::OnEnable() {
    StartCoroutine(Countdown());
}

void ReviveSkipTime::OnDisable() {
    StopAllCoroutines();
}

Routine ReviveSkipTime::Countdown() {
    if (!fillImage) co_return;
    fillImage->set_fillAmount(1.0f);
    for (;;) {
        co_await NextFrame();
        if (!fillImage) co_return;
        // With finishTime 5, a frame of 0.02 seconds takes 0.004 off the fill.
        fillImage->set_fillAmount(fillImage->fillAmount() - Time::deltaTime / finishTime);
        // The negated test also ends the loop if the fill is not a number.
        if (!(fillImage->fillAmount() > 0.0f)) break;
    }
    if (GameManager::instance) GameManager::instance->ScoreScreen();
}

}  // namespace VelkorProject
