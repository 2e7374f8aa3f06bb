#include "game/palace/MayaMahalBoss.h"

#include "game/palace/MayaMahalGameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"

namespace VelkorProject {

using namespace velkor;

void MayaMahalBoss::Reflect(TypeBuilder<MayaMahalBoss>& /*t*/) {}

void MayaMahalBoss::OnDestroy() {
    MayaMahalGameManager* palace = MayaMahalGameManager::instance;
    if (!palace || palace->gameObject()->IsDestroyScheduled()) return;
    // A scene switch makes the new scene the active one before it unloads the old one.
    const Scene* scene = gameObject()->scene();
    if (!scene || !scene->isLoaded || scene != Runtime::Current().ActiveScene()) return;
    palace->ReturnPlayerToMainArea();
}

}  // namespace VelkorProject
