#pragma once
// Registers every component type and static class of the game with the runtime's type registry
// (scene files, automation and calls by name find them by these names).

namespace VelkorProject {

void RegisterGameTypes();

}  // namespace VelkorProject
