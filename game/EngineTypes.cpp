/*
 * Enters the engine's component types in the registry, module by module with core first, then adds
 * CameraRig directly under its own name. RegisterGameTypes runs this before it registers any class
 * of the game.
 */
#include "game/EngineTypes.h"

#include "platform/anim/AnimTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/Reflection.h"
#include "platform/nav/NavTypes.h"
#include "platform/physics/PhysicsRegistration.h"
#include "platform/render/CameraRig.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiTypes.h"

namespace VelkorProject {

void RegisterEngineTypes() {
    velkor::RegisterCoreTypes();
    velkor::RegisterUiTypes();
    velkor::RegisterPhysicsTypes();
    velkor::RegisterNavTypes();
    velkor::RegisterAnimTypes();
    velkor::RegisterAudioTypes();
    velkor::RegisterRenderTypes();
    velkor::TypeRegistry::Register<velkor::CameraRig>("CameraRig");
}

}  // namespace VelkorProject
