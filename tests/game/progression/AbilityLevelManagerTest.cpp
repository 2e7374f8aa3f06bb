/*
 * Opens the real shop screen prefab and buys ability levels by clicking its buttons. Each test
 * sets the saved Rudra balance, clicks, and then compares the saved level and balance with what
 * the screen shows: pips, notes, and whether a button can be pressed. The balance must be saved
 * before the screen opens, or the managers refreshed afterwards, because the buttons do not follow
 * a direct write. Abilities and bow upgrades draw on the same balance, so a purchase in one has to
 * update the other.
 */
#include <gtest/gtest.h>

#include "game/progression/AbilityDataController.h"
#include "game/progression/AbilityLevelManager.h"
#include "game/progression/BowDataController.h"
#include "game/progression/BowInfo.h"
#include "game/progression/BowLevelManager.h"
#include "game/progression/SavedKeys.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/game/progression/MenuScreenFixture.h"

using namespace velkor;
using namespace VelkorProject;

namespace {

class AbilityShop : public VelkorProject::testing::MenuScreenFixture {
   protected:
    // The bow is made before the screen is opened. The manager comes from the opened prefab, so
    // this has to run before a test uses it.
    void OpenShop() {
        MakeBow();
        Open("prefabs/shop_screen");
        manager = AbilityLevelManager::instance;
        ASSERT_NE(manager, nullptr);
    }
    // Takes the bare ability name: "SpeedBoost" looks up "Abilities/SpeedBoostButton".
    bool Available(const char* ability) {
        return At<Button>(std::string("Abilities/") + ability + "Button")->interactable;
    }

    // Null until OpenShop has run.
    AbilityLevelManager* manager = nullptr;
};

TEST_F(AbilityShop, AFreshInstallShowsOnePipEachAndThePrice) {
    OpenShop();
    for (const char* a : {"SpeedBoost", "TripleShot", "PowerShot"}) {
        SCOPED_TRACE(a);
        EXPECT_EQ(Pips(std::string("Abilities/") + a + "Track/" + a + "Pips"), 1);
        EXPECT_EQ(At<Text>(std::string("Abilities/") + a + "Cost/" + a + "CostText")->text(),
                  std::to_string(manager->upgradeCost));
        // No balance was saved, so the price cannot be met.
        EXPECT_FALSE(Available(a));
    }
}

TEST_F(AbilityShop, ABalanceOfExactlyOnePriceBuysOneLevelAndThenAllThreeGreyOut) {
    // Exactly one price: the buttons must be on at 50, and the purchase must leave 0, not a
    // negative balance.
    SavedKeys::RudraCount.SetInt(50);
    OpenShop();
    ASSERT_EQ(manager->upgradeCost, 50);
    EXPECT_TRUE(Available("SpeedBoost") && Available("TripleShot") && Available("PowerShot"));
    Click("Abilities/TripleShotButton");
    EXPECT_EQ(AbilityDataController::Get_TS_Level(), 2);
    // Two levels at 5 each.
    EXPECT_FLOAT_EQ(AbilityDataController::GetTripleShotDamage(), 10.0f);
    EXPECT_EQ(Pips("Abilities/TripleShotTrack/TripleShotPips"), 2);
    EXPECT_EQ(SavedKeys::RudraCount.GetInt(), 0);
    EXPECT_EQ(At<Text>("RudraCounter/RudraText")->text(), "0");
    EXPECT_FALSE(Available("SpeedBoost") || Available("TripleShot") || Available("PowerShot"));
    EXPECT_EQ(At<Text>("Abilities/PowerShotNote")->text(), "Not enough Rudra");
    // Pressing a greyed button must change neither the level nor the balance.
    Click("Abilities/PowerShotButton");
    EXPECT_EQ(AbilityDataController::Get_PS_Level(), 1);
    EXPECT_EQ(SavedKeys::RudraCount.GetInt(), 0);
}

TEST_F(AbilityShop, FiveLevelsReachTheTopAndASixthClickCostsNothing) {
    SavedKeys::RudraCount.SetInt(1000);
    OpenShop();
    for (int i = 0; i < 5; ++i) Click("Abilities/SpeedBoostButton");
    EXPECT_EQ(AbilityDataController::Get_SB_Level(), 6);
    EXPECT_FLOAT_EQ(AbilityDataController::GetSpeedBoostSpeed(), 6 * 0.2f);
    // Five purchases take the level from 1 to 6, and the unchanged balance further down shows that
    // the sixth click was not charged.
    EXPECT_EQ(SavedKeys::RudraCount.GetInt(), 1000 - 5 * manager->upgradeCost);
    EXPECT_EQ(Pips("Abilities/SpeedBoostTrack/SpeedBoostPips"), 6);
    // The button stays available while the balance covers a level, but the top level is final.
    EXPECT_TRUE(Available("SpeedBoost"));
    EXPECT_EQ(At<Text>("Abilities/SpeedBoostNote")->text(), "Highest level");
    Click("Abilities/SpeedBoostButton");
    EXPECT_EQ(AbilityDataController::Get_SB_Level(), 6);
    EXPECT_EQ(SavedKeys::RudraCount.GetInt(), 1000 - 5 * manager->upgradeCost);
}

TEST_F(AbilityShop, SpendingOnAbilitiesGreysOutTheBowUpgradeItCanNoLongerPay) {
    // Opened first because both prices are read from the screen. The balance is then written
    // behind its back, hence the two refreshes.
    OpenShop();
    const int bowPrice = At<BowInfo>("BowRow/Bow0")->upgradeCost;
    SavedKeys::RudraCount.SetInt(manager->upgradeCost + bowPrice);
    manager->Refresh();
    BowLevelManager::instance->Refresh();
    ASSERT_TRUE(At<Button>("Bows/Levels/PowerButton")->interactable);
    // The first click leaves exactly the bow's price, which would still buy the upgrade. The
    // second takes the balance below it.
    Click("Abilities/SpeedBoostButton");
    Click("Abilities/SpeedBoostButton");
    // Whatever is left no longer covers the bow's upgrade: pressing it must not sell on credit.
    ASSERT_LT(SavedKeys::RudraCount.GetInt(), bowPrice);
    // The test does not refresh the bow manager again, so buying the ability must itself have
    // greyed this button.
    EXPECT_FALSE(At<Button>("Bows/Levels/PowerButton")->interactable);
    const int left = SavedKeys::RudraCount.GetInt();
    Click("Bows/Levels/PowerButton");
    EXPECT_EQ(BowDataController::Get_BP_Level(0), 1);
    EXPECT_EQ(SavedKeys::RudraCount.GetInt(), left);
}

}  // namespace
