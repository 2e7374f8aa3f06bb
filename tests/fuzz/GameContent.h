#pragma once
// Set-up shared by the targets that build the game's own objects (scene, prefab): the scratch copy
// of the content, every game and engine type, the layer names and the build list.

#include <string>

#include "game/GameTypes.h"
#include "platform/core/LayerMask.h"
#include "platform/core/SceneManager.h"
#include "tests/fuzz/FuzzSupport.h"

namespace velkor::fuzz {

// Call once per process (a function-local static in the target).
inline bool PrepareGameContent() {
    ScratchAssets::Get();
    VelkorProject::RegisterGameTypes();
    std::string error;
    LayerMask::LoadNames(&error);
    SceneManager::LoadBuildList(&error);
    return true;
}

}  // namespace velkor::fuzz
