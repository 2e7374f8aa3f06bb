#pragma once
// The Brahmastra: half a second after use every enemy in the scene takes a 1000-point hit. Spent
// at the moment of use.
//
// The control of the play screen: its button calls Use, countText shows the saved stock. Every use
// is refused during a boss arrival, with no stock, or without a hero, and a refused use spends
// nothing.

#include "platform/core/Reflection.h"
#include "platform/ui/Text.h"

namespace VelkorProject {

class BrahmastraItem : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<BrahmastraItem>& t);

    // The item's control on the current screen, set when it is enabled.
    static inline BrahmastraItem* instance = nullptr;

    velkor::Ref<velkor::Text> countText;

    // The saved stock ("BrahmastraItem"); an absent key reads 0, or 100 in a development build.
    [[nodiscard]] static int ItemCount();
    static void set_ItemCount(int value);

    void Use();
    // Adds amount (negative to take) to the stock and shows the new value.
    void UpdateCount(int amount);

    void OnEnable() override;
    void OnDestroy() override;
};

}  // namespace VelkorProject
