/*
 * Counts enables in a static counter, shared by every instance and kept across scene loads, and
 * shows the panel when it reaches kPromptEvery. The two buttons store the answer that later
 * prompts check.
 */
#include "game/ui/RatePopup.h"

#include "game/common/ISoundManager.h"
#include "game/progression/SavedKeys.h"
#include "game/ui/StorePage.h"
#include "platform/core/GameObject.h"

using namespace velkor;
namespace Keys = VelkorProject::SavedKeys;

void RatePopup::Reflect(TypeBuilder<RatePopup>& t) {
    t.Static("gameOverCount", &RatePopup::gameOverCount)
        .Field("ratePanel", &RatePopup::ratePanel)
        .Method("Rate", &RatePopup::Rate)
        .Method("Later", &RatePopup::Later);
}

void RatePopup::OnEnable() {
    ++gameOverCount;
    // If Rated is not "false" at this point, the count is not reset and runs on past the limit.
    if (gameOverCount == kPromptEvery && Keys::Rated.GetString() == "false") {
        gameOverCount = 0;
        if (ratePanel) ratePanel->SetActive(true);
    }
}

void RatePopup::Rate() {
    if (VelkorProject::ISoundManager::instance)
        VelkorProject::ISoundManager::instance->PlayButtonClickSound();
    // Stored before the store page opens, so the answer does not depend on what happens there.
    Keys::Rated.SetString("true");
    if (ratePanel) ratePanel->SetActive(false);
    VelkorProject::StorePage::Open();
}

void RatePopup::Later() {
    if (VelkorProject::ISoundManager::instance)
        VelkorProject::ISoundManager::instance->PlayButtonClickSound();
    Keys::Rated.SetString("false");
    if (ratePanel) ratePanel->SetActive(false);
}
