#pragma once
// The normal arrow under the AttackJoystick: "Shoot" 1, the arrow leaves 0.25 s after the release.

#include "game/player/PlayerAttackMode.h"

namespace VelkorProject {

class PlayerAttack : public PlayerAttackMode {
   public:
    PlayerAttack();
};

}  // namespace VelkorProject
