/*
 * Rolls the contents of a chest and credits them in the same pass. Start runs RollRewards, which
 * for each reward adds to the saved count, appends an entry to rewardsList and refreshes a live
 * counter if there is one. Only then is the reveal switched on; it reads the finished list and
 * credits nothing itself. Each call of RollRewards credits again, so it must run once per opened
 * chest.
 */
#include "game/rewards/ChestManager.h"

#include "game/collectibles/BrahmastraItem.h"
#include "game/collectibles/HealthItem.h"
#include "game/collectibles/ShieldItem.h"
#include "game/progression/SavedKeys.h"
#include "game/rewards/Chest.h"
#include "game/ui/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"

namespace VelkorProject {

using namespace velkor;

namespace {

// Item supplies a static count and a static instance. The count is raised through the static
// setter, so it grows with or without a live instance; UpdateCount then gets 0 because the
// quantity has already been added.
template <typename Item>
void AddItems(int quantity) {
    Item::set_ItemCount(Item::ItemCount() + quantity);
    if (Item::instance) Item::instance->UpdateCount(0);
}

}  // namespace

void ChestManager::Reflect(TypeBuilder<ChestManager>& t) {
    t.Field("rudra_Name", &ChestManager::rudra_Name)
        .Field("rudra_Icon", &ChestManager::rudra_Icon)
        .Field("rudra_MinValue", &ChestManager::rudra_MinValue)
        .Field("rudra_MaxValue", &ChestManager::rudra_MaxValue)
        .Field("item_MinValue", &ChestManager::item_MinValue)
        .Field("item_MaxValue", &ChestManager::item_MaxValue)
        .Field("health_Name", &ChestManager::health_Name)
        .Field("health_Icon", &ChestManager::health_Icon)
        .Field("shield_Name", &ChestManager::shield_Name)
        .Field("shield_Icon", &ChestManager::shield_Icon)
        .Field("brahmastra_Name", &ChestManager::brahmastra_Name)
        .Field("brahmastra_Icon", &ChestManager::brahmastra_Icon)
        .Field("relic_Name", &ChestManager::relic_Name)
        .Field("relic_Icon", &ChestManager::relic_Icon)
        .Field("relic_Probability", &ChestManager::relic_Probability)
        .Field("relic_MinValue", &ChestManager::relic_MinValue)
        .Field("relic_MaxValue", &ChestManager::relic_MaxValue)
        .Field("chest_Name", &ChestManager::chest_Name)
        .Field("chest_Icon", &ChestManager::chest_Icon)
        .Field("chest_Probability", &ChestManager::chest_Probability)
        .Field("rewardsList", &ChestManager::rewardsList)
        .Field("rewardDisplayManager", &ChestManager::rewardDisplayManager)
        .StaticMethod("GetQuantity", &ChestManager::GetQuantity);
}

int ChestManager::GetQuantity(int min, int max) {
    if (max <= min) return min;
    for (;;) {
        // Rejection sampling: b is drawn from min to a inclusive and must hit a. For 5 to 10 the
        // candidates 5, 6, 7, 8 and 9 pass with chances 1, 1/2, 1/3, 1/4 and 1/5, so 5 comes up
        // about 44% of the time and 9 about 9%. The loop ends because a == min always passes.
        const int a = Random::Range(min, max);
        const int b = Random::Range(min, a + 1);
        if (b == a) return a;
    }
}

void ChestManager::Start() {
    // The roll must come first: the reveal takes the size of rewardsList once, when it starts.
    RollRewards();
    if (rewardDisplayManager) rewardDisplayManager->SetActive(true);
}

void ChestManager::RollRewards() {
    rewardsList.clear();

    const int rudra = GetQuantity(rudra_MinValue, rudra_MaxValue);
    // Rudra is always entry 0, so the list is never empty after a roll and the reveal opens with
    // it.
    rewardsList.push_back({rudra_Name, rudra, rudra_Icon});
    SavedKeys::RudraCount.SetInt(SavedKeys::RudraCount.GetInt() + rudra);
    if (UIManager::instance) UIManager::instance->RefreshRudra();

    const int items = GetQuantity(item_MinValue, item_MaxValue);
    // One draw picks one item kind, in shares of 33, 33 and 34 percent; 0.5, for instance, gives
    // shields.
    const float r = Random::value();
    if (r < 0.33f) {
        AddItems<HealthItem>(items);
        rewardsList.push_back({health_Name, items, health_Icon});
    } else if (r < 0.66f) {
        AddItems<ShieldItem>(items);
        rewardsList.push_back({shield_Name, items, shield_Icon});
    } else {
        AddItems<BrahmastraItem>(items);
        rewardsList.push_back({brahmastra_Name, items, brahmastra_Icon});
    }

    // The draw is 1 to 100, so a probability of 10 passes on ten values of a hundred, 0 never
    // passes and 100 always does.
    if (Random::Range(1, 101) <= relic_Probability) {
        const int relics = GetQuantity(relic_MinValue, relic_MaxValue);
        rewardsList.push_back({relic_Name, relics, relic_Icon});
        SavedKeys::RelicCount.SetInt(SavedKeys::RelicCount.GetInt() + relics);
        if (UIManager::instance) UIManager::instance->RefreshRelic();
    }

    if (Random::Range(1, 101) <= chest_Probability) {
        rewardsList.push_back({chest_Name, 1, chest_Icon});
        if (Chest::instance) {
            // Adds the requiredCoins of that counter, which the scene may have set, and plays its
            // badge animation.
            Chest::instance->UpdateCount(1);
        } else {
            // No home counter is loaded (the chest scene opened on its own): the stars still count.
            SavedKeys::ChestCoin.SetInt(SavedKeys::ChestCoin.GetInt() + Chest::kRequiredCoins);
        }
    }
}

}  // namespace VelkorProject
