/*
 * Derives everything the chest counter shows from one saved number of stars. Writes made here go
 * through set_Coin, which saves first and then has RefreshData split the total into closed chests
 * and a remainder, so store, labels and bar agree. Other classes reach the live counter through
 * the static instance and write the store themselves when there is none.
 */
#include "game/rewards/Chest.h"

#include <string>

#include "game/progression/SavedKeys.h"
#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"

namespace VelkorProject {

using namespace velkor;

void Chest::Reflect(TypeBuilder<Chest>& t) {
    t.Static("instance", &Chest::instance, false)
        .Field("countText", &Chest::countText)
        .Field("starFillText", &Chest::starFillText)
        .Field("barFill", &Chest::barFill)
        .Field("requiredCoins", &Chest::requiredCoins)
        .Property("Coin", &Chest::Coin, &Chest::set_Coin)
        .Method("UpdateCount", &Chest::UpdateCount)
        .Method("OpenChest", &Chest::OpenChest)
        .Method("RefreshData", &Chest::RefreshData);
}

void Chest::Awake() {
    instance = this;
}

void Chest::OnEnable() {
    instance = this;
    // The saved total may have changed while this counter was disabled, so the display is rebuilt
    // on each enabling.
    RefreshData();
}

void Chest::OnDestroy() {
    // A counter enabled later may have taken the pointer over; it is cleared only while it still
    // points here.
    if (instance == this) instance = nullptr;
}

int Chest::Coin() const {
    return SavedKeys::ChestCoin.GetInt();
}

void Chest::set_Coin(int value) {
    SavedKeys::ChestCoin.SetInt(value);
    RefreshData();
}

void Chest::UpdateCount(int amount) {
    set_Coin(Coin() + amount * requiredCoins);
    if (amount <= 0 || !countText) return;
    Transform* badge = countText->transform()->parent();
    if (!badge) return;
    if (auto* animation = badge->gameObject()->GetComponent<Animation>()) animation->Play();
}

void Chest::OpenChest() {
    if (Coin() < requiredCoins) return;
    // Paid before the load, so the cost is already saved when the contents are rolled.
    UpdateCount(-1);
    SceneManager::LoadScene(kChestScene, LoadSceneMode::Additive);
}

void Chest::RefreshData() {
    // A zero or negative requirement would divide by zero; such a counter shows nothing.
    if (requiredCoins <= 0) return;
    // 57 stars at 25 a chest give 2 chests and 7 left over: the text "7/25" and a bar filled to
    // 0.28.
    const int coin = Coin();
    const int chests = coin / requiredCoins;
    const int remainder = coin % requiredCoins;
    if (countText) {
        countText->set_text(std::to_string(chests));
        if (Transform* badge = countText->transform()->parent()) badge->gameObject()->SetActive(chests > 0);
    }
    if (starFillText) starFillText->set_text(std::to_string(remainder) + "/" + std::to_string(requiredCoins));
    if (barFill) barFill->set_fillAmount(static_cast<float>(remainder) / static_cast<float>(requiredCoins));
}

}  // namespace VelkorProject
