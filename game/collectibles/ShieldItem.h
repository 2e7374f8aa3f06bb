#pragma once
// The shield: 10 seconds in which the hero takes no damage. Refused while a shield is up.
// The play-screen control and the refusals are shared (ConsumableItem.h).

#include "game/collectibles/ConsumableItem.h"

namespace VelkorProject {

class ShieldItem : public ConsumableItem<ShieldItem> {
   public:
    // The saved stock ("ShieldItem").
    [[nodiscard]] static const SavedKey& Key() { return SavedKeys::ShieldItem; }
    [[nodiscard]] bool CanUse(const HeroBase& hero) const;
    void Apply(HeroBase& hero);
};

}  // namespace VelkorProject
