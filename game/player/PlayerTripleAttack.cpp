/*
 * Passes PlayerAttackMode the constant table that makes it the triple attack; the joystick is
 * looked up through a lambda, so one created after this table is still found.
 */
#include "game/player/PlayerTripleAttack.h"

#include "game/controls/TripleAttackJoystick.h"
#include "game/player/Bow.h"
#include "game/player/Player.h"

namespace VelkorProject {

namespace {
const PlayerAttackMode::ModeInfo kMode{
    2,
    0.6f,
    [] { return static_cast<velkor::Joystick*>(TripleAttackJoystick::instance); },
    &TripleAttackJoystick::attackEvent,
    &Player::tripleArrowAimLine,
    &Bow::tripleArrowManaCost,
    &Bow::tripleArrowRange,
    &Bow::ShootTripleArrow,
};
}  // namespace

PlayerTripleAttack::PlayerTripleAttack() : PlayerAttackMode(kMode) {}

}  // namespace VelkorProject
