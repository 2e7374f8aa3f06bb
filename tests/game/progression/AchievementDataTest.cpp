/*
 * Checks the saved achievement statistics from both ends: through their getters and setters, and
 * through the PlayerPrefs keys beneath them. Two tables pair a key with its getter and setter, so
 * one loop body covers a whole kind of statistic: counters take the value they are given, records
 * only a greater one. The loops don't clear the store between table entries, so a later entry sees
 * what earlier ones left behind.
 */
#include <gtest/gtest.h>

#include <climits>

#include "game/progression/AchievementData.h"
#include "tests/game/progression/ProgressFixture.h"

namespace VelkorProject {
namespace {

using velkor::PlayerPrefs;

// Plain function pointers are enough here, because the accessors are static and need no object.
struct Statistic {
    const char* key;
    int (*get)();
    void (*set)(int);
};

const Statistic kCounters[] = {
    {"AchievementKillCount", &AchievementData::KillCount, &AchievementData::set_KillCount},
    {"AchievementBossKillCount", &AchievementData::BossKillCount, &AchievementData::set_BossKillCount},
    {"AchievementRuneCount", &AchievementData::RuneCount, &AchievementData::set_RuneCount},
    {"AchievementCompleteCount", &AchievementData::CompleteCount, &AchievementData::set_CompleteCount},
    {"AchievementPlayTime", &AchievementData::PlayTime, &AchievementData::set_PlayTime},
};

const Statistic kRecords[] = {
    {"AchievementHighestKillCount", &AchievementData::HighestKillCount,
     &AchievementData::set_HighestKillCount},
    {"AchievementHighestBossKillCount", &AchievementData::HighestBossKillCount,
     &AchievementData::set_HighestBossKillCount},
    {"AchievementHighestRuneCount", &AchievementData::HighestRuneCount,
     &AchievementData::set_HighestRuneCount},
};

class AchievementDataTest : public testing::ProgressFixture {};

TEST_F(AchievementDataTest, CountersStoreWhateverTheyAreGiven) {
    for (const Statistic& s : kCounters) {
        SCOPED_TRACE(s.key);
        EXPECT_EQ(s.get(), 0);
        s.set(7);
        EXPECT_EQ(s.get(), 7);
        // Reading with a default of -1 tells a missing key from a stored value.
        EXPECT_EQ(PlayerPrefs::GetInt(s.key, -1), 7);
        s.set(3);
        EXPECT_EQ(PlayerPrefs::GetInt(s.key, -1), 3);
        // Each counter has its own key.
        for (const Statistic& other : kCounters) {
            if (&other != &s) {
                // Both pointers lie in kCounters, so address order is loop order. Entries before s
                // have finished and hold 3, while those after it are still absent and give -1.
                // With the third entry under test, the first two read 3 and the last two -1.
                EXPECT_EQ(PlayerPrefs::GetInt(other.key, -1), &other < &s ? 3 : -1) << other.key;
            }
        }
    }
}

TEST_F(AchievementDataTest, RecordsOnlyEverRise) {
    for (const Statistic& s : kRecords) {
        SCOPED_TRACE(s.key);
        EXPECT_EQ(s.get(), 0);
        // Not greater than the default 0: nothing written.
        s.set(0);
        s.set(-4);
        EXPECT_FALSE(PlayerPrefs::HasKey(s.key));
        s.set(15);
        EXPECT_EQ(s.get(), 15);
        s.set(12);
        EXPECT_EQ(s.get(), 15);
        s.set(15);
        EXPECT_EQ(s.get(), 15);
        s.set(16);
        EXPECT_EQ(PlayerPrefs::GetInt(s.key, -1), 16);
        // The largest int must still be accepted as a record; 16 was stored just before.
        s.set(INT_MAX);
        EXPECT_EQ(s.get(), INT_MAX);
    }
}

TEST_F(AchievementDataTest, RecordComparesWithWhatIsStored) {
    // Writing the key directly shows that the setter compares with the store and not with a value
    // remembered from an earlier call: 39 loses to 40, 41 wins.
    PlayerPrefs::SetInt("AchievementHighestKillCount", 40);
    AchievementData::set_HighestKillCount(39);
    EXPECT_EQ(AchievementData::HighestKillCount(), 40);
    AchievementData::set_HighestKillCount(41);
    EXPECT_EQ(AchievementData::HighestKillCount(), 41);
}

TEST_F(AchievementDataTest, GarudaKillIsAnyNonZeroValue) {
    EXPECT_FALSE(AchievementData::GarudaKill());
    AchievementData::set_GarudaKill(true);
    EXPECT_EQ(PlayerPrefs::GetInt("AchievementGarudaKill", -1), 1);
    EXPECT_TRUE(AchievementData::GarudaKill());
    AchievementData::set_GarudaKill(false);
    EXPECT_EQ(PlayerPrefs::GetInt("AchievementGarudaKill", -1), 0);
    EXPECT_FALSE(AchievementData::GarudaKill());
    // Negative and large values count too, so a test for "equal to 1" or "above 0" in the getter
    // would fail here.
    for (int stored : {5, -1, INT_MIN}) {
        PlayerPrefs::SetInt("AchievementGarudaKill", stored);
        EXPECT_TRUE(AchievementData::GarudaKill()) << stored;
    }
}

TEST_F(AchievementDataTest, DevelopmentBuildStartsStatisticsAtZero) {
    // Nothing is stored in this test, so a non-zero result could only come from the flag.
    velkor::Application::isDevelopmentBuild = true;
    for (const Statistic& s : kCounters) {
        EXPECT_EQ(s.get(), 0) << s.key;
    }
    for (const Statistic& s : kRecords) {
        EXPECT_EQ(s.get(), 0) << s.key;
    }
    EXPECT_FALSE(AchievementData::GarudaKill());
}

}  // namespace
}  // namespace VelkorProject
