/*
 * Sells ability levels on the shop screen. A button click runs Increase, which checks the balance
 * and the cap, raises the saved level, takes the price and redraws through SetLvl. SetLvl draws
 * the pips of one ability but the buttons and notes of all three, because they share one balance.
 * Neither levels nor balance are cached here; both are read from the save store at every call, so
 * Refresh can be repeated at any time to catch up with changes made elsewhere.
 */
#include "game/progression/AbilityLevelManager.h"

#include <string>
#include <utility>

#include "game/progression/AbilityDataController.h"
#include "game/progression/BowLevelManager.h"
#include "game/progression/CurrencyCounters.h"
#include "game/progression/SavedKeys.h"
#include "platform/core/Transform.h"

namespace VelkorProject {

using namespace velkor;

void AbilityLevelManager::Reflect(TypeBuilder<AbilityLevelManager>& t) {
    t.Static("instance", &AbilityLevelManager::instance, false)
        .Field("upgradeCost", &AbilityLevelManager::upgradeCost)
        .Field("speedBoostLvl", &AbilityLevelManager::speedBoostLvl)
        .Field("tripleShotLvl", &AbilityLevelManager::tripleShotLvl)
        .Field("powerShotLvl", &AbilityLevelManager::powerShotLvl)
        .Field("speedBoostBtn", &AbilityLevelManager::speedBoostBtn)
        .Field("tripleShotBtn", &AbilityLevelManager::tripleShotBtn)
        .Field("powerShotBtn", &AbilityLevelManager::powerShotBtn)
        .Field("speedBoostCostText", &AbilityLevelManager::speedBoostCostText)
        .Field("tripleShotCostText", &AbilityLevelManager::tripleShotCostText)
        .Field("powerShotCostText", &AbilityLevelManager::powerShotCostText)
        .Field("speedBoostNoteText", &AbilityLevelManager::speedBoostNoteText)
        .Field("tripleShotNoteText", &AbilityLevelManager::tripleShotNoteText)
        .Field("powerShotNoteText", &AbilityLevelManager::powerShotNoteText)
        .Method("IncreaseSpeedBoost", &AbilityLevelManager::IncreaseSpeedBoost)
        .Method("IncreaseTripleShot", &AbilityLevelManager::IncreaseTripleShot)
        .Method("IncreasePowerShot", &AbilityLevelManager::IncreasePowerShot)
        .Method("SetLvl", &AbilityLevelManager::SetLvl)
        .Method("Refresh", &AbilityLevelManager::Refresh);
}

void AbilityLevelManager::Awake() {
    ClaimInstance();
    // The price labels are written once, so a later change of upgradeCost would affect the
    // purchases but not the text.
    const std::string cost = std::to_string(upgradeCost);
    for (Text* label : {speedBoostCostText.get(), tripleShotCostText.get(), powerShotCostText.get()})
        if (label) label->set_text(cost);
}

void AbilityLevelManager::OnDestroy() {
    ReleaseInstance();
}

void AbilityLevelManager::OnEnable() {
    Refresh();
}

void AbilityLevelManager::Refresh() {
    SetLvl(speedBoostLvl, AbilityDataController::Get_SB_Level());
    SetLvl(tripleShotLvl, AbilityDataController::Get_TS_Level());
    SetLvl(powerShotLvl, AbilityDataController::Get_PS_Level());
}

// A null t skips only the pips; the buttons and notes are still brought up to date.
void AbilityLevelManager::SetLvl(GameObject* t, int level) {
    if (t) {
        const auto& children = t->transform()->children();
        // All pips are hidden first so that a lower level than last time leaves none lit. The next
        // loop stops at the smaller of level and child count: level 3 with six children lights the
        // first three, and level 0 lights none.
        for (Transform* child : children) child->gameObject()->SetActive(false);
        for (int i = 0; i < level && i < static_cast<int>(children.size()); ++i)
            children[static_cast<size_t>(i)]->gameObject()->SetActive(true);
    }
    // The balance is compared with >=, so with a price of 50 a balance of exactly 50 is enough.
    const bool affordable = SavedKeys::RudraCount.GetInt() >= upgradeCost;
    const std::pair<Button*, void (AbilityLevelManager::*)()> buttons[] = {
        {speedBoostBtn.get(), &AbilityLevelManager::IncreaseSpeedBoost},
        {tripleShotBtn.get(), &AbilityLevelManager::IncreaseTripleShot},
        {powerShotBtn.get(), &AbilityLevelManager::IncreasePowerShot},
    };
    for (const auto& [button, upgrade] : buttons) {
        if (!button) continue;
        button->interactable = affordable;
        // SetLvl runs many times on the same buttons; without clearing first, listeners would pile
        // up and one click would buy several levels.
        button->onClick.RemoveAllListeners();
        // The member pointer is copied into the lambda because the buttons array is gone once
        // SetLvl returns.
        if (affordable) button->onClick.AddListener([this, upgrade = upgrade] { (this->*upgrade)(); }, this);
    }
    struct Note {
        Text* text;
        int level;
        int maxLevel;
    };
    const Note notes[] = {
        {speedBoostNoteText.get(), AbilityDataController::Get_SB_Level(),
         AbilityDataController::Max_SB_Level},
        {tripleShotNoteText.get(), AbilityDataController::Get_TS_Level(),
         AbilityDataController::Max_TS_Level},
        {powerShotNoteText.get(), AbilityDataController::Get_PS_Level(), AbilityDataController::Max_PS_Level},
    };
    for (const Note& note : notes) {
        if (!note.text) continue;
        const char* why = affordable ? "" : BowLevelManager::kShortRudra;
        // The top-level note wins over the shortage note, since more Rudra would not help an
        // ability that is already at its cap.
        note.text->set_text(note.level >= note.maxLevel ? BowLevelManager::kTopLevel : why);
    }
}

// Works for any ability through its getter and its raising function. Both conditions are tested
// again here because the buttons follow the balance only and stay clickable at the top level.
void AbilityLevelManager::Increase(int (*level)(), void (*raise)(int), int maxLevel, GameObject* pips) {
    if (SavedKeys::RudraCount.GetInt() < upgradeCost || level() >= maxLevel) return;
    raise(1);
    SavedKeys::RudraCount.SetInt(SavedKeys::RudraCount.GetInt() - upgradeCost);
    // This comes after the payment so that the buttons are judged by the new balance: with 70
    // Rudra and a price of 50, the remaining 20 switches off all three.
    SetLvl(pips, level());
    CurrencyCounters::RefreshRudra();
}

void AbilityLevelManager::IncreaseSpeedBoost() {
    Increase(&AbilityDataController::Get_SB_Level, &AbilityDataController::Increase_SB_Level,
             AbilityDataController::Max_SB_Level, speedBoostLvl);
}

void AbilityLevelManager::IncreaseTripleShot() {
    Increase(&AbilityDataController::Get_TS_Level, &AbilityDataController::Increase_TS_Level,
             AbilityDataController::Max_TS_Level, tripleShotLvl);
}

void AbilityLevelManager::IncreasePowerShot() {
    Increase(&AbilityDataController::Get_PS_Level, &AbilityDataController::Increase_PS_Level,
             AbilityDataController::Max_PS_Level, powerShotLvl);
}

}  // namespace VelkorProject
