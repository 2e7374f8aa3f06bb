/*
 * Admits use while health is below the maximum, then adds a whole maxHealth and relies on
 * UpdateHealth to cap the result.
 */
#include "game/collectibles/HealthItem.h"

#include "game/common/ISoundManager.h"

namespace VelkorProject {

bool HealthItem::CanUse(const HeroBase& hero) const {
    return hero.health < hero.maxHealth;
}

void HealthItem::Apply(HeroBase& hero) {
    if (ISoundManager::instance) ISoundManager::instance->PlayHealSound();
    hero.UpdateHealth(hero.maxHealth, "");
    if (hero.healEffect) hero.healEffect->Play();
}

}  // namespace VelkorProject
