#pragma once
// The triple-arrow stick: dimmed and unresponsive while the hero cannot pay a triple shot.

#include "game/controls/DimmingAttackJoystick.h"

namespace VelkorProject {

class TripleAttackJoystick : public DimmingAttackJoystick<TripleAttackJoystick> {};

}  // namespace VelkorProject
