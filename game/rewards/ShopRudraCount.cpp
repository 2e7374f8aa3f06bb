/*
 * Shows the saved Rudra balance in a text whenever the object is enabled or UpdateRudra is called,
 * holding no copy of the number.
 */
#include "game/rewards/ShopRudraCount.h"

#include "game/progression/SavedKeys.h"

namespace VelkorProject {

using namespace velkor;

void ShopRudraCount::Reflect(TypeBuilder<ShopRudraCount>& t) {
    t.Static("instance", &ShopRudraCount::instance, false)
        .Field("rudraText", &ShopRudraCount::rudraText)
        .Method("UpdateRudra", &ShopRudraCount::UpdateRudra);
}

void ShopRudraCount::OnEnable() {
    instance = this;
    UpdateRudra();
}

void ShopRudraCount::OnDestroy() {
    // A counter enabled later may hold the slot by now.
    if (instance == this) instance = nullptr;
}

void ShopRudraCount::UpdateRudra() {
    if (rudraText) rudraText->set_text(std::to_string(SavedKeys::RudraCount.GetInt()));
}

}  // namespace VelkorProject
