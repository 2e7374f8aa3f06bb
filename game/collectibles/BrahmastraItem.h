#pragma once
// The Brahmastra: half a second after use every enemy in the scene takes a 1000-point hit. Spent
// at the moment of use.
// The play-screen control and the refusals are shared (ConsumableItem.h).

#include "game/collectibles/ConsumableItem.h"

namespace VelkorProject {

class BrahmastraItem : public ConsumableItem<BrahmastraItem> {
   public:
    // The saved stock ("BrahmastraItem").
    [[nodiscard]] static const SavedKey& Key() { return SavedKeys::BrahmastraItem; }
    [[nodiscard]] bool CanUse(const HeroBase& hero) const;
    void Apply(HeroBase& hero);
};

}  // namespace VelkorProject
