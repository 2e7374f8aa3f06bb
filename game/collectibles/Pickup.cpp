/*
 * Gives the hero a fixed amount of health and mana, updating both values before playing the
 * particles for whichever amount is positive.
 */
#include "game/collectibles/Pickup.h"

#include "game/common/HeroBase.h"

namespace VelkorProject {

using namespace velkor;

void Pickup::Reflect(TypeBuilder<Pickup>& t) {
    t.Field("healthAmount", &Pickup::healthAmount).Field("manaAmount", &Pickup::manaAmount);
}

void Pickup::TakeEffect(HeroBase& hero) {
    hero.UpdateHealth(healthAmount, "");
    hero.UpdateMana(manaAmount);
    if (healthAmount > 0 && hero.healthParticle) hero.healthParticle->Play();
    if (manaAmount > 0 && hero.manaParticle) hero.manaParticle->Play();
}

}  // namespace VelkorProject
