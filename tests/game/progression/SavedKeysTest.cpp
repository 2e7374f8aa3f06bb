/*
 * Holds the table of saved keys to a second list written by hand, so that a changed name, type,
 * default or mode shows up as a difference. The comparison runs both ways: each listed key is
 * looked up with Find, and each row of the table must have been reached from the list. Other tests
 * write through a row and read through PlayerPrefs, or the reverse, which checks spelling, types
 * and defaults against the store. The fixture starts each test as an ordinary build, and tests
 * that need development defaults switch the flag themselves.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/progression/SavedKeys.h"
#include "platform/store/SaveStore.h"
#include "tests/game/progression/ProgressFixture.h"

namespace VelkorProject {
namespace {

using velkor::PlayerPrefs;

// The saved-data contract written out independently of the table, one stored key per row (families
// by an example). A change here is a change to players' saves.
struct ExpectedKey {
    // The full key as it stands in the store, such as "3_Bought", and not the row's name, which
    // for a family is just the fixed part.
    const char* storedKey;
    SavedType type;
    SavedValue absent;
    SavedValue development;
    SaveMode mode;
};

// Built on the first call and shared by reference after that. A new row in the table needs an
// entry here, or TableHoldsNoRowBeyondTheContract fails.
const std::vector<ExpectedKey>& Contract() {
    using enum SavedType;
    static const std::vector<ExpectedKey> rows = {
        {"RudraCount", Int, 0, 100, SaveMode::Main},
        {"RelicCount", Int, 0, 100, SaveMode::Main},
        {"HighScore", Int, 0, 0, SaveMode::Main},
        {"BowID", Int, 0, 0, SaveMode::Main},
        {"3_Bought", String, "f", "f", SaveMode::Main},
        {"3_BP_LEVEL_KEY", Int, 1, 1, SaveMode::Main},
        {"3_BAS_LEVEL_KEY", Int, 1, 1, SaveMode::Main},
        {"SB_LEVEL_KEY", Int, 1, 1, SaveMode::Main},
        {"TS_LEVEL_KEY", Int, 1, 1, SaveMode::Main},
        {"PS_LEVEL_KEY", Int, 1, 1, SaveMode::Main},
        {"AchievementKillCount", Int, 0, 0, SaveMode::Main},
        {"AchievementHighestKillCount", Int, 0, 0, SaveMode::Main},
        {"AchievementBossKillCount", Int, 0, 0, SaveMode::Main},
        {"AchievementHighestBossKillCount", Int, 0, 0, SaveMode::Main},
        {"AchievementRuneCount", Int, 0, 0, SaveMode::Main},
        {"AchievementHighestRuneCount", Int, 0, 0, SaveMode::Main},
        {"AchievementCompleteCount", Int, 0, 0, SaveMode::Main},
        {"AchievementPlayTime", Int, 0, 0, SaveMode::Main},
        {"AchievementGarudaKill", Int, 0, 0, SaveMode::Main},
        {"KillMaster_collected", Int, 0, 0, SaveMode::Main},
        {"CurrentMedalIndex", Int, 0, 0, SaveMode::Main},
        {"ChestCoin", Int, 0, 250, SaveMode::Main},
        {"HealthItem", Int, 0, 100, SaveMode::Main},
        {"ShieldItem", Int, 0, 100, SaveMode::Main},
        {"BrahmastraItem", Int, 0, 100, SaveMode::Main},
        {"SoundVolume", Float, 0.0f, 0.0f, SaveMode::Main},
        {"QualityLevel", Int, 0, 0, SaveMode::Main},
        {"Rated", String, "false", "false", SaveMode::Main},
        {"FirstRun", String, "false", "false", SaveMode::Main},
        {"Dive_Key1", String, "", "", SaveMode::Main},
        {"Pause_Key2", String, "", "", SaveMode::Main},
        {"MoveUp_Pad1", String, "", "", SaveMode::Main},
        {"BrahmastraItem_Pad2", String, "", "", SaveMode::Main},
        {"ControlSize", Int, 100, 100, SaveMode::Main},
        {"LeftHanded", Int, 0, 0, SaveMode::Main},
        {"UiScale", Int, 100, 100, SaveMode::Main},
        {"Coins", Int, 0, 0, SaveMode::Tower},
        {"selectedCharacter", Int, 0, 0, SaveMode::Tower},
        {"Character2", Int, 0, 0, SaveMode::Tower},
        {"Level2", Int, 0, 0, SaveMode::Tower},
        {"audio", Int, 0, 0, SaveMode::Tower},
        {"ColourPalette", Int, 0, 0, SaveMode::Main},
        {"ReducedMotion", Int, 0, 0, SaveMode::Main},
        {"Window.Width", Int, 0, 0, SaveMode::Main},
        {"Window.Height", Int, 0, 0, SaveMode::Main},
        {"Window.X", Int, 0, 0, SaveMode::Main},
        {"Window.Y", Int, 0, 0, SaveMode::Main},
        {"Window.Fullscreen", Int, 0, 0, SaveMode::Main},
    };
    return rows;
}

// Reads a stored key through its row with the row's own type, as a value to compare.
SavedValue ReadThrough(const SavedKey& row, const std::string& key, std::string& text) {
    // SavedValue holds text as a string_view, so the string itself is kept in the caller's `text`.
    // The result is valid as long as `text` lives and is not changed.
    switch (row.type) {
        case SavedType::Int:
            return row.GetInt(key);
        case SavedType::Float:
            return row.GetFloat(key);
        case SavedType::String:
            text = row.GetString(key);
            return std::string_view(text);
    }
    // The three types return above, so this is reached just for a type value outside them.
    return 0;
}

class SavedKeysTest : public testing::ProgressFixture {};

TEST_F(SavedKeysTest, EveryContractKeyHasItsRowTypeAndValues) {
    for (const ExpectedKey& expected : Contract()) {
        SCOPED_TRACE(expected.storedKey);
        const SavedKey* row = SavedKeys::Find(expected.storedKey);
        // Ends the test before a missing row is dereferenced below.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->type, expected.type);
        // Compares variants, so a default of 0 does not equal one of 0.0f.
        EXPECT_EQ(row->absent, expected.absent);
        EXPECT_EQ(row->development, expected.development);
        EXPECT_EQ(row->mode, expected.mode);
    }
}

TEST_F(SavedKeysTest, TableHoldsNoRowBeyondTheContract) {
    // Holds row addresses. Find must return pointers into the same table that All lists, or the
    // lookups below fail.
    std::set<const SavedKey*> found;
    for (const ExpectedKey& expected : Contract()) {
        found.insert(SavedKeys::Find(expected.storedKey));
    }
    for (const SavedKey* row : SavedKeys::All) {
        EXPECT_TRUE(found.contains(row)) << row->name;
    }
    // Catches what the loop cannot: a nullptr put in by a failed Find, or a row that was found but
    // is not listed in All.
    EXPECT_EQ(found.size(), SavedKeys::All.size());
}

TEST_F(SavedKeysTest, AbsentKeysReadTheirDefaultsThroughTheStore) {
    for (const bool development : {false, true}) {
        velkor::Application::isDevelopmentBuild = development;
        for (const ExpectedKey& expected : Contract()) {
            SCOPED_TRACE(std::string(expected.storedKey) + (development ? " (development)" : ""));
            const SavedKey& row = *SavedKeys::Find(expected.storedKey);
            std::string text;
            // RudraCount is expected as 0 on the first pass and 100 on the second.
            EXPECT_EQ(ReadThrough(row, expected.storedKey, text),
                      development ? expected.development : expected.absent);
            // Comes after the read, so it also shows that reading does not store the default. If
            // it did, the second pass would find the ordinary value.
            EXPECT_FALSE(row.HasKey(expected.storedKey));
        }
    }
}

TEST_F(SavedKeysTest, StoredValueWinsOverBothDefaults) {
    SavedKeys::RudraCount.SetInt(7);
    // A stored 0 must count as stored. Treated as absent, it would read as 250 once the build flag
    // changes.
    SavedKeys::ChestCoin.SetInt(0);
    velkor::Application::isDevelopmentBuild = true;
    EXPECT_EQ(SavedKeys::RudraCount.GetInt(), 7);
    EXPECT_EQ(SavedKeys::ChestCoin.GetInt(), 0);
    // Nothing was stored for this key, so it shows that the development defaults are in force
    // while the two above keep their values.
    EXPECT_EQ(SavedKeys::RelicCount.GetInt(), 100);
    EXPECT_EQ(PlayerPrefs::GetInt("RudraCount"), 7);
}

TEST_F(SavedKeysTest, ValueOfAnotherTypeReadsAsTheRowsDefault) {
    // The 3.0 is not converted to 3: a type mismatch reads as though the key were absent, which
    // gives 0 here.
    PlayerPrefs::SetFloat("RudraCount", 3.0f);
    PlayerPrefs::SetInt("SoundVolume", 1);
    PlayerPrefs::SetInt("3_Bought", 1);
    EXPECT_EQ(SavedKeys::RudraCount.GetInt(), 0);
    EXPECT_EQ(SavedKeys::SoundVolume.GetFloat(), 0.0f);
    EXPECT_EQ(SavedKeys::BowBought.GetString("3_Bought"), "f");
}

struct SpellingCase {
    const SavedKey* row;
    std::string spelled;
    const char* expected;
};

TEST_F(SavedKeysTest, FamiliesSpellTheirKeys) {
    const SpellingCase cases[] = {
        {&SavedKeys::BowPowerLevel, SavedKeys::BowPowerLevel.Key(3), "3_BP_LEVEL_KEY"},
        {&SavedKeys::BowAttackSpeedLevel, SavedKeys::BowAttackSpeedLevel.Key(12), "12_BAS_LEVEL_KEY"},
        {&SavedKeys::BowBought, SavedKeys::BowBought.Key(0), "0_Bought"},
        {&SavedKeys::BowBought, SavedKeys::BowBought.Key(-1), "-1_Bought"},
        {&SavedKeys::LevelOpen, SavedKeys::LevelOpen.Key(2), "Level2"},
        {&SavedKeys::CharacterOwned, SavedKeys::CharacterOwned.Key(10), "Character10"},
        {&SavedKeys::AchievementCollected, SavedKeys::AchievementCollected.Key("KillMaster"),
         "KillMaster_collected"},
        {&SavedKeys::HighScore, SavedKeys::HighScore.Key(), "HighScore"},
    };
    // Checks both directions: Key must give the expected text, and Find must lead from that text
    // back to the same row. The case with -1 shows that a minus sign is accepted as part of the
    // number.
    for (const SpellingCase& c : cases) {
        EXPECT_EQ(c.spelled, c.expected);
        EXPECT_EQ(SavedKeys::Find(c.spelled), c.row) << c.expected;
    }
}

TEST_F(SavedKeysTest, FindRejectsKeysNoRowSpells) {
    // Each number has one accepted spelling, so "Level02" and "Level+2" are refused and cannot
    // become second keys for level 2. A family needs its number or name, letter case counts, and a
    // fixed name takes no suffix. 99999999999 is beyond the largest int, 2147483647.
    for (const char* key :
         {"Level", "Level02", "Level+2", "Character", "_collected", "_BP_LEVEL_KEY", "03_BP_LEVEL_KEY",
          "3_bp_level_key", "rudracount", "Audio", "Coins1", "99999999999_Bought"}) {
        EXPECT_EQ(SavedKeys::Find(key), nullptr) << key;
    }
}

TEST_F(SavedKeysTest, FixedNamesAreUniqueAndFindThemselves) {
    std::set<std::string_view> names;
    for (const SavedKey* row : SavedKeys::All) {
        // insert reports false for a name already in the set. Family names are included, although
        // they are not keys by themselves.
        EXPECT_TRUE(names.insert(row->name).second) << row->name;
        if (row->form == KeyForm::Fixed) {
            EXPECT_EQ(SavedKeys::Find(row->name), row) << row->name;
        }
        // Every row's values are of its own type.
        const auto typeIndex = static_cast<std::size_t>(row->type);
        // The enumerators of SavedType must stand in the same order as the alternatives of
        // SavedValue. Reordering one without the other breaks this check.
        EXPECT_EQ(row->absent.index(), typeIndex) << row->name;
        EXPECT_EQ(row->development.index(), typeIndex) << row->name;
    }
}

TEST_F(SavedKeysTest, CreateIfAbsentWritesOnceAndNeverOverwrites) {
    velkor::Application::isDevelopmentBuild = true;
    SavedKeys::RudraCount.CreateIfAbsent();
    EXPECT_TRUE(PlayerPrefs::HasKey("RudraCount"));
    // PlayerPrefs is given -1 as its fallback, so 100 can come only from a stored value and not
    // from the row's development default.
    EXPECT_EQ(PlayerPrefs::GetInt("RudraCount", -1), 100);
    // Created once, it stays what was written, whatever the build.
    velkor::Application::isDevelopmentBuild = false;
    // Were the key still absent, the ordinary build would read 0.
    EXPECT_EQ(SavedKeys::RudraCount.GetInt(), 100);
    SavedKeys::RudraCount.SetInt(40);
    SavedKeys::RudraCount.CreateIfAbsent();
    EXPECT_EQ(SavedKeys::RudraCount.GetInt(), 40);

    // The argument is written in place of the row's own default, which is 0. The second call
    // further down finds 0.3 stored and leaves it.
    SavedKeys::SoundVolume.CreateIfAbsent(1.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("SoundVolume"), 1.0f);
    SavedKeys::SoundVolume.SetFloat(0.3f);
    SavedKeys::SoundVolume.CreateIfAbsent(1.0f);
    EXPECT_EQ(SavedKeys::SoundVolume.GetFloat(), 0.3f);

    SavedKeys::CurrentMedalIndex.CreateIfAbsent();
    EXPECT_TRUE(PlayerPrefs::HasKey("CurrentMedalIndex"));
    // Gives 0 and not the fallback -1, so a default of zero is really written.
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentMedalIndex", -1), 0);
}

TEST_F(SavedKeysTest, WritesKeepTheRowsType) {
    SavedKeys::FirstRun.SetString("true");
    SavedKeys::LevelOpen.SetInt(SavedKeys::LevelOpen.Key(3), 1);
    SavedKeys::SoundVolume.SetFloat(0.5f);
    // Reads the raw store, since the row's getters would return a value without showing which type
    // was stored.
    const velkor::SaveStore& store = PlayerPrefs::Current();
    EXPECT_EQ(store.Get("FirstRun"), velkor::StoredValue(std::string("true")));
    EXPECT_EQ(store.Get("Level3"), velkor::StoredValue(1));
    EXPECT_EQ(store.Get("SoundVolume"), velkor::StoredValue(0.5f));
}

}  // namespace
}  // namespace VelkorProject
