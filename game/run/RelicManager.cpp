/*
 * Places a random number of relics on shuffled spots and keeps two counts of those picked up: one
 * for the run, shown as collected/total, and the saved balance. Awake has to gather the spots
 * before SpawnRelics can use them; CollectRelic then raises both counts and refreshes the label.
 */
#include "game/run/RelicManager.h"

#include "game/progression/SavedKeys.h"
#include "game/run/GameManager.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"

namespace VelkorProject {

using namespace velkor;

void RelicManager::Reflect(TypeBuilder<RelicManager>& t) {
    t.Field("minRelicCount", &RelicManager::minRelicCount)
        .Field("maxRelicCount", &RelicManager::maxRelicCount)
        .Field("relicOnMap", &RelicManager::relicOnMap)
        .Field("relicCollected", &RelicManager::relicCollected)
        .Field("relicPrefab", &RelicManager::relicPrefab)
        .Field("relicCountText", &RelicManager::relicCountText)
        .Static("instance", &RelicManager::instance, false)
        .Method("SpawnRelics", &RelicManager::SpawnRelics)
        .Method("CollectRelic", &RelicManager::CollectRelic)
        .Method("UpdateCountText", &RelicManager::UpdateCountText)
        .Method("SuffleSpawnPoints", &RelicManager::SuffleSpawnPoints);
}

void RelicManager::Awake() {
    ClaimInstance();
    spawnTransforms.clear();
    for (Transform* child : transform()->children())
        if (child->gameObject()->activeSelf()) spawnTransforms.emplace_back(child);
}

void RelicManager::OnDestroy() {
    ReleaseInstance();
}

void RelicManager::SpawnRelics() {
    // The upper end of the integer range is exclusive, hence the + 1: limits of 2 and 3 give 2 or
    // 3 relics.
    relicOnMap = Random::Range(minRelicCount, maxRelicCount + 1);
    relicCollected = 0;
    UpdateCountText();
    // Shuffling first makes the walk below a random pick without repeats.
    SuffleSpawnPoints();
    if (!relicPrefab) return;
    int placed = 0;
    for (const auto& spot : spawnTransforms) {
        if (placed >= relicOnMap) break;
        // An occupied spot is passed over without using up the quota, because only a relic
        // actually created raises placed.
        if (!spot || spot->childCount() > 0) continue;
        Instantiate(relicPrefab.get(), spot.get(), false);
        ++placed;
    }
}

void RelicManager::CollectRelic() {
    relicCollected += 1;
    // Saved at each pickup, so the balance does not depend on how the run ends; SpawnRelics resets
    // only the run's own count.
    SavedKeys::RelicCount.SetInt(SavedKeys::RelicCount.GetInt() + 1);
    UpdateCountText();
}

void RelicManager::UpdateCountText() {
    if (relicCountText)
        relicCountText->set_text(std::to_string(relicCollected) + "/" + std::to_string(relicOnMap));
}

void RelicManager::SuffleSpawnPoints() {
    GameManager::Shuffle(spawnTransforms);
}

}  // namespace VelkorProject
