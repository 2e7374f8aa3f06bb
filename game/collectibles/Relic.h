#pragma once
// One piece of the second currency, lying on a relic spot.

#include "game/collectibles/Collectible.h"

namespace VelkorProject {

class Relic : public Collectible {
   public:
    static void Reflect(velkor::TypeBuilder<Relic>& t);

   protected:
    // Credits the relic through the scene's RelicManager; without one nothing is credited.
    void TakeEffect(HeroBase& hero) override;
};

}  // namespace VelkorProject
