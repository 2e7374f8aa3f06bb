#pragma once
// The achievement screen's Rudra counter, the landing point of the rows' flying icons. It shows the
// saved balance when the screen opens and whenever an icon lands.

#include "platform/core/Reflection.h"
#include "platform/ui/Text.h"

namespace VelkorProject {

class AchievementRudraCount : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<AchievementRudraCount>& t);

    // The screen's counter, set at creation and whenever it is enabled.
    static inline AchievementRudraCount* instance = nullptr;

    velkor::Ref<velkor::GameObject> icon;  // where the flying icons land
    velkor::Ref<velkor::Text> rudraText;

    void UpdateRudra();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};

}  // namespace VelkorProject
