#pragma once
// The power-arrow stick: dimmed and unresponsive while the hero cannot pay a power shot.

#include "game/controls/DimmingAttackJoystick.h"

namespace VelkorProject {

class PowerAttackJoystick : public DimmingAttackJoystick<PowerAttackJoystick> {};

}  // namespace VelkorProject
