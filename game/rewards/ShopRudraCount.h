#pragma once
// The shop's Rudra counter: shows the saved balance each time the shop opens and when told to.

#include "platform/core/Reflection.h"
#include "platform/ui/Text.h"

namespace VelkorProject {

class ShopRudraCount : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<ShopRudraCount>& t);

    // The shop's counter, set when it is enabled.
    static inline ShopRudraCount* instance = nullptr;

    velkor::Ref<velkor::Text> rudraText;

    void UpdateRudra();

    void OnEnable() override;
    void OnDestroy() override;
};

}  // namespace VelkorProject
