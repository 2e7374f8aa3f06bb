#pragma once
// What the hero fights, seen from the hero's side: something on the field that can be hit. Enemy
// (game/enemies) and the enemies derived from it are the only opponents, so a search for Opponent
// finds exactly the enemies, in the order they were created, without the hero's code naming them.

#include "game/common/IDamageable.h"
#include "platform/core/Reflection.h"

namespace VelkorProject {

class Opponent : public velkor::Component, public IDamageable {
   protected:
    Opponent() = default;
};

}  // namespace VelkorProject
