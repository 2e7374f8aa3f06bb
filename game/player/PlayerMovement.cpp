#include "game/player/PlayerMovement.h"

#include <cmath>

#include "game/common/ISoundManager.h"
#include "game/controls/MovementJoystick.h"
#include "game/player/Player.h"
#include "game/progression/AbilityDataController.h"
#include "game/run/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Toggle.h"

namespace VelkorProject {

using namespace velkor;

namespace {
constexpr float kBoostFactor = 1.5f;
}  // namespace

void PlayerMovement::Reflect(TypeBuilder<PlayerMovement>& t) {
    t.Field("player", &PlayerMovement::player)
        .Field("joystick", &PlayerMovement::joystick)
        .Field("speed", &PlayerMovement::speed)
        .Field("speedBoostManaCost", &PlayerMovement::speedBoostManaCost)
        .Field("boostToggle", &PlayerMovement::boostToggle)
        .Field("defaultSpeed", &PlayerMovement::defaultSpeed)
        .Field("boostSpeed", &PlayerMovement::boostSpeed)
        .Field("movement", &PlayerMovement::movement)
        .Field("trail", &PlayerMovement::trail)
        .Field("t", &PlayerMovement::t)
        .Method("SetSpeedBoost", &PlayerMovement::SetSpeedBoost)
        .Method("Move", &PlayerMovement::Move);
}

void PlayerMovement::Awake() {
    player = GetComponent<Player>();
    defaultSpeed = speed;
    boostSpeed = speed * kBoostFactor;
    if (trail) trail->SetActive(false);
}

void PlayerMovement::Update() {
    Animator* animator = player ? player->animator.get() : nullptr;
    if (GameManager::instance && GameManager::instance->bossEntry) {
        if (animator) animator->SetBool("Run", false);
        return;
    }
    if (!player || player->isDead) return;

    if (player->mana <= 0) {
        // The switch's notification ends the boost; a switch that is not bound (or missing) must
        // not leave the hero boosting for free, so the boost is ended here as well.
        if (boostToggle) boostToggle->set_isOn(false);
        if (speed == boostSpeed) SetSpeedBoost(false);
    }

    // A stick set on the component wins; otherwise the play screen's movement stick.
    const Joystick* stick = joystick ? joystick.get() : MovementJoystick::instance;
    const float h = stick ? stick->Horizontal() : 0.0f;
    const float v = stick ? stick->Vertical() : 0.0f;
    Move(h, v);

    if (speed != boostSpeed) {
        t = 0.0f;
        return;
    }
    if (animator && animator->GetBool("Run")) t += Time::deltaTime;
    if (t > 1.0f) {
        t = 0.0f;
        player->UpdateMana(-speedBoostManaCost);
    }
}

void PlayerMovement::Move(float h, float v) {
    Animator* animator = player ? player->animator.get() : nullptr;
    if (h == 0.0f && v == 0.0f) {
        if (animator) animator->SetBool("Run", false);
        return;
    }
    if (animator && animator->GetInteger("Shoot") != 0) return;
    if (animator) animator->SetBool("Run", true);

    movement = WallSafe(transform()->position(), Vector3(h, 0.0f, v).normalized() * speed * Time::deltaTime);
    transform()->set_position(transform()->position() + movement);
    Transform* character = player ? player->character.get() : nullptr;
    if (character && movement.sqrMagnitude() > 0.0f)
        character->set_rotation(Quaternion::LookRotation(movement));
}

Vector3 PlayerMovement::WallSafe(Vector3 from, Vector3 step) {
    // The walk places the hero rather than pushing him, and the physics step only eases a body out
    // of a wall a little at a time: held against a wall he would creep into it until it pushed him
    // out the far side, off the arena, to fall for good. A step that would put him in a wall or a pillar
    // keeps only the part along it, so he slides; one that goes straight in is not taken.
    const int walls = velkor::LayerMask::GetMask({"Obstacle"});
    if (walls == 0) return step;
    auto clear = [&](Vector3 s) {
        return !velkor::Physics::CheckSphere(from + s + Vector3{0.0f, kWallProbeHeight, 0.0f},
                                             kWallProbeRadius, walls,
                                             velkor::QueryTriggerInteraction::Ignore);
    };
    // Already in one (a blow drove him there): the physics step is easing him out; not in the way.
    if (clear(step) || !clear(Vector3{})) return step;
    const Vector3 acrossX{step.x, 0.0f, 0.0f};
    const Vector3 acrossZ{0.0f, 0.0f, step.z};
    const bool xFirst = std::fabs(step.x) >= std::fabs(step.z);
    if (clear(xFirst ? acrossX : acrossZ)) return xFirst ? acrossX : acrossZ;
    if (clear(xFirst ? acrossZ : acrossX)) return xFirst ? acrossZ : acrossX;
    return Vector3{};
}

void PlayerMovement::SetSpeedBoost(bool b) {
    boostSpeed = defaultSpeed * kBoostFactor + AbilityDataController::GetSpeedBoostSpeed();
    Animator* animator = player ? player->animator.get() : nullptr;
    if (b) {
        // Heard as the sprint begins, not again while it goes on.
        if (speed != boostSpeed && ISoundManager::instance) ISoundManager::instance->PlaySpeedBoostSound();
        speed = boostSpeed;
        if (animator) animator->SetFloat("RunSpeed", kBoostFactor);
    } else {
        speed = defaultSpeed;
        if (animator) animator->SetFloat("RunSpeed", 1.0f);
    }
    if (trail) trail->SetActive(b);
}

}  // namespace VelkorProject
