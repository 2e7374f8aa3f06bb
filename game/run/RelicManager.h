#pragma once
// Scatters relics over the free relic spots (the manager's active children) at the start of a run
// and counts the ones the hero picks up.

#include <vector>

#include "game/common/SingleInstance.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Text.h"

namespace VelkorProject {

class RelicManager : public velkor::Component, public SingleInstance<RelicManager> {
   public:
    static void Reflect(velkor::TypeBuilder<RelicManager>& t);

    using SingleInstance<RelicManager>::instance;

    int minRelicCount = 2;
    int maxRelicCount = 3;
    int relicOnMap = 0;
    int relicCollected = 0;
    velkor::Ref<velkor::GameObject> relicPrefab;
    velkor::Ref<velkor::Text> relicCountText;
    std::vector<velkor::Ref<velkor::Transform>> spawnTransforms;

    void SpawnRelics();
    void CollectRelic();
    void UpdateCountText();
    void SuffleSpawnPoints();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace VelkorProject
