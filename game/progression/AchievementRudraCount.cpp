/*
 * Shows the saved Rudra balance as text and publishes itself through the static instance pointer,
 * so that other code can reach the counter without a reference to it. The text is redrawn on every
 * enable and on each call of UpdateRudra.
 */
#include "game/progression/AchievementRudraCount.h"

#include <string>

#include "game/progression/SavedKeys.h"

namespace VelkorProject {

using namespace velkor;

void AchievementRudraCount::Reflect(TypeBuilder<AchievementRudraCount>& t) {
    t.Static("instance", &AchievementRudraCount::instance, false)
        .Field("icon", &AchievementRudraCount::icon)
        .Field("rudraText", &AchievementRudraCount::rudraText)
        .Method("UpdateRudra", &AchievementRudraCount::UpdateRudra);
}

void AchievementRudraCount::Awake() {
    instance = this;
}

void AchievementRudraCount::OnEnable() {
    // Claimed again because another counter may have taken the pointer since Awake.
    instance = this;
    UpdateRudra();
}

void AchievementRudraCount::OnDestroy() {
    // Clears the pointer only while it is still its own; a counter that claimed it later stays
    // reachable.
    if (instance == this) instance = nullptr;
}

void AchievementRudraCount::UpdateRudra() {
    if (rudraText) rudraText->set_text(std::to_string(SavedKeys::RudraCount.GetInt()));
}

}  // namespace VelkorProject
