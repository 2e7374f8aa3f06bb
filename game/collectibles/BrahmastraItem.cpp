#include "game/collectibles/BrahmastraItem.h"

#include "game/player/SoundManager.h"

namespace VelkorProject {

bool BrahmastraItem::CanUse(const Player& /*hero*/) const {
    return true;
}

void BrahmastraItem::Apply(Player& hero) {
    if (SoundManager::instance) SoundManager::instance->PlayBrahmastraSound();
    if (hero.brahmastraEffect) hero.brahmastraEffect->Play();
    hero.FireBrahmastra();
}

}  // namespace VelkorProject
