#pragma once
// A health or mana refill dropped by a killed enemy.

#include "game/collectibles/Collectible.h"

namespace VelkorProject {

class Pickup : public Collectible {
   public:
    static void Reflect(velkor::TypeBuilder<Pickup>& t);

    int healthAmount = 0;  // 0 for a mana pickup
    int manaAmount = 0;    // 0 for a health pickup

   protected:
    // Adds both amounts; only a non-zero amount shows its effect on the hero.
    void TakeEffect(HeroBase& hero) override;
};

}  // namespace VelkorProject
