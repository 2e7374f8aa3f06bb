#pragma once
// One bow of the shop's row, on its selection toggle: the bow's ID (its model on the hero and in
// the shop is the child named by the ID), its price and the price of one upgrade level, in Rudra
// or, with isRelic, in Relics. Turning the toggle on shows the bow in the shop; when the shop first
// opens, the entry of the equipped bow turns its toggle on.

#include "platform/core/Reflection.h"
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

    // Shows this bow in the shop when b is true.
    void toggleValueChange(bool b);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace VelkorProject
