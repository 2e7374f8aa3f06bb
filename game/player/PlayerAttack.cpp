/*
 * Fills one ModeInfo table and hands it to PlayerAttackMode, which keeps only a reference, so the
 * table has static lifetime and outlives each component.
 */
#include "game/player/PlayerAttack.h"

#include "game/controls/AttackJoystick.h"
#include "game/player/Bow.h"
#include "game/player/Player.h"

namespace VelkorProject {

namespace {
const PlayerAttackMode::ModeInfo kMode{
    1,
    0.25f,
    [] { return static_cast<velkor::Joystick*>(AttackJoystick::instance); },
    &AttackJoystick::attackEvent,
    &Player::normalArrowAimLine,
    &Bow::normalArrowManaCost,
    &Bow::normalArrowRange,
    &Bow::ShootNormalArrow,
};
}  // namespace

PlayerAttack::PlayerAttack() : PlayerAttackMode(kMode) {}

}  // namespace VelkorProject
