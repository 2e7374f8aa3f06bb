#pragma once
// The shop's Relic counter: shows the saved balance each time the shop opens and when told to.

#include "platform/core/Reflection.h"
#include "platform/ui/Text.h"

namespace VelkorProject {

class ShopRelicCount : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<ShopRelicCount>& t);

    // The shop's counter, set when it is enabled.
    static inline ShopRelicCount* instance = nullptr;

    velkor::Ref<velkor::Text> relicText;

    void UpdateRelic();

    void OnEnable() override;
    void OnDestroy() override;
};

}  // namespace VelkorProject
