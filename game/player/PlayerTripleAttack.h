#pragma once
// The fan of three arrows under the TripleAttackJoystick: "Shoot" 2, the arrows leave 0.6 s after the
// release.

#include "game/player/PlayerAttackMode.h"

namespace VelkorProject {

class PlayerTripleAttack : public PlayerAttackMode {
   public:
    PlayerTripleAttack();
};

}  // namespace VelkorProject
