#include "game/collectibles/BrahmastraItem.h"

#include <string>

#include "game/player/Player.h"
#include "game/player/SoundManager.h"
#include "game/progression/SavedKeys.h"
#include "game/run/GameManager.h"

namespace VelkorProject {

using namespace velkor;

void BrahmastraItem::Reflect(TypeBuilder<BrahmastraItem>& t) {
    t.Static("instance", &BrahmastraItem::instance, false)
        .Field("countText", &BrahmastraItem::countText)
        .StaticProperty("ItemCount", &BrahmastraItem::ItemCount, &BrahmastraItem::set_ItemCount)
        .Method("Use", &BrahmastraItem::Use)
        .Method("UpdateCount", &BrahmastraItem::UpdateCount);
}

int BrahmastraItem::ItemCount() {
    return SavedKeys::BrahmastraItem.GetInt();
}
void BrahmastraItem::set_ItemCount(int value) {
    SavedKeys::BrahmastraItem.SetInt(value);
}

void BrahmastraItem::OnEnable() {
    instance = this;
    UpdateCount(0);
}

void BrahmastraItem::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void BrahmastraItem::UpdateCount(int amount) {
    set_ItemCount(ItemCount() + amount);
    if (countText) countText->set_text(std::to_string(ItemCount()));
}

void BrahmastraItem::Use() {
    if (GameManager::instance && GameManager::instance->bossEntry) return;
    if (ItemCount() <= 0) return;
    Player* hero = Player::instance;
    if (!hero) return;
    if (SoundManager::instance) SoundManager::instance->PlayBrahmastraSound();
    if (hero->brahmastraEffect) hero->brahmastraEffect->Play();
    hero->FireBrahmastra();
    UpdateCount(-1);
}

}  // namespace VelkorProject
