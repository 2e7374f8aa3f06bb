/*
 * Plays the sound and the hero's effect where they exist, then leaves the strike to
 * FireBrahmastra, with no refusal of its own.
 */
#include "game/collectibles/BrahmastraItem.h"

#include "game/common/ISoundManager.h"

namespace VelkorProject {

bool BrahmastraItem::CanUse(const HeroBase& /*hero*/) const {
    return true;
}

void BrahmastraItem::Apply(HeroBase& hero) {
    if (ISoundManager::instance) ISoundManager::instance->PlayBrahmastraSound();
    if (hero.brahmastraEffect) hero.brahmastraEffect->Play();
    hero.FireBrahmastra();
}

}  // namespace VelkorProject
