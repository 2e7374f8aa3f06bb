#pragma once
// The health potion: heals the hero to full. Refused at full health.
//
// The control of the play screen: its button calls Use, countText shows the saved stock. Every use
// is refused during a boss arrival, with no stock, or without a hero, and a refused use spends
// nothing.

#include "platform/core/Reflection.h"
#include "platform/ui/Text.h"

namespace VelkorProject {

class HealthItem : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<HealthItem>& t);

    // The item's control on the current screen, set when it is enabled.
    static inline HealthItem* instance = nullptr;

    velkor::Ref<velkor::Text> countText;

    // The saved stock ("HealthItem"); an absent key reads 0, or 100 in a development build.
    [[nodiscard]] static int ItemCount();
    static void set_ItemCount(int value);

    void Use();
    // Adds amount (negative to take) to the stock and shows the new value.
    void UpdateCount(int amount);

    void OnEnable() override;
    void OnDestroy() override;
};

}  // namespace VelkorProject
