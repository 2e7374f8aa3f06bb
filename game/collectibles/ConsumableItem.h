#pragma once
// What the three consumable items share: the control on the play screen (its button calls Use,
// countText shows the saved stock) and the refusals every use goes through. A use is refused
// during a boss arrival, with no stock, without a hero, or when the item's own check says no; a
// refused use spends nothing.
//
// Item is the concrete class (CRTP). It provides
//   static const SavedKey& Key();        the saved stock
//   bool CanUse(const HeroBase& hero);     its own refusal
//   void Apply(HeroBase& hero);            the effect, sound included

#include <string>

#include "game/common/HeroBase.h"
#include "game/common/SingleInstance.h"
#include "game/progression/SavedKeys.h"
#include "game/run/GameManager.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace VelkorProject {

template <typename Item>
class ConsumableItem : public velkor::Component, public SingleInstance<Item> {
   public:
    // The item's control on the current screen, set when it is enabled.
    using SingleInstance<Item>::instance;

    velkor::Ref<velkor::Text> countText;

    // The saved stock; an absent key reads 0, or 100 in a development build.
    [[nodiscard]] static int ItemCount() { return Item::Key().GetInt(); }
    static void set_ItemCount(int value) { Item::Key().SetInt(value); }

    void Use() {
        if (GameManager::instance && GameManager::instance->bossEntry) return;
        if (ItemCount() <= 0) return;
        HeroBase* hero = HeroBase::instance;
        auto& self = static_cast<Item&>(*this);
        if (!hero || !self.CanUse(*hero)) return;
        self.Apply(*hero);
        UpdateCount(-1);
    }

    // Adds amount (negative to take) to the stock and shows the new value. The item's button (on
    // the same object) takes its disabled look while the stock is empty; a press then does nothing,
    // as Use would refuse it anyway.
    void UpdateCount(int amount) {
        set_ItemCount(ItemCount() + amount);
        const int count = ItemCount();
        if (countText) countText->set_text(std::to_string(count));
        if (auto* button = this->template GetComponent<velkor::Button>()) button->interactable = count > 0;
    }

    void OnEnable() override {
        this->ClaimInstance();
        UpdateCount(0);
    }
    void OnDestroy() override { this->ReleaseInstance(); }

    static void Reflect(velkor::TypeBuilder<Item>& t) {
        t.Static("instance", &ConsumableItem::instance, false)
            .Field("countText", &ConsumableItem::countText)
            .StaticProperty("ItemCount", &ConsumableItem::ItemCount, &ConsumableItem::set_ItemCount)
            .Method("Use", &ConsumableItem::Use)
            .Method("UpdateCount", &ConsumableItem::UpdateCount);
    }
};

}  // namespace VelkorProject
