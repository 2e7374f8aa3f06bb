#include "game/collectibles/ShieldItem.h"

#include "game/player/SoundManager.h"

namespace VelkorProject {

bool ShieldItem::CanUse(const Player& hero) const {
    return !hero.isShielded;
}

void ShieldItem::Apply(Player& hero) {
    if (SoundManager::instance) SoundManager::instance->PlayShieldSound();
    hero.ActivateShield();
}

}  // namespace VelkorProject
