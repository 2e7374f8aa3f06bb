#pragma once
// Registers the engine's component types the game's scenes use (core, UI, physics, navigation,
// animation, audio, rendering).

namespace VelkorProject {

void RegisterEngineTypes();

}  // namespace VelkorProject
