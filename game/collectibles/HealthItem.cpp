#include "game/collectibles/HealthItem.h"

#include "game/player/SoundManager.h"

namespace VelkorProject {

bool HealthItem::CanUse(const Player& hero) const {
    return hero.health < hero.maxHealth;
}

void HealthItem::Apply(Player& hero) {
    if (SoundManager::instance) SoundManager::instance->PlayHealSound();
    hero.UpdateHealth(hero.maxHealth, "");
    if (hero.healEffect) hero.healEffect->Play();
}

}  // namespace VelkorProject
