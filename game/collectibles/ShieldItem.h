#pragma once
// The shield: 10 seconds in which the hero takes no damage. Refused while a shield is up.
//
// The control of the play screen: its button calls Use, countText shows the saved stock. Every use
// is refused during a boss arrival, with no stock, or without a hero, and a refused use spends
// nothing.

#include "platform/core/Reflection.h"
#include "platform/ui/Text.h"

namespace VelkorProject {

class ShieldItem : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<ShieldItem>& t);

    // The item's control on the current screen, set when it is enabled.
    static inline ShieldItem* instance = nullptr;

    velkor::Ref<velkor::Text> countText;

    // The saved stock ("ShieldItem"); an absent key reads 0, or 100 in a development build.
    [[nodiscard]] static int ItemCount();
    static void set_ItemCount(int value);

    void Use();
    // Adds amount (negative to take) to the stock and shows the new value.
    void UpdateCount(int amount);

    void OnEnable() override;
    void OnDestroy() override;
};

}  // namespace VelkorProject
