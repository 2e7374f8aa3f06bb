/*
 * Shows the saved Relic balance in a text whenever the object is enabled or UpdateRelic is called,
 * holding no copy of the number.
 */
#include "game/rewards/ShopRelicCount.h"

#include "game/progression/SavedKeys.h"

namespace VelkorProject {

using namespace velkor;

void ShopRelicCount::Reflect(TypeBuilder<ShopRelicCount>& t) {
    t.Static("instance", &ShopRelicCount::instance, false)
        .Field("relicText", &ShopRelicCount::relicText)
        .Method("UpdateRelic", &ShopRelicCount::UpdateRelic);
}

void ShopRelicCount::OnEnable() {
    instance = this;
    UpdateRelic();
}

void ShopRelicCount::OnDestroy() {
    // A counter enabled later may hold the slot by now.
    if (instance == this) instance = nullptr;
}

void ShopRelicCount::UpdateRelic() {
    if (relicText) relicText->set_text(std::to_string(SavedKeys::RelicCount.GetInt()));
}

}  // namespace VelkorProject
