#pragma once
// The contents of one chest, rolled when the chest scene starts: always Rudra and one of the three
// items, sometimes Relics and sometimes another chest. Every reward is credited to the saved store
// (and the counters of the scenes underneath refreshed) before the reveal is switched on, so
// leaving the reveal early loses nothing.

#include <string>
#include <vector>

#include "game/rewards/ChestsReward.h"
#include "platform/core/Reflection.h"

namespace VelkorProject {

class ChestManager : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<ChestManager>& t);

    std::string rudra_Name = "Rudra";
    std::string rudra_Icon;
    int rudra_MinValue = 100;
    int rudra_MaxValue = 1000;  // excluded, as for every range here

    int item_MinValue = 1;
    int item_MaxValue = 10;
    std::string health_Name = "Health Potion";
    std::string health_Icon;
    std::string shield_Name = "Shield";
    std::string shield_Icon;
    std::string brahmastra_Name = "Brahmastra";
    std::string brahmastra_Icon;

    std::string relic_Name = "Relic";
    std::string relic_Icon;
    int relic_Probability = 10;  // percent
    int relic_MinValue = 5;
    int relic_MaxValue = 10;

    std::string chest_Name = "Chest";
    std::string chest_Icon;
    int chest_Probability = 5;  // percent

    // The rolled rewards in roll order.
    std::vector<ChestsReward> rewardsList;
    // The reveal, inactive until the roll is done.
    velkor::Ref<velkor::GameObject> rewardDisplayManager;

    // A quantity in [min, max) that favours small values: a candidate a is accepted with probability
    // 1 / (a - min + 1). An empty range gives min.
    [[nodiscard]] static int GetQuantity(int min, int max);

    void Start() override;

   private:
    void RollRewards();
};

}  // namespace VelkorProject
