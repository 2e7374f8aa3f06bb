// Raising every upgrade track at once (the autoplay bot's --upgrades): each of the five tracks of
// the equipped bow and the abilities ends at the level, a track above it stays, and the top holds.

#include <gtest/gtest.h>

#include "game/progression/AbilityDataController.h"
#include "game/progression/BowDataController.h"
#include "game/progression/SavedKeys.h"
#include "game/progression/UpgradeLevels.h"
#include "tests/game/progression/ProgressFixture.h"

namespace VelkorProject {
namespace {

class UpgradeLevelsTest : public testing::ProgressFixture {};

struct Levels {
    int bp, bas, sb, ts, ps;
    bool operator==(const Levels&) const = default;
};

Levels Now() {
    return {BowDataController::Get_BP_Level(-1), BowDataController::Get_BAS_Level(-1),
            AbilityDataController::Get_SB_Level(), AbilityDataController::Get_TS_Level(),
            AbilityDataController::Get_PS_Level()};
}

TEST_F(UpgradeLevelsTest, RaisesEveryTrackOfTheEquippedBowAndTheAbilities) {
    BowDataController::set_SelectedBowID(2);
    AbilityDataController::Increase_TS_Level(4);  // triple shot at 5 already
    UpgradeLevels::RaiseAll(3);
    EXPECT_EQ(Now(), (Levels{3, 3, 3, 5, 3}));
    EXPECT_EQ(UpgradeLevels::Lowest(), 3);
    // The levels belong to the equipped bow: bow 0 was left alone.
    EXPECT_EQ(BowDataController::Get_BP_Level(0), 1);
    EXPECT_EQ(BowDataController::Get_BAS_Level(0), 1);

    UpgradeLevels::RaiseAll(UpgradeLevels::kTop);
    EXPECT_EQ(Now(), (Levels{6, 6, 6, 6, 6}));
    UpgradeLevels::RaiseAll(99);  // beyond the top: the top
    EXPECT_EQ(Now(), (Levels{6, 6, 6, 6, 6}));
    EXPECT_EQ(SavedKeys::BowPowerLevel.GetInt(SavedKeys::BowPowerLevel.Key(2)), 6) << "saved at once";
}

}  // namespace
}  // namespace VelkorProject
