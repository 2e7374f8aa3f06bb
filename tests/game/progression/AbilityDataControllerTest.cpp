/*
 * Checks the saved levels of three abilities and the bonus computed from them. A table of function
 * and value pointers lets the same checks run over each ability. A level lives in PlayerPrefs
 * under its own key, counts as 1 when the key is missing, and is raised no further than 6. The
 * bonus starts at the original value and adds one sixth of the distance to the maximum per level.
 * Tests either raise a level through the controller or write the key directly to reach values that
 * raising cannot.
 */
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>

#include "game/progression/AbilityDataController.h"
#include "game/progression/SavedKeys.h"
#include "tests/game/progression/ProgressFixture.h"

namespace VelkorProject {
namespace {

using velkor::PlayerPrefs;

// Comparing bit patterns is stricter than comparing floats: it also tells 0 from -0, so the bonus
// has to match the expected sum exactly.
std::uint32_t Bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

// The original and max pointers lead to the controller's own tuning values, so a test can read
// them or change them in place. The shipped step is the bonus one level adds while they are
// unchanged.
struct Ability {
    const char* key;
    int (*level)();
    void (*increase)(int);
    float (*bonus)();
    float* original;
    float* max;
    float shippedStep;
};

// The keys are written out as text instead of being taken from the controller, so renaming one
// there, which would lose saved levels, makes these tests fail.
const Ability kAbilities[] = {
    {"SB_LEVEL_KEY", &AbilityDataController::Get_SB_Level, &AbilityDataController::Increase_SB_Level,
     &AbilityDataController::GetSpeedBoostSpeed, &AbilityDataController::originalSpeedBoostSpeed,
     &AbilityDataController::maxSpeedBoostSpeed, 0.2f},
    {"TS_LEVEL_KEY", &AbilityDataController::Get_TS_Level, &AbilityDataController::Increase_TS_Level,
     &AbilityDataController::GetTripleShotDamage, &AbilityDataController::originalTripleShotDamage,
     &AbilityDataController::maxTripleShotDamage, 5.0f},
    {"PS_LEVEL_KEY", &AbilityDataController::Get_PS_Level, &AbilityDataController::Increase_PS_Level,
     &AbilityDataController::GetPowerShotDamage, &AbilityDataController::originalPowerShotDamage,
     &AbilityDataController::maxPowerShotDamage, 5.0f},
};

class AbilityDataControllerTest : public testing::ProgressFixture {};

TEST_F(AbilityDataControllerTest, KeyNamesMatchTheSavedTable) {
    EXPECT_EQ(AbilityDataController::SB_Level_PPK, SavedKeys::SpeedBoostLevel.name);
    EXPECT_EQ(AbilityDataController::TS_Level_PPK, SavedKeys::TripleShotLevel.name);
    EXPECT_EQ(AbilityDataController::PS_Level_PPK, SavedKeys::PowerShotLevel.name);
}

TEST_F(AbilityDataControllerTest, FreshInstall) {
    // A missing key must read as level 1, not 0, which is why the bonuses below are already one
    // full step.
    for (const Ability& a : kAbilities) {
        EXPECT_EQ(a.level(), 1) << a.key;
    }
    EXPECT_EQ(AbilityDataController::GetSpeedBoostSpeed(), 0.2f);
    EXPECT_EQ(AbilityDataController::GetTripleShotDamage(), 5.0f);
    EXPECT_EQ(AbilityDataController::GetPowerShotDamage(), 5.0f);
    EXPECT_TRUE(PlayerPrefs::Current().Keys().empty()) << "reads must not write";
}

// An empty stored value means that the key is absent, which is different from a stored 0.
struct IncreaseCase {
    std::optional<int> stored;
    int amount;
    int after;
};

TEST_F(AbilityDataControllerTest, IncreaseBounds) {
    // 2 + 10 is cut to 6, and 1 + INT_MAX must also stop there instead of wrapping. Negative
    // amounts change nothing. A stored 0 goes to 1, so it is not treated as a fresh level 1, and
    // an 8 already above the top stays 8 instead of being pulled down.
    const IncreaseCase cases[] = {
        {std::nullopt, 1, 2}, {2, 10, 6},      {4, -3, 4}, {6, 1, 6},
        {1, INT_MAX, 6},      {3, INT_MIN, 3}, {0, 1, 1},  {8, 2, 8},
    };
    for (const Ability& a : kAbilities) {
        for (const IncreaseCase& c : cases) {
            // Each case needs an empty store, or the level left by the case before would stand in
            // for the absent key.
            PlayerPrefs::ResetMemoryStore();
            if (c.stored) {
                PlayerPrefs::SetInt(a.key, *c.stored);
            }
            a.increase(c.amount);
            // The fallback of -100 matches no expected level, so a key that was never written
            // fails the check.
            EXPECT_EQ(PlayerPrefs::GetInt(a.key, -100), c.after)
                << a.key << " from " << c.stored.value_or(1) << " by " << c.amount;
            EXPECT_EQ(a.level(), c.after);
        }
    }
}

TEST_F(AbilityDataControllerTest, EachIncreaseTouchesOnlyItsOwnLevel) {
    AbilityDataController::Increase_TS_Level(3);
    EXPECT_EQ(AbilityDataController::Get_SB_Level(), 1);
    EXPECT_EQ(AbilityDataController::Get_TS_Level(), 4);
    EXPECT_EQ(AbilityDataController::Get_PS_Level(), 1);
    // The other two levels were read just above, and still only the raised one may have a key.
    EXPECT_EQ(PlayerPrefs::Current().Keys(), std::vector<std::string>{"TS_LEVEL_KEY"});
}

TEST_F(AbilityDataControllerTest, FiveSinglesFromFreshReachTheTop) {
    for (const Ability& a : kAbilities) {
        for (int i = 0; i < 5; ++i) {
            a.increase(1);
        }
        EXPECT_EQ(a.level(), 6) << a.key;
        a.increase(1);
        EXPECT_EQ(a.level(), 6) << a.key;
    }
}

TEST_F(AbilityDataControllerTest, BonusAtEveryLevelIsTheSummedStep) {
    for (const Ability& a : kAbilities) {
        // Confirms the step used below: for the speed boost, 1.2 / 6 = 0.2.
        ASSERT_EQ((*a.max - *a.original) / 6.0f, a.shippedStep) << a.key;
        for (int level = -1; level <= 6; ++level) {
            PlayerPrefs::SetInt(a.key, level);
            float expected = *a.original;
            // Adds step by step because a single multiplication may round differently in the last
            // bit. For levels -1 and 0 the loop does not run, leaving the original value.
            for (int i = 0; i < level; ++i) {
                expected += a.shippedStep;
            }
            EXPECT_EQ(Bits(a.bonus()), Bits(expected)) << a.key << " level " << level;
        }
    }
}

TEST_F(AbilityDataControllerTest, SpeedBoostTableValues) {
    const float table[] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.2f};
    for (int level = 1; level <= 6; ++level) {
        PlayerPrefs::SetInt("SB_LEVEL_KEY", level);
        // Levels start at 1 and the table at 0. The small tolerance absorbs the rounding of
        // repeated addition.
        EXPECT_NEAR(AbilityDataController::GetSpeedBoostSpeed(), table[level - 1], 1e-6f) << level;
    }
}

TEST_F(AbilityDataControllerTest, LevelBeyondTheTopGivesTheTopBonus) {
    for (const Ability& a : kAbilities) {
        PlayerPrefs::SetInt(a.key, 6);
        const float top = a.bonus();
        // The level getter hands back a stored 8 unchanged, so the limit has to be applied in the
        // bonus itself.
        for (int level : {7, 50, INT_MAX}) {
            PlayerPrefs::SetInt(a.key, level);
            EXPECT_EQ(a.bonus(), top) << a.key << " level " << level;
        }
    }
}

TEST_F(AbilityDataControllerTest, TuningValuesShapeTheBonus) {
    for (const Ability& a : kAbilities) {
        *a.original = 0.0f;
        *a.max = 0.9f;
        // The new range gives 0.9 / 6 = 0.15 per level, about 0.6 at level 4. The bonus must
        // follow the changed values at once, so it cannot be kept from an earlier call.
        for (int level = 0; level <= 6; ++level) {
            PlayerPrefs::SetInt(a.key, level);
            EXPECT_EQ(Bits(a.bonus()), Bits(SummedBonus(0.0f, 0.9f, level))) << a.key << " level " << level;
        }
    }
}

}  // namespace
}  // namespace VelkorProject
