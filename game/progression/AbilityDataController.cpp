/*
 * Keeps the three ability levels in the save store and turns them into bonuses. The getters,
 * increases and bonus functions hold no copy of a level, so a raise shows in the next bonus that
 * is read.
 */
#include "game/progression/AbilityDataController.h"

#include "game/progression/LevelTrack.h"
#include "game/progression/SavedKeys.h"

namespace VelkorProject {

namespace {

// Increased returns an empty result when there is nothing to store, and the key then stays
// unwritten.
void Increase(const SavedKey& track, int increaseAmount, int maxLevel) {
    if (const auto level = LevelTrack::Increased(track.GetInt(), increaseAmount, maxLevel)) {
        track.SetInt(*level);
    }
}

}  // namespace

int AbilityDataController::Get_SB_Level() {
    return SavedKeys::SpeedBoostLevel.GetInt();
}
int AbilityDataController::Get_TS_Level() {
    return SavedKeys::TripleShotLevel.GetInt();
}
int AbilityDataController::Get_PS_Level() {
    return SavedKeys::PowerShotLevel.GetInt();
}

void AbilityDataController::Increase_SB_Level(int increaseAmount) {
    Increase(SavedKeys::SpeedBoostLevel, increaseAmount, Max_SB_Level);
}

void AbilityDataController::Increase_TS_Level(int increaseAmount) {
    Increase(SavedKeys::TripleShotLevel, increaseAmount, Max_TS_Level);
}

void AbilityDataController::Increase_PS_Level(int increaseAmount) {
    Increase(SavedKeys::PowerShotLevel, increaseAmount, Max_PS_Level);
}

// With the default range of 0 to 1.2 over six levels, level 1 already gives 0.2 and level 6 the
// full 1.2.
float AbilityDataController::GetSpeedBoostSpeed() {
    return LevelTrack::Bonus(originalSpeedBoostSpeed, maxSpeedBoostSpeed, Max_SB_Level, Get_SB_Level());
}

// With the defaults each level is worth 30 / 6 = 5 damage, so level 3 gives 15.
float AbilityDataController::GetTripleShotDamage() {
    return LevelTrack::Bonus(originalTripleShotDamage, maxTripleShotDamage, Max_TS_Level, Get_TS_Level());
}

float AbilityDataController::GetPowerShotDamage() {
    return LevelTrack::Bonus(originalPowerShotDamage, maxPowerShotDamage, Max_PS_Level, Get_PS_Level());
}

}  // namespace VelkorProject
