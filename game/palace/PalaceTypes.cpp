/*
 * Enters four palace component classes in the type registry, each under a string that matches its
 * class name. Registering a further class takes its header above and one more line here.
 */
#include "game/palace/PalaceTypes.h"

#include "game/palace/BossPortal.h"
#include "game/palace/MayaMahalBoss.h"
#include "game/palace/MayaMahalGameManager.h"
#include "game/palace/Rotation.h"
#include "platform/core/Reflection.h"

namespace VelkorProject {

void RegisterPalaceTypes() {
    using velkor::TypeRegistry;
    TypeRegistry::Register<MayaMahalGameManager>("MayaMahalGameManager");
    TypeRegistry::Register<BossPortal>("BossPortal");
    TypeRegistry::Register<MayaMahalBoss>("MayaMahalBoss");
    TypeRegistry::Register<Rotation>("Rotation");
}

}  // namespace VelkorProject
