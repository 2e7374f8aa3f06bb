#pragma once
// Registers the traps, the trap banner and the map's intro cut-scene with the type registry (called
// from RegisterGameTypes; safe to call more than once).

namespace VelkorProject {

void RegisterTrapTypes();

}  // namespace VelkorProject
