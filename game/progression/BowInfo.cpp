/*
 * Links one bow entry's toggle to the shop display: a change of the toggle reaches
 * toggleValueChange, which hands the entry to BowLevelManager. The price label switches between
 * its original text and the owned mark, so that text is kept in Awake before ShowOwnership can
 * overwrite it.
 */
#include "game/progression/BowInfo.h"

#include "game/progression/BowDataController.h"
#include "game/progression/BowLevelManager.h"

namespace VelkorProject {

using namespace velkor;

void BowInfo::Reflect(TypeBuilder<BowInfo>& t) {
    t.Field("isRelic", &BowInfo::isRelic)
        .Field("ID", &BowInfo::ID)
        .Field("cost", &BowInfo::cost)
        .Field("upgradeCost", &BowInfo::upgradeCost)
        .Field("toggle", &BowInfo::toggle)
        .Field("priceText", &BowInfo::priceText)
        .Method("toggleValueChange", &BowInfo::toggleValueChange)
        .Method("ShowOwnership", &BowInfo::ShowOwnership);
}

void BowInfo::Awake() {
    toggle = GetComponent<Toggle>();
    if (toggle) toggle->onValueChanged.AddListener([this](bool b) { toggleValueChange(b); }, this);
    if (priceText) priceLabel_ = priceText->text();
}

void BowInfo::OnEnable() {
    ShowOwnership();
}

void BowInfo::ShowOwnership() {
    if (priceText) priceText->set_text(BowDataController::IsBought(this) ? kOwned : priceLabel_);
}

void BowInfo::OnDestroy() {
    // The listener captures this, so it must not outlive the entry.
    if (toggle) toggle->onValueChanged.RemoveListeners(this);
}

void BowInfo::Start() {
    // Runs in Start because toggleValueChange does nothing until BowLevelManager has set its
    // instance in its own Awake.
    if (ID != BowDataController::SelectedBowID() || !toggle) return;
    // A toggle that is already on would not notify; the equipped bow must show either way.
    if (toggle->isOn()) {
        toggleValueChange(true);
    } else {
        toggle->set_isOn(true);
    }
}

void BowInfo::toggleValueChange(bool b) {
    // Turning a toggle off is ignored; the display changes when another bow is turned on.
    if (b && BowLevelManager::instance) BowLevelManager::instance->DisplayBow(this);
}

}  // namespace VelkorProject
