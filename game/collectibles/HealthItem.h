#pragma once
// The health potion: heals the hero to full. Refused at full health.
// The play-screen control and the refusals are shared (ConsumableItem.h).

#include "game/collectibles/ConsumableItem.h"

namespace VelkorProject {

class HealthItem : public ConsumableItem<HealthItem> {
   public:
    // The saved stock ("HealthItem").
    [[nodiscard]] static const SavedKey& Key() { return SavedKeys::HealthItem; }
    [[nodiscard]] bool CanUse(const HeroBase& hero) const;
    void Apply(HeroBase& hero);
};

}  // namespace VelkorProject
