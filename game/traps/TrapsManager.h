#pragma once
// Switches the main map's traps from the dormant set to the live one. Both sets are objects in the
// scene; a device is its set's child, so hiding a set stops every device in it (their steps do not
// run). The switch comes once per run, when the trap banner ends (TrapIntroScene::UnPauseScene).

#include "game/common/SingleInstance.h"
#include "platform/core/Reflection.h"

namespace VelkorProject {

class TrapsManager : public velkor::Component, public SingleInstance<TrapsManager> {
   public:
    static void Reflect(velkor::TypeBuilder<TrapsManager>& t);

    // The scene's trap sets, set at creation.
    using SingleInstance<TrapsManager>::instance;

    velkor::Ref<velkor::GameObject> inactiveTraps;  // the dormant set, shown until the switch
    velkor::Ref<velkor::GameObject> activeTraps;    // the live set, hidden until the switch

    // Hides inactiveTraps and shows activeTraps (either may be missing).
    void ActivateTraps();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace VelkorProject
