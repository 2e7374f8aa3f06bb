/*
 * Drives the bow screen from one method: DisplayBow reads the saved levels, ownership and balance,
 * redraws everything and rebinds the buttons for the bow it is given. A click leads to Buy or an
 * upgrade, which saves the change, pays and calls DisplayBow again. Paying also refreshes the
 * counters, and that refresh comes back here through Refresh, so DisplayBow runs in the middle of
 * a purchase too and must not pay or change a level itself.
 */
#include "game/progression/BowLevelManager.h"

#include <string>

#include "game/player/Bow.h"
#include "game/progression/BowDataController.h"
#include "game/progression/BowInfo.h"
#include "game/progression/CurrencyCounters.h"
#include "game/progression/SavedKeys.h"
#include "platform/core/Transform.h"

namespace VelkorProject {

using namespace velkor;

void BowLevelManager::Reflect(TypeBuilder<BowLevelManager>& t) {
    t.Static("instance", &BowLevelManager::instance, false)
        .Field("bowModelsParent", &BowLevelManager::bowModelsParent)
        .Field("levelsPanel", &BowLevelManager::levelsPanel)
        .Field("upgradeCostImage", &BowLevelManager::upgradeCostImage)
        .Field("rudraIcon", &BowLevelManager::rudraIcon)
        .Field("relicIcon", &BowLevelManager::relicIcon)
        .Field("buyPanel", &BowLevelManager::buyPanel)
        .Field("buyCostImage", &BowLevelManager::buyCostImage)
        .Field("buyCostText", &BowLevelManager::buyCostText)
        .Field("buyBtn", &BowLevelManager::buyBtn)
        .Field("powerLvl", &BowLevelManager::powerLvl)
        .Field("attackSpeedLvl", &BowLevelManager::attackSpeedLvl)
        .Field("powerLvlBtn", &BowLevelManager::powerLvlBtn)
        .Field("attackSpeedBtn", &BowLevelManager::attackSpeedBtn)
        .Field("powerLvlCostText", &BowLevelManager::powerLvlCostText)
        .Field("attackSpeedCostText", &BowLevelManager::attackSpeedCostText)
        .Field("buyNoteText", &BowLevelManager::buyNoteText)
        .Field("powerLvlNoteText", &BowLevelManager::powerLvlNoteText)
        .Field("attackSpeedNoteText", &BowLevelManager::attackSpeedNoteText)
        .Method("DisplayBow", &BowLevelManager::DisplayBow)
        .Method("IncreasePower", &BowLevelManager::IncreasePower)
        .Method("IncreaseAttackSpeed", &BowLevelManager::IncreaseAttackSpeed)
        .Method("Buy", &BowLevelManager::Buy)
        .Method("Refresh", &BowLevelManager::Refresh)
        .Method("displayedBow", &BowLevelManager::displayedBow)
        .StaticMethod("SetLvl", &BowLevelManager::SetLvl);
}

void BowLevelManager::Awake() {
    ClaimInstance();
}

void BowLevelManager::OnDestroy() {
    ReleaseInstance();
}

void BowLevelManager::Start() {
    if (Bow::instance) Bow::instance->ActivateBow(BowDataController::SelectedBowID());
}

void BowLevelManager::OnEnable() {
    // Balances change while the shop is closed (rewards, achievements).
    Refresh();
}

void BowLevelManager::Refresh() {
    // Before a bow has been shown there is nothing to redraw. For an owned bow this also selects
    // and equips it again, as DisplayBow does.
    if (displayed_) DisplayBow(displayed_.get());
}

void BowLevelManager::SetLvl(GameObject* t, int level) {
    if (!t) return;
    const auto& children = t->transform()->children();
    for (Transform* child : children) child->gameObject()->SetActive(false);
    // Level 3 with six pips lights the first three. A level above the number of pips lights them
    // all, and 0 or less lights none.
    for (int i = 0; i < level && i < static_cast<int>(children.size()); ++i)
        children[static_cast<size_t>(i)]->gameObject()->SetActive(true);
}

int BowLevelManager::Balance(const BowInfo& bowInfo) {
    return bowInfo.isRelic ? SavedKeys::RelicCount.GetInt() : SavedKeys::RudraCount.GetInt();
}

// The new balance is saved before the refresh, because the counters and the shop's buttons read it
// from the save store.
void BowLevelManager::Pay(const BowInfo& bowInfo, int amount) {
    if (bowInfo.isRelic) {
        SavedKeys::RelicCount.SetInt(SavedKeys::RelicCount.GetInt() - amount);
        CurrencyCounters::RefreshRelic();
    } else {
        SavedKeys::RudraCount.SetInt(SavedKeys::RudraCount.GetInt() - amount);
        CurrencyCounters::RefreshRudra();
    }
}

void BowLevelManager::DisplayBow(BowInfo* bowInfo) {
    if (!bowInfo) return;
    // Remembered before the drawing starts, so that a later Refresh, including the one inside Pay,
    // draws this bow.
    displayed_ = bowInfo;
    const int id = bowInfo->ID;
    if (bowModelsParent) {
        const std::string name = std::to_string(id);
        // Hides the previous model in the same pass; an ID of 3 leaves only children named "3"
        // active.
        for (Transform* child : bowModelsParent->transform()->children())
            child->gameObject()->SetActive(child->name() == name);
    }
    // Read by ID, not with -1, because the bow shown may be unowned and so not the equipped one.
    const int powerLevel = BowDataController::Get_BP_Level(id);
    const int attackSpeedLevel = BowDataController::Get_BAS_Level(id);
    SetLvl(powerLvl, powerLevel);
    SetLvl(attackSpeedLvl, attackSpeedLevel);
    if (buyCostText) buyCostText->set_text(std::to_string(bowInfo->cost));
    if (powerLvlCostText) powerLvlCostText->set_text(std::to_string(bowInfo->upgradeCost));
    if (attackSpeedCostText) attackSpeedCostText->set_text(std::to_string(bowInfo->upgradeCost));

    const int balance = Balance(*bowInfo);
    const char* shortNote = bowInfo->isRelic ? kShortRelic : kShortRudra;
    const std::string& icon = bowInfo->isRelic ? relicIcon : rudraIcon;
    if (upgradeCostImage) upgradeCostImage->sprite = icon;
    if (buyCostImage) buyCostImage->sprite = icon;

    if (BowDataController::IsBought(bowInfo)) {
        if (buyPanel) buyPanel->SetActive(false);
        if (levelsPanel) levelsPanel->SetActive(true);
        // Selecting comes before the upgrades are offered: they raise the level of the selected
        // bow, not of the entry they receive.
        BowDataController::set_SelectedBowID(id);
        if (Bow::instance) Bow::instance->ActivateBow(BowDataController::SelectedBowID());
        const Ref<BowInfo> entry = bowInfo;
        // Sets up one upgrade button and its note. The lambda runs at once and may use locals by
        // reference, but the click listener outlives this call and so holds its own copies of the
        // entry and the method.
        auto offer = [&](Button* button, Text* note, int level, int maxLevel,
                         void (BowLevelManager::*upgrade)(BowInfo*)) {
            const bool top = level >= maxLevel;
            const bool affordable = balance >= bowInfo->upgradeCost;
            // The top level is tested first, so a finished track says so even when the balance is
            // also short.
            if (note) note->set_text(top ? kTopLevel : affordable ? "" : shortNote);
            if (!button) return;
            button->interactable = affordable && !top;
            // Each redraw would otherwise add one more listener, and a single click would then pay
            // several times.
            button->onClick.RemoveAllListeners();
            if (!button->interactable) return;
            button->onClick.AddListener(
                [this, entry, upgrade] {
                    if (entry) (this->*upgrade)(entry.get());
                },
                this);
        };
        offer(powerLvlBtn, powerLvlNoteText, powerLevel, BowDataController::Max_BP_Level,
              &BowLevelManager::IncreasePower);
        offer(attackSpeedBtn, attackSpeedNoteText, attackSpeedLevel, BowDataController::Max_BAS_Level,
              &BowLevelManager::IncreaseAttackSpeed);
        return;
    }
    if (buyPanel) buyPanel->SetActive(true);
    if (levelsPanel) levelsPanel->SetActive(false);
    if (buyNoteText) buyNoteText->set_text(balance < bowInfo->cost ? shortNote : "");
    if (!buyBtn) return;
    if (balance < bowInfo->cost) {
        buyBtn->interactable = false;
        return;
    }
    buyBtn->interactable = true;
    // Drops the listener of a bow shown earlier; if it stayed, one click would buy that bow as
    // well.
    buyBtn->onClick.RemoveAllListeners();
    const Ref<BowInfo> entry = bowInfo;
    buyBtn->onClick.AddListener(
        [this, entry] {
            if (entry) Buy(entry.get());
        },
        this);
}

void BowLevelManager::Buy(BowInfo* bowInfo) {
    if (!bowInfo) return;
    // Ownership is saved before paying, because the refresh inside Pay redraws the shown bow and
    // must already find it owned. With a balance of 120 and a cost of 50, 70 remain, and the final
    // DisplayBow decides from those 70 which upgrades to offer.
    BowDataController::Buy(bowInfo->ID);
    bowInfo->ShowOwnership();
    Pay(*bowInfo, bowInfo->cost);
    DisplayBow(bowInfo);
}

// The bow passed must be the equipped one: the price comes from the entry, but the level raised is
// that of the selected bow.
void BowLevelManager::IncreasePower(BowInfo* bowInfo) {
    if (!bowInfo) return;
    Pay(*bowInfo, bowInfo->upgradeCost);
    BowDataController::Increase_BP_Level(1);
    SetLvl(powerLvl, BowDataController::Get_BP_Level(-1));
    // The refresh inside Pay ran with the old level, so a second redraw is needed. At level 5 with
    // a balance of 100 and a cost of 50, that first redraw still offers the upgrade for the
    // remaining 50; this one sees level 6 and closes it.
    DisplayBow(bowInfo);
}

// Follows the same order as IncreasePower, on the attack speed track.
void BowLevelManager::IncreaseAttackSpeed(BowInfo* bowInfo) {
    if (!bowInfo) return;
    Pay(*bowInfo, bowInfo->upgradeCost);
    BowDataController::Increase_BAS_Level(1);
    SetLvl(attackSpeedLvl, BowDataController::Get_BAS_Level(-1));
    // Redraws with the raised level, which Pay's own refresh could not yet see.
    DisplayBow(bowInfo);
}

}  // namespace VelkorProject
