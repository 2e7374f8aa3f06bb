/*
 * Supplies the settings that turn PlayerAttackMode into the power attack; the joystick entry is a
 * function, so its instance is read when called rather than at static initialization.
 */
#include "game/player/PlayerPowerAttack.h"

#include "game/controls/PowerAttackJoystick.h"
#include "game/player/Bow.h"
#include "game/player/Player.h"

namespace VelkorProject {

namespace {
const PlayerAttackMode::ModeInfo kMode{
    3,
    0.8f,
    [] { return static_cast<velkor::Joystick*>(PowerAttackJoystick::instance); },
    &PowerAttackJoystick::attackEvent,
    &Player::powerArrowAimLine,
    &Bow::powerArrowManaCost,
    &Bow::powerArrowRange,
    &Bow::ShootPowerArrow,
};
}  // namespace

PlayerPowerAttack::PlayerPowerAttack() : PlayerAttackMode(kMode) {}

}  // namespace VelkorProject
