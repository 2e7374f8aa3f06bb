#include "game/collectibles/ShieldItem.h"

#include <string>

#include "game/player/Player.h"
#include "game/player/SoundManager.h"
#include "game/progression/SavedKeys.h"
#include "game/run/GameManager.h"

namespace VelkorProject {

using namespace velkor;

void ShieldItem::Reflect(TypeBuilder<ShieldItem>& t) {
    t.Static("instance", &ShieldItem::instance, false)
        .Field("countText", &ShieldItem::countText)
        .StaticProperty("ItemCount", &ShieldItem::ItemCount, &ShieldItem::set_ItemCount)
        .Method("Use", &ShieldItem::Use)
        .Method("UpdateCount", &ShieldItem::UpdateCount);
}

int ShieldItem::ItemCount() {
    return SavedKeys::ShieldItem.GetInt();
}
void ShieldItem::set_ItemCount(int value) {
    SavedKeys::ShieldItem.SetInt(value);
}

void ShieldItem::OnEnable() {
    instance = this;
    UpdateCount(0);
}

void ShieldItem::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ShieldItem::UpdateCount(int amount) {
    set_ItemCount(ItemCount() + amount);
    if (countText) countText->set_text(std::to_string(ItemCount()));
}

void ShieldItem::Use() {
    if (GameManager::instance && GameManager::instance->bossEntry) return;
    if (ItemCount() <= 0) return;
    Player* hero = Player::instance;
    if (!hero || hero->isShielded) return;
    if (SoundManager::instance) SoundManager::instance->PlayShieldSound();
    hero->ActivateShield();
    UpdateCount(-1);
}

}  // namespace VelkorProject
