#pragma once
// The power arrow under the PowerAttackJoystick: "Shoot" 3, the arrow leaves 0.8 s after the release.

#include "game/player/PlayerAttackMode.h"

namespace VelkorProject {

class PlayerPowerAttack : public PlayerAttackMode {
   public:
    PlayerPowerAttack();
};

}  // namespace VelkorProject
