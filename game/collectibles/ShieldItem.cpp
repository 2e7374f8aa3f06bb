/*
 * Permits use while no shield is active, then plays the sound and leaves the rest to
 * ActivateShield.
 */
#include "game/collectibles/ShieldItem.h"

#include "game/common/ISoundManager.h"

namespace VelkorProject {

bool ShieldItem::CanUse(const HeroBase& hero) const {
    return !hero.isShielded;
}

void ShieldItem::Apply(HeroBase& hero) {
    if (ISoundManager::instance) ISoundManager::instance->PlayShieldSound();
    hero.ActivateShield();
}

}  // namespace VelkorProject
