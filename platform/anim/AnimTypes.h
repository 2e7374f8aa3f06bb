#pragma once
// Registers the animation components (Animator, Animation) with the type registry. Safe to call
// more than once; call it before loading scenes that use them.

namespace velkor {

void RegisterAnimTypes();

}  // namespace velkor
