#pragma once
// One bow of the shop's row, on its selection toggle: the bow's ID (its model on the hero and in
// the shop is the child named by the ID), its price and the price of one upgrade level, in Rudra
// or, with isRelic, in Relics. Turning the toggle on shows the bow in the shop; when the shop first
// opens, the entry of the equipped bow turns its toggle on.

#include <string>

#include "platform/core/Reflection.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace VelkorProject {

class BowInfo : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<BowInfo>& t);

    bool isRelic = false;
    int ID = 0;
    int cost = 50;
    int upgradeCost = 50;
    // The toggle on the same object, found at creation.
    velkor::Ref<velkor::Toggle> toggle;
    // Optional: the entry's price label, which reads "Owned" once the bow is owned.
    velkor::Ref<velkor::Text> priceText;

    // Shows this bow in the shop when b is true.
    void toggleValueChange(bool b);
    // The price label: its price as the scene wrote it, or "Owned".
    void ShowOwnership();

    static constexpr const char* kOwned = "Owned";

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

   private:
    std::string priceLabel_;  // the label's text at creation
};

}  // namespace VelkorProject
