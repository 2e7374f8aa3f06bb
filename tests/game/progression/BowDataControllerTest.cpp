/*
 * Tests how bow ownership, the equipped bow and the two upgrade tracks are kept in PlayerPrefs,
 * and how a track's level becomes a bonus. Per-bow keys start with the bow's id, as in 5_Bought or
 * 5_BP_LEVEL_KEY, so the tests write raw keys and read through the controller, or the reverse. An
 * id of -1 stands for the equipped bow, and increases go to that bow as well, so the selection has
 * to be set before either is used for a bow other than 0.
 */
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>

#include "game/progression/BowDataController.h"
#include "game/progression/SavedKeys.h"
#include "tests/game/progression/ProgressFixture.h"

namespace VelkorProject {
namespace {

using velkor::PlayerPrefs;

// Stands in for a bow entry of the bow screen: only ID and cost matter here.
struct BowEntry {
    int ID = 0;
    int cost = 50;
};

// Comparing bit patterns is stricter than comparing floats, for which 0.0 and -0.0 are equal.
std::uint32_t Bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

class BowDataControllerTest : public testing::ProgressFixture {};

TEST_F(BowDataControllerTest, FreshInstall) {
    EXPECT_EQ(BowDataController::SelectedBowID(), 0);
    EXPECT_TRUE(BowDataController::IsBought(BowEntry{0, 50}));
    // With nothing saved, -1 falls back to bow 0, and a track without a key counts as level 1, not
    // 0.
    for (int id : {-1, 0, 1, 8}) {
        EXPECT_EQ(BowDataController::Get_BP_Level(id), 1) << id;
        EXPECT_EQ(BowDataController::Get_BAS_Level(id), 1) << id;
    }
    // Level 1 is worth one step of the default range: (30 - 0) / 6 = 5.
    EXPECT_EQ(BowDataController::GetBowPower(), 5.0f);
    EXPECT_EQ(BowDataController::GetBowAttackSpeed(), 5.0f);
    // This comes last so that it covers the reads above: a getter that stored its default would
    // leave a key behind.
    EXPECT_TRUE(PlayerPrefs::Current().Keys().empty()) << "reads must not write";
}

TEST_F(BowDataControllerTest, KeyNamesMatchTheSavedTable) {
    // The saved table's name includes the underscore that joins id and suffix, while the
    // controller's constant leaves it out. Both must lead to the same key, such as 2_BP_LEVEL_KEY,
    // or the two would read different data.
    EXPECT_EQ("_" + std::string(BowDataController::BP_Level_PPK), SavedKeys::BowPowerLevel.name);
    EXPECT_EQ("_" + std::string(BowDataController::BAS_Level_PPK), SavedKeys::BowAttackSpeedLevel.name);
}

TEST_F(BowDataControllerTest, SelectedBowIsBowID) {
    BowDataController::set_SelectedBowID(4);
    EXPECT_EQ(PlayerPrefs::GetInt("BowID", -1), 4);
    // A direct write after the setter shows that the getter goes to the store and does not return
    // a remembered 4.
    PlayerPrefs::SetInt("BowID", 7);
    EXPECT_EQ(BowDataController::SelectedBowID(), 7);
}

// An absent stored value means that the key is not written at all, which is a different case from
// any stored text.
struct OwnershipCase {
    int id, cost;
    std::optional<std::string> stored;
    bool owned;
};

TEST_F(BowDataControllerTest, Ownership) {
    // Bow 0 and bows that cost 0 are owned whatever the flag says. For the others a missing key or
    // exactly "f" means not owned, and other text counts as owned: "x" does, and so does "F", as
    // the comparison is case-sensitive.
    const OwnershipCase cases[] = {
        {0, 50, std::nullopt, true},
        {0, 50, "f", true},
        {5, 0, std::nullopt, true},
        {5, 0, "f", true},
        {5, 50, std::nullopt, false},
        {5, 50, "f", false},
        {5, 50, "t", true},
        {5, 50, "x", true},
        {5, 50, "", true},
        {5, 50, "F", true},
        {-2, 50, std::nullopt, false},
        {-2, 50, "t", true},
    };
    for (const OwnershipCase& c : cases) {
        // Several cases share the key 5_Bought, so without the reset a case with an absent flag
        // would read the one left by an earlier case.
        PlayerPrefs::ResetMemoryStore();
        const std::string key = std::to_string(c.id) + "_Bought";
        if (c.stored) {
            PlayerPrefs::SetString(key, *c.stored);
        }
        const BowEntry entry{c.id, c.cost};
        EXPECT_EQ(BowDataController::IsBought(entry), c.owned)
            << key << " = " << c.stored.value_or("<absent>");
        // The forms taking a reference, a pointer or a bare id and cost must give the same answer.
        EXPECT_EQ(BowDataController::IsBought(&entry), c.owned);
        EXPECT_EQ(BowDataController::IsBought(c.id, c.cost), c.owned);
    }
}

TEST_F(BowDataControllerTest, OwnershipFlagOfAnotherTypeIsNotOwnership) {
    // A number under the key is treated like a missing flag, although nearly any text there would
    // mean owned.
    PlayerPrefs::SetInt("5_Bought", 1);
    EXPECT_FALSE(BowDataController::IsBought(BowEntry{5, 50}));
}

TEST_F(BowDataControllerTest, MissingEntryIsNotOwned) {
    // IsBought accepts this file's own BowEntry, so it deduces the entry type. A bare nullptr has
    // no such type, hence the cast.
    EXPECT_FALSE(BowDataController::IsBought(static_cast<const BowEntry*>(nullptr)));
}

TEST_F(BowDataControllerTest, BuyStoresTheFlagForThatBowOnly) {
    BowDataController::Buy(3);
    EXPECT_EQ(PlayerPrefs::GetString("3_Bought"), "t");
    EXPECT_TRUE(BowDataController::IsBought(BowEntry{3, 80}));
    EXPECT_FALSE(BowDataController::IsBought(BowEntry{4, 80}));
    EXPECT_EQ(BowDataController::SelectedBowID(), 0) << "buying does not equip";
}

TEST_F(BowDataControllerTest, MinusOneReadsTheEquippedBow) {
    // The two tracks get different levels so that a mix-up of their keys would show.
    PlayerPrefs::SetInt("2_BP_LEVEL_KEY", 4);
    PlayerPrefs::SetInt("2_BAS_LEVEL_KEY", 3);
    EXPECT_EQ(BowDataController::Get_BP_Level(-1), 1);
    BowDataController::set_SelectedBowID(2);
    EXPECT_EQ(BowDataController::Get_BP_Level(-1), 4);
    EXPECT_EQ(BowDataController::Get_BAS_Level(-1), 3);
    EXPECT_EQ(BowDataController::Get_BP_Level(2), 4);
    EXPECT_EQ(BowDataController::Get_BP_Level(0), 1);
}

TEST_F(BowDataControllerTest, IncreasesGoToTheEquippedBowsTracks) {
    BowDataController::set_SelectedBowID(5);
    // A fresh track starts from 1, so adding 2 stores 3 and adding 1 stores 2.
    BowDataController::Increase_BP_Level(2);
    BowDataController::Increase_BAS_Level(1);
    EXPECT_EQ(PlayerPrefs::GetInt("5_BP_LEVEL_KEY"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("5_BAS_LEVEL_KEY"), 2);
    EXPECT_FALSE(PlayerPrefs::HasKey("0_BP_LEVEL_KEY"));
    BowDataController::set_SelectedBowID(0);
    EXPECT_EQ(BowDataController::Get_BP_Level(-1), 1);
    EXPECT_EQ(BowDataController::Get_BP_Level(5), 3);
}

struct IncreaseCase {
    std::optional<int> stored;
    int amount;
    int after;
};

TEST_F(BowDataControllerTest, IncreaseBounds) {
    // A raise stops at 6, so 2 + 10 gives 6, and negative amounts change nothing. A stored 9 is
    // above the top but is not pulled down. 5 + INT_MAX would overflow if it were simply added as
    // int.
    const IncreaseCase cases[] = {
        {std::nullopt, 1, 2}, {2, 10, 6}, {4, -3, 4}, {6, 1, 6}, {5, INT_MAX, 6}, {3, INT_MIN, 3}, {9, 1, 9},
    };
    for (void (*increase)(int) :
         {&BowDataController::Increase_BP_Level, &BowDataController::Increase_BAS_Level}) {
        const char* key =
            increase == &BowDataController::Increase_BP_Level ? "1_BP_LEVEL_KEY" : "1_BAS_LEVEL_KEY";
        for (const IncreaseCase& c : cases) {
            // The reset drops the equipped bow along with the levels, so bow 1 must be selected
            // again before each increase.
            PlayerPrefs::ResetMemoryStore();
            BowDataController::set_SelectedBowID(1);
            if (c.stored) {
                PlayerPrefs::SetInt(key, *c.stored);
            }
            increase(c.amount);
            // No case expects -100, so a key that was never written cannot pass for a result.
            EXPECT_EQ(PlayerPrefs::GetInt(key, -100), c.after)
                << key << " from " << c.stored.value_or(1) << " by " << c.amount;
        }
    }
}

TEST_F(BowDataControllerTest, StepsOfOneFromAFreshTrackStopAtSix) {
    std::vector<int> seen;
    for (int i = 0; i < 8; ++i) {
        // From level 1, five steps reach 6 and the last three have no effect.
        BowDataController::Increase_BP_Level(1);
        seen.push_back(BowDataController::Get_BP_Level(-1));
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 5, 6, 6, 6, 6}));
}

TEST_F(BowDataControllerTest, BonusAtEveryLevelIsTheSummedStep) {
    // Levels below 0 count as 0 and give the bare starting value. From there each level adds one
    // step, so level 4 gives 4 * 5 = 20.
    for (int level = -2; level <= 6; ++level) {
        PlayerPrefs::SetInt("0_BP_LEVEL_KEY", level);
        PlayerPrefs::SetInt("0_BAS_LEVEL_KEY", level);
        const float expected = SummedBonus(0.0f, 30.0f, level < 0 ? 0 : level);
        EXPECT_EQ(Bits(BowDataController::GetBowPower()), Bits(expected)) << level;
        EXPECT_EQ(Bits(BowDataController::GetBowAttackSpeed()), Bits(expected)) << level;
    }
    // The shipped table: 5 per level.
    PlayerPrefs::SetInt("0_BP_LEVEL_KEY", 4);
    EXPECT_EQ(BowDataController::GetBowPower(), 20.0f);
}

TEST_F(BowDataControllerTest, LevelBeyondTheTopGivesTheTopBonus) {
    // Levels above 6 still give only six steps: 6 * 5 = 30.
    for (int level : {7, 1000, INT_MAX}) {
        PlayerPrefs::SetInt("0_BP_LEVEL_KEY", level);
        EXPECT_EQ(BowDataController::GetBowPower(), 30.0f) << level;
    }
}

TEST_F(BowDataControllerTest, TuningValuesShapeTheBonus) {
    // The tuning values are static, so they apply to every later read until they are set again.
    // The sum 0.9f + 2.0f rounds to the same float as the 2.9f used for the expected value, which
    // the bit comparison depends on.
    BowDataController::originalBowPower = 2.0f;
    BowDataController::maxBowPower = 0.9f + 2.0f;
    BowDataController::originalBowAttackSpeed = 1.0f;
    BowDataController::maxBowAttackSpeed = 13.0f;
    for (int level = 0; level <= 6; ++level) {
        PlayerPrefs::SetInt("0_BP_LEVEL_KEY", level);
        PlayerPrefs::SetInt("0_BAS_LEVEL_KEY", level);
        EXPECT_EQ(Bits(BowDataController::GetBowPower()), Bits(SummedBonus(2.0f, 2.9f, level))) << level;
        EXPECT_EQ(Bits(BowDataController::GetBowAttackSpeed()), Bits(SummedBonus(1.0f, 13.0f, level)))
            << level;
    }
    // One step is (13 - 1) / 6 = 2, so level 3 gives 1 + 3 * 2 = 7.
    PlayerPrefs::SetInt("0_BAS_LEVEL_KEY", 3);
    EXPECT_EQ(BowDataController::GetBowAttackSpeed(), 7.0f);
}

}  // namespace
}  // namespace VelkorProject
