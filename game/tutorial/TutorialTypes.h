#pragma once
// Registers the task panel, the training target, the training run and their helpers with the type
// registry (called from RegisterGameTypes; safe to call more than once).

namespace VelkorProject {

void RegisterTutorialTypes();

}  // namespace VelkorProject
