/*
 * Adds the navigation components to the type registry under fixed names, after RegisterCoreTypes
 * has run, so one call covers both groups.
 */
#include "platform/nav/NavTypes.h"

#include "platform/core/Reflection.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshBox.h"
#include "platform/nav/NavMeshSurface.h"

namespace velkor {

void RegisterNavTypes() {
    RegisterCoreTypes();
    TypeRegistry::Register<NavMeshSurface>("NavMeshSurface");
    TypeRegistry::Register<NavMeshBox>("NavMeshBox");
    TypeRegistry::Register<NavMeshAgent>("NavMeshAgent");
}

}  // namespace velkor
