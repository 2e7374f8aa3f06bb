/*
 * Swaps the dormant trap set for the live one by toggling two scene objects; no record of the
 * switch is kept, so a repeated call just sets the same states again.
 */
#include "game/traps/TrapsManager.h"

#include "platform/core/GameObject.h"

namespace VelkorProject {

using namespace velkor;

void TrapsManager::Reflect(TypeBuilder<TrapsManager>& t) {
    t.Static("instance", &TrapsManager::instance, false)
        .Field("inactiveTraps", &TrapsManager::inactiveTraps)
        .Field("activeTraps", &TrapsManager::activeTraps)
        .Method("ActivateTraps", &TrapsManager::ActivateTraps);
}

void TrapsManager::Awake() {
    ClaimInstance();
}

void TrapsManager::OnDestroy() {
    ReleaseInstance();
}

void TrapsManager::ActivateTraps() {
    // Hiding first means the two sets are not both shown between the calls.
    if (inactiveTraps) inactiveTraps->SetActive(false);
    if (activeTraps) activeTraps->SetActive(true);
}

}  // namespace VelkorProject
