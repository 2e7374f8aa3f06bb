/*
 * Each getter and setter here is one read or write of a single row in SavedKeys, with no cached
 * copy, so a value written by one caller is what the next caller reads. The plain setters replace
 * the stored number; a caller that adds to a total has to read it first and pass the sum. The
 * best-run setters go through StoreIfGreater instead, so a caller may pass the current run's count
 * at any time without comparing it first.
 */
#include "game/progression/AchievementData.h"

#include "game/progression/SavedKeys.h"

namespace VelkorProject {

namespace {

// The test is strict, so an equal value causes no write. With 12 stored, a run of 9 leaves 12 and
// a run of 15 replaces it.
void StoreIfGreater(const SavedKey& row, int value) {
    if (value > row.GetInt()) {
        row.SetInt(value);
    }
}

}  // namespace

int AchievementData::KillCount() {
    return SavedKeys::AchievementKillCount.GetInt();
}
void AchievementData::set_KillCount(int value) {
    SavedKeys::AchievementKillCount.SetInt(value);
}

int AchievementData::HighestKillCount() {
    return SavedKeys::AchievementHighestKillCount.GetInt();
}
void AchievementData::set_HighestKillCount(int value) {
    StoreIfGreater(SavedKeys::AchievementHighestKillCount, value);
}

int AchievementData::BossKillCount() {
    return SavedKeys::AchievementBossKillCount.GetInt();
}
void AchievementData::set_BossKillCount(int value) {
    SavedKeys::AchievementBossKillCount.SetInt(value);
}

int AchievementData::HighestBossKillCount() {
    return SavedKeys::AchievementHighestBossKillCount.GetInt();
}
void AchievementData::set_HighestBossKillCount(int value) {
    StoreIfGreater(SavedKeys::AchievementHighestBossKillCount, value);
}

int AchievementData::RuneCount() {
    return SavedKeys::AchievementRuneCount.GetInt();
}
void AchievementData::set_RuneCount(int value) {
    SavedKeys::AchievementRuneCount.SetInt(value);
}

int AchievementData::HighestRuneCount() {
    return SavedKeys::AchievementHighestRuneCount.GetInt();
}
void AchievementData::set_HighestRuneCount(int value) {
    StoreIfGreater(SavedKeys::AchievementHighestRuneCount, value);
}

int AchievementData::CompleteCount() {
    return SavedKeys::AchievementCompleteCount.GetInt();
}
void AchievementData::set_CompleteCount(int value) {
    SavedKeys::AchievementCompleteCount.SetInt(value);
}

int AchievementData::PlayTime() {
    return SavedKeys::AchievementPlayTime.GetInt();
}
void AchievementData::set_PlayTime(int value) {
    SavedKeys::AchievementPlayTime.SetInt(value);
}

bool AchievementData::GarudaKill() {
    return SavedKeys::AchievementGarudaKill.GetInt() != 0;
}
void AchievementData::set_GarudaKill(bool value) {
    SavedKeys::AchievementGarudaKill.SetInt(value ? 1 : 0);
}

}  // namespace VelkorProject
