/*
 * Reads five upgrade levels from the bow and ability data controllers and raises them by
 * differences rather than by writing levels, keeping no state of its own.
 */
#include "game/progression/UpgradeLevels.h"

#include <algorithm>

#include "game/progression/AbilityDataController.h"
#include "game/progression/BowDataController.h"

namespace VelkorProject {

void UpgradeLevels::RaiseAll(int level) {
    // A request of 9 becomes 6 and one of 0 becomes 1. The calls below pass differences, so with
    // level 4 a track at 2 is given +2.
    level = std::clamp(level, 1, kTop);
    // The increases keep a level between where it is and the top, so a track above `level` stays.
    BowDataController::Increase_BP_Level(level - BowDataController::Get_BP_Level(-1));
    BowDataController::Increase_BAS_Level(level - BowDataController::Get_BAS_Level(-1));
    AbilityDataController::Increase_SB_Level(level - AbilityDataController::Get_SB_Level());
    AbilityDataController::Increase_TS_Level(level - AbilityDataController::Get_TS_Level());
    AbilityDataController::Increase_PS_Level(level - AbilityDataController::Get_PS_Level());
}

int UpgradeLevels::Lowest() {
    return std::min({BowDataController::Get_BP_Level(-1), BowDataController::Get_BAS_Level(-1),
                     AbilityDataController::Get_SB_Level(), AbilityDataController::Get_TS_Level(),
                     AbilityDataController::Get_PS_Level()});
}

}  // namespace VelkorProject
