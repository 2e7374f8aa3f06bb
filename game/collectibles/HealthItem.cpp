#include "game/collectibles/HealthItem.h"

#include <string>

#include "game/player/Player.h"
#include "game/player/SoundManager.h"
#include "game/progression/SavedKeys.h"
#include "game/run/GameManager.h"

namespace VelkorProject {

using namespace velkor;

void HealthItem::Reflect(TypeBuilder<HealthItem>& t) {
    t.Static("instance", &HealthItem::instance, false)
        .Field("countText", &HealthItem::countText)
        .StaticProperty("ItemCount", &HealthItem::ItemCount, &HealthItem::set_ItemCount)
        .Method("Use", &HealthItem::Use)
        .Method("UpdateCount", &HealthItem::UpdateCount);
}

int HealthItem::ItemCount() {
    return SavedKeys::HealthItem.GetInt();
}
void HealthItem::set_ItemCount(int value) {
    SavedKeys::HealthItem.SetInt(value);
}

void HealthItem::OnEnable() {
    instance = this;
    UpdateCount(0);
}

void HealthItem::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void HealthItem::UpdateCount(int amount) {
    set_ItemCount(ItemCount() + amount);
    if (countText) countText->set_text(std::to_string(ItemCount()));
}

void HealthItem::Use() {
    if (GameManager::instance && GameManager::instance->bossEntry) return;
    if (ItemCount() <= 0) return;
    Player* hero = Player::instance;
    if (!hero || hero->health >= hero->maxHealth) return;
    if (SoundManager::instance) SoundManager::instance->PlayHealSound();
    hero->UpdateHealth(hero->maxHealth, "");
    if (hero->healEffect) hero->healEffect->Play();
    UpdateCount(-1);
}

}  // namespace VelkorProject
