/*
 * Moves the hero by a coroutine while his stick walk is disabled. Dive sets isDiving, disables
 * PlayerMovement and starts DiveMovement, which shifts the position each frame and advances
 * elapsed_, from which CooldownFraction is computed. Whether the time runs out or OnDisable stops
 * the dash, EndDive resets the flag and the walk together.
 */
#include "game/player/PlayerDive.h"

#include "game/common/ISoundManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerMovement.h"
#include "game/run/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

namespace VelkorProject {

using namespace velkor;

void PlayerDive::Reflect(TypeBuilder<PlayerDive>& t) {
    t.Field("player", &PlayerDive::player)
        .Field("playerMovement", &PlayerDive::playerMovement)
        .Field("diveDistance", &PlayerDive::diveDistance)
        .Field("diveTime", &PlayerDive::diveTime)
        .Field("isDiving", &PlayerDive::isDiving)
        .Method("Dive", &PlayerDive::Dive)
        .Property("CooldownFraction", &PlayerDive::CooldownFraction);
}

void PlayerDive::Awake() {
    player = GetComponent<Player>();
    playerMovement = GetComponent<PlayerMovement>();
}

void PlayerDive::Dive() {
    if (isDiving) return;
    if (GameManager::instance && GameManager::instance->bossEntry) return;
    if (player && player->isDead) return;

    isDiving = true;
    if (ISoundManager::instance) ISoundManager::instance->PlayDiveSound();
    if (playerMovement) playerMovement->set_enabled(false);
    if (player && player->animator) player->animator->Play("Dive", 0);
    Transform* character = player ? player->character.get() : nullptr;
    // Taken once, so the dash keeps its line even if the model turns; without a model the object's
    // own forward is used.
    const Vector3 direction = character ? character->forward() : transform()->forward();
    dash_ = StartCoroutine(DiveMovement(direction, diveDistance));
}

float PlayerDive::CooldownFraction() const {
    if (!isDiving || diveTime <= 0.0f) return 0.0f;
    // With diveTime 0.8 and elapsed_ 0.2 this gives 0.75. The clamp covers the last step, which
    // can carry elapsed_ past diveTime.
    return Mathf::Clamp01(1.0f - elapsed_ / diveTime);
}

void PlayerDive::OnDisable() {
    if (!isDiving) return;
    // Stopped before the walk returns, so the two never move the hero together.
    StopCoroutine(dash_);
    EndDive();
}

void PlayerDive::EndDive() {
    isDiving = false;
    if (playerMovement) playerMovement->set_enabled(true);
}

Routine PlayerDive::DiveMovement(Vector3 direction, float diveSpeed) {
    elapsed_ = 0.0f;
    while (elapsed_ < diveTime) {
        elapsed_ += Time::deltaTime;
        // Stopped by a wall like the walk, or the dash would carry him through it.
        transform()->set_position(
            transform()->position() +
            PlayerMovement::WallSafe(transform()->position(), direction * diveSpeed * Time::deltaTime));
        co_await NextFrame{};
    }
    EndDive();
}

}  // namespace VelkorProject
