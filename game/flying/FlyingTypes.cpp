/*
 * Makes the flying machine and the bomb marker known to the type registry, each under its class
 * name.
 */
#include "game/flying/FlyingTypes.h"

#include "game/flying/BombMarker.h"
#include "game/flying/FlyingMachine.h"
#include "platform/core/Reflection.h"

namespace VelkorProject {

void RegisterFlyingTypes() {
    using velkor::TypeRegistry;
    TypeRegistry::Register<FlyingMachine>("FlyingMachine");
    TypeRegistry::Register<BombMarker>("BombMarker");
}

}  // namespace VelkorProject
