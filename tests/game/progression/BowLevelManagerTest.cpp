/*
 * Drives the shop screen prefab with clicks and checks that the screen, the saved data and the
 * hero's bow agree. Clicking a row displays that bow, with a buy panel if it is not owned; buying
 * it also equips it and brings up the upgrade tracks. Purchases and upgrades are paid from the
 * currency of the bow on display. When a test changes a balance behind an open shop, it calls
 * Refresh before it clicks.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/player/Bow.h"
#include "game/progression/BowDataController.h"
#include "game/progression/BowInfo.h"
#include "game/progression/BowLevelManager.h"
#include "game/progression/SavedKeys.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/game/progression/MenuScreenFixture.h"

using namespace velkor;
using namespace VelkorProject;

namespace {

class BowShop : public VelkorProject::testing::MenuScreenFixture {
   protected:
    // The hero's bow is created before the screen, so that there is one for the shop to act on. It
    // takes the saved selection on creation, so a test must write its saved values before this
    // call.
    void OpenShop() {
        bow = MakeBow();
        Open("prefabs/shop_screen");
    }
    BowInfo* Entry(int id) { return At<BowInfo>("BowRow/Bow" + std::to_string(id)); }
    Button* PowerButton() { return At<Button>("Bows/Levels/PowerButton"); }
    Button* AttackSpeedButton() { return At<Button>("Bows/Levels/AttackSpeedButton"); }
    // Inside this class the name Text means this helper, so the component type has to be written
    // as velkor::Text.
    std::string Text(const std::string& path) { return At<velkor::Text>(path)->text(); }
    // The active model is named after its bow id, so "0" means bow 0; an empty string means no
    // model is active.
    std::string HeroBow() const { return bow->activeBow ? bow->activeBow->name() : ""; }

    Bow* bow = nullptr;
};

TEST_F(BowShop, AFreshInstallShowsBowZeroOwnedAndEquippedAtLevelOne) {
    OpenShop();
    EXPECT_EQ(BowLevelManager::instance->displayedBow(), Entry(0));
    // The tracks and the buy panel take turns: an owned bow shows the first, a bow not yet owned
    // the second.
    EXPECT_TRUE(At("Bows/Levels")->activeSelf());
    EXPECT_FALSE(At("Bows/Buy")->activeSelf());
    EXPECT_TRUE(At("Bows/Models/0")->activeSelf());
    EXPECT_FALSE(At("Bows/Models/1")->activeSelf());
    EXPECT_EQ(Pips("Bows/Levels/PowerTrack/PowerPips"), 1);
    EXPECT_EQ(Pips("Bows/Levels/AttackSpeedTrack/AttackSpeedPips"), 1);
    EXPECT_EQ(BowDataController::SelectedBowID(), 0);
    EXPECT_EQ(HeroBow(), "0");
    // Level 1 is one step of 5, in line with the single pip on the track.
    EXPECT_FLOAT_EQ(BowDataController::GetBowPower(), 5.0f);
    // Nothing to spend: both upgrades greyed out, and the reason shown.
    EXPECT_FALSE(PowerButton()->interactable);
    EXPECT_EQ(Text("Bows/Levels/PowerNote"), BowLevelManager::kShortRudra);
}

// Each bow is paid from its own currency only, and its counter follows.
struct CurrencyCase {
    bool relic;
};

class BowCurrency : public BowShop, public ::testing::WithParamInterface<CurrencyCase> {};

TEST_P(BowCurrency, BuyingAndUpgradingSpendOnlyTheBowsCurrency) {
    // Both balances are well filled, so charging the wrong currency shows up as a changed balance
    // and not as a refused purchase.
    SavedKeys::RudraCount.SetInt(5000);
    SavedKeys::RelicCount.SetInt(500);
    OpenShop();
    // Finds a bow by its currency, so the test doesn't depend on which ids use relics. The last
    // match wins, and bow 0 is left out because it is owned from the start. If none matches, id
    // stays -1 and the assertion stops the test.
    int id = -1;
    for (int i = 1; i < 9; ++i)
        if (Entry(i)->isRelic == GetParam().relic) id = i;
    ASSERT_GT(id, 0);
    const BowInfo* entry = Entry(id);
    ASSERT_GT(entry->cost, 0);
    const std::string row = "BowRow/Bow" + std::to_string(id);
    Click(row);
    EXPECT_TRUE(At("Bows/Buy")->activeSelf());
    EXPECT_EQ(Text("Bows/Buy/Price/CostText"), std::to_string(entry->cost));
    EXPECT_EQ(At<Image>("Bows/Buy/Price/CostIcon")->sprite, GetParam().relic ? "icon_relic" : "icon_rudra");

    // The label must differ before the purchase, or finding kOwned afterwards would prove nothing.
    EXPECT_NE(Text(row + "/Price"), BowInfo::kOwned);
    Click("Bows/Buy/BuyButton");
    EXPECT_TRUE(BowDataController::IsBought(entry));
    EXPECT_EQ(Text(row + "/Price"), BowInfo::kOwned);
    // The shop equips what it sells, whereas BowDataController::Buy by itself leaves the selection
    // alone.
    EXPECT_EQ(BowDataController::SelectedBowID(), id);
    EXPECT_EQ(HeroBow(), std::to_string(id));
    Click("Bows/Levels/PowerButton");
    EXPECT_EQ(BowDataController::Get_BP_Level(id), 2);
    EXPECT_EQ(Pips("Bows/Levels/PowerTrack/PowerPips"), 2);

    // One purchase and one upgrade. At a cost of 100 and an upgrade cost of 20, for example, 500
    // relics would drop to 380 and the 5000 rudra stay untouched.
    const int spent = entry->cost + entry->upgradeCost;
    EXPECT_EQ(SavedKeys::RelicCount.GetInt(), GetParam().relic ? 500 - spent : 500);
    EXPECT_EQ(SavedKeys::RudraCount.GetInt(), GetParam().relic ? 5000 : 5000 - spent);
    EXPECT_EQ(Text("RelicCounter/RelicText"), std::to_string(SavedKeys::RelicCount.GetInt()));
    EXPECT_EQ(Text("RudraCounter/RudraText"), std::to_string(SavedKeys::RudraCount.GetInt()));
}

// The lambda names the two runs Relic and Rudra, so a failure shows the currency and not just an
// index.
INSTANTIATE_TEST_SUITE_P(Currencies, BowCurrency, ::testing::Values(CurrencyCase{true}, CurrencyCase{false}),
                         [](const auto& p) { return std::string(p.param.relic ? "Relic" : "Rudra"); });

TEST_F(BowShop, ABowNotOwnedShowsItsModelAndPriceButLeavesTheHerosBow) {
    SavedKeys::RudraCount.SetInt(10);
    OpenShop();
    Click("BowRow/Bow4");
    EXPECT_TRUE(At("Bows/Models/4")->activeSelf());
    EXPECT_FALSE(At("Bows/Models/0")->activeSelf());
    EXPECT_TRUE(At("Bows/Buy")->activeSelf());
    EXPECT_FALSE(At("Bows/Levels")->activeSelf());
    // Looking at a bow changes only the display; the hero and the saved selection stay with bow 0.
    EXPECT_EQ(HeroBow(), "0");
    EXPECT_EQ(BowDataController::SelectedBowID(), 0);
    // Too little for it: the buy button is greyed out with the reason, and pressing it does nothing.
    EXPECT_FALSE(At<Button>("Bows/Buy/BuyButton")->interactable);
    EXPECT_EQ(Text("Bows/Buy/Note"), BowLevelManager::kShortRudra);
    Click("Bows/Buy/BuyButton");
    EXPECT_FALSE(BowDataController::IsBought(Entry(4)));
    EXPECT_EQ(SavedKeys::RudraCount.GetInt(), 10);
    // A refused purchase must not write the flag at all, so the key itself is checked as well as
    // the ownership.
    EXPECT_FALSE(SavedKeys::BowBought.HasKey(SavedKeys::BowBought.Key(4)));
}

TEST_F(BowShop, ATrackAtLevelSixRefusesWhileTheOtherStillSells) {
    // Level 6 is the top and 3 leaves room. With 1000 rudra at hand, money cannot be what refuses
    // the power upgrade, so the note has to give the level as the reason.
    SavedKeys::BowPowerLevel.SetInt(SavedKeys::BowPowerLevel.Key(0), 6);
    SavedKeys::BowAttackSpeedLevel.SetInt(SavedKeys::BowAttackSpeedLevel.Key(0), 3);
    SavedKeys::RudraCount.SetInt(1000);
    OpenShop();
    const int price = Entry(0)->upgradeCost;
    EXPECT_EQ(Pips("Bows/Levels/PowerTrack/PowerPips"), 6);
    EXPECT_FALSE(PowerButton()->interactable);
    EXPECT_EQ(Text("Bows/Levels/PowerNote"), BowLevelManager::kTopLevel);
    EXPECT_TRUE(AttackSpeedButton()->interactable);
    EXPECT_EQ(Text("Bows/Levels/AttackSpeedNote"), "");

    Click("Bows/Levels/PowerButton");
    EXPECT_EQ(BowDataController::Get_BP_Level(0), 6);
    // The refused click must cost nothing. The balance check after the attack speed upgrade then
    // finds exactly one price gone.
    EXPECT_EQ(SavedKeys::RudraCount.GetInt(), 1000);
    Click("Bows/Levels/AttackSpeedButton");
    EXPECT_EQ(BowDataController::Get_BAS_Level(0), 4);
    EXPECT_EQ(SavedKeys::RudraCount.GetInt(), 1000 - price);
}

TEST_F(BowShop, AnUpgradeTheBalanceJustCoversLeavesNothingAndGreysBothTracks) {
    OpenShop();
    const int price = Entry(0)->upgradeCost;
    // One short of the price: the click must change neither the level nor the balance.
    SavedKeys::RudraCount.SetInt(price - 1);
    BowLevelManager::instance->Refresh();
    Click("Bows/Levels/PowerButton");
    EXPECT_EQ(BowDataController::Get_BP_Level(0), 1);
    EXPECT_EQ(SavedKeys::RudraCount.GetInt(), price - 1);

    // Exactly the price must be enough, which a strict "greater than" check would refuse. Both
    // tracks draw on the same balance, so at 0 the attack speed button greys out too.
    SavedKeys::RudraCount.SetInt(price);
    BowLevelManager::instance->Refresh();
    Click("Bows/Levels/PowerButton");
    EXPECT_EQ(BowDataController::Get_BP_Level(0), 2);
    // Level 2 gives two steps: 2 * 5 = 10.
    EXPECT_FLOAT_EQ(BowDataController::GetBowPower(), 10.0f);
    EXPECT_EQ(SavedKeys::RudraCount.GetInt(), 0);
    EXPECT_FALSE(PowerButton()->interactable);
    EXPECT_FALSE(AttackSpeedButton()->interactable);
}

TEST_F(BowShop, ReopeningTheShopShowsTheEquippedBow) {
    SavedKeys::RudraCount.SetInt(5000);
    OpenShop();
    Click("BowRow/Bow2");
    Click("Bows/Buy/BuyButton");
    // Stops here if the purchase did not go through, since the checks below need bow 2 to be the
    // saved selection.
    ASSERT_EQ(BowDataController::SelectedBowID(), 2);
    // A new copy of the screen, as after a restart: bow 2 is the one shown and selected.
    rt.DestroyImmediate(screen);
    // The new copy knows nothing of the earlier clicks, so showing bow 2 has to come from the
    // saved selection.
    Open("prefabs/shop_screen");
    EXPECT_EQ(BowLevelManager::instance->displayedBow(), Entry(2));
    EXPECT_TRUE(Entry(2)->toggle->isOn());
    EXPECT_FALSE(Entry(0)->toggle->isOn());
    EXPECT_TRUE(At("Bows/Levels")->activeSelf());
}

TEST_F(BowShop, TheHeroCarriesTheSavedBowFromCreation) {
    // No shop is opened here, so the bow must pick up the saved id by itself as it is created.
    BowDataController::set_SelectedBowID(5);
    Bow* hero = MakeBow();
    ASSERT_TRUE(hero->activeBow);
    EXPECT_EQ(hero->activeBow->name(), "5");
    // The base power table is indexed by bow id, so its order must match the ids.
    EXPECT_EQ(hero->bowBasePower, Bow::kBasePower[5]);
}

}  // namespace
