#pragma once
// Registers the flying machine's component types (game/flying) with the type registry.

namespace VelkorProject {

void RegisterFlyingTypes();

}  // namespace VelkorProject
