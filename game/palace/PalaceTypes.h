#pragma once
// Registers the boss palace's classes with the type registry (called from RegisterGameTypes; safe
// to call more than once).

namespace VelkorProject {

void RegisterPalaceTypes();

}  // namespace VelkorProject
