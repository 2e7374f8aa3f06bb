/*
 * Joins the save store, where each bow's rows are found by a key built from its ID, to the level
 * arithmetic in LevelTrack. Reads can name a bow, but upgrades and bonuses work on the selected
 * one, so a bow must be selected before its level is raised.
 */
#include "game/progression/BowDataController.h"

#include "game/progression/LevelTrack.h"
#include "game/progression/SavedKeys.h"

namespace VelkorProject {

namespace {

int ResolveBow(int BowID) {
    return BowID == -1 ? BowDataController::SelectedBowID() : BowID;
}

void Increase(const SavedKey& track, int increaseAmount, int maxLevel) {
    const std::string key = track.Key(BowDataController::SelectedBowID());
    // An empty result means the stored level is already above the top; it is then left as it is,
    // not cut down.
    if (const auto level = LevelTrack::Increased(track.GetInt(key), increaseAmount, maxLevel)) {
        track.SetInt(key, *level);
    }
}

}  // namespace

int BowDataController::SelectedBowID() {
    return SavedKeys::BowID.GetInt();
}

void BowDataController::set_SelectedBowID(int value) {
    SavedKeys::BowID.SetInt(value);
}

bool BowDataController::IsBought(int ID, int cost) {
    if (ID == 0 || cost == 0) {
        return true;
    }
    return SavedKeys::BowBought.GetString(SavedKeys::BowBought.Key(ID)) != "f";
}

void BowDataController::Buy(int BowID) {
    SavedKeys::BowBought.SetString(SavedKeys::BowBought.Key(BowID), "t");
}

int BowDataController::Get_BP_Level(int BowID) {
    return SavedKeys::BowPowerLevel.GetInt(SavedKeys::BowPowerLevel.Key(ResolveBow(BowID)));
}

int BowDataController::Get_BAS_Level(int BowID) {
    return SavedKeys::BowAttackSpeedLevel.GetInt(SavedKeys::BowAttackSpeedLevel.Key(ResolveBow(BowID)));
}

void BowDataController::Increase_BP_Level(int increaseAmount) {
    Increase(SavedKeys::BowPowerLevel, increaseAmount, Max_BP_Level);
}

void BowDataController::Increase_BAS_Level(int increaseAmount) {
    Increase(SavedKeys::BowAttackSpeedLevel, increaseAmount, Max_BAS_Level);
}

float BowDataController::GetBowPower() {
    // The level comes from the equipped bow through -1. With the values in the header, level 3
    // gives 0 + 3 * 5 = 15.
    return LevelTrack::Bonus(originalBowPower, maxBowPower, Max_BP_Level, Get_BP_Level(-1));
}

float BowDataController::GetBowAttackSpeed() {
    return LevelTrack::Bonus(originalBowAttackSpeed, maxBowAttackSpeed, Max_BAS_Level, Get_BAS_Level(-1));
}

}  // namespace VelkorProject
