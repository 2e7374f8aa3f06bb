#pragma once

namespace velkor {

// Registers NavMeshSurface, NavMeshBox and NavMeshAgent for scene files, Instantiate and scripts.
// Safe to call more than once.
void RegisterNavTypes();

}  // namespace velkor
