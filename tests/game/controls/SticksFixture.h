#pragma once
// The play screen's sticks for the control tests: built and pressed with the shared stick scene
// (tests/support/StickScene.h), plus the static state of the game's sticks, cleared between tests.

#include "game/controls/AttackJoystick.h"
#include "game/controls/Handheld.h"
#include "game/controls/MovementJoystick.h"
#include "game/controls/PowerAttackJoystick.h"
#include "game/controls/TripleAttackJoystick.h"
#include "platform/ui/Screen.h"
#include "tests/support/StickScene.h"

namespace VelkorProject::controlstest {

using velkor::testing::Finger;
using velkor::testing::kHandleColour;
using velkor::testing::StickBuilder;

// Static state of the sticks and the vibration hook, cleared between tests.
inline void ResetStickStatics() {
    AttackJoystick::attackEvent.Clear();
    TripleAttackJoystick::attackEvent.Clear();
    PowerAttackJoystick::attackEvent.Clear();
    Handheld::Reset();
    velkor::Screen::Reset();
}

}  // namespace VelkorProject::controlstest
