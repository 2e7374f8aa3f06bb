/*
 * Turns stick input into shots. FixedUpdate passes the stick's values to Aim, which stores the
 * direction and sets isAimingModeInitialized; the release event calls Attack, which uses both to
 * face the model and start the shot coroutine. The animator's "Shoot" integer is the lock between
 * the modes, as they read and set it on the same hero's animator. Whatever differs by mode is
 * reached through the pointers in mode_.
 */
#include "game/player/PlayerAttackMode.h"

#include "game/common/ISoundManager.h"
#include "game/common/Opponent.h"
#include "game/controls/Handheld.h"
#include "game/player/AimLine.h"
#include "game/player/Bow.h"
#include "game/player/Player.h"
#include "game/run/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/ui/Joystick.h"

namespace VelkorProject {

using namespace velkor;

namespace {
void Face(Transform* character, Vector3 direction) {
    // A zero vector has no direction to look in, so the model keeps its facing, as when the enemy
    // stands exactly on the hero's spot.
    if (character && direction.sqrMagnitude() > 0.0f)
        character->set_rotation(Quaternion::LookRotation(direction));
}
}  // namespace

void PlayerAttackMode::Awake() {
    player = GetComponent<Player>();
}

void PlayerAttackMode::Start() {
    if (AimLine* line = Line()) line->gameObject()->SetActive(false);
}

void PlayerAttackMode::OnEnable() {
    // The second argument is the key that OnDisable passes to Remove.
    mode_.attackEvent->Add([this](float releaseH, float releaseV) { Attack(releaseH, releaseV); }, this);
}

void PlayerAttackMode::OnDisable() {
    mode_.attackEvent->Remove(this);
}

void PlayerAttackMode::FixedUpdate() {
    if (!player || player->isDead) return;
    const Joystick* stick = mode_.stick();
    h = stick ? stick->Horizontal() : 0.0f;
    v = stick ? stick->Vertical() : 0.0f;
    Aim(h, v);
}

void PlayerAttackMode::Aim(float aimH, float aimV) {
    AimLine* line = Line();
    if (aimH == 0.0f && aimV == 0.0f) {
        if (line) line->gameObject()->SetActive(false);
        return;
    }
    isAimingModeInitialized = true;
    aimDirection = Vector3(aimH, 0.0f, aimV).normalized();
    if (!line) return;
    line->transform()->set_rotation(Quaternion::LookRotation(aimDirection));
    // Copied at every aiming step, so a changed bow range shows at once.
    if (const Bow* bow = BowOfPlayer()) line->range = bow->*mode_.range;
    line->SetInactive(Shoot() != 0);
    line->gameObject()->SetActive(true);
}

void PlayerAttackMode::Attack(float releaseH, float releaseV) {
    if (!player || player->isDead) return;
    if (GameManager::instance && GameManager::instance->bossEntry) return;

    if (isAimingModeInitialized) {
        if (releaseH == 0.0f && releaseV == 0.0f) {
            Handheld::Vibrate();
        } else if (Shoot() == 0) {
            // The last direction seen while aiming, not the release values.
            Face(player->character.get(), aimDirection);
            StartShot();
        }
    } else if (Shoot() == 0) {
        Opponent* nearest = GameManager::instance ? GameManager::instance->GetNearestEnemy() : nullptr;
        if (nearest) {
            Vector3 toEnemy = nearest->transform()->position() - transform()->position();
            // Without the height the model turns level and does not tilt: an offset of (3, 2, 4)
            // becomes (3, 0, 4).
            toEnemy.y = 0.0f;
            Face(player->character.get(), toEnemy);
        }
        StartShot();
    }
    // Also cleared after a cancelled release or one made during another shot, so the next tap is
    // not taken for an aimed one.
    isAimingModeInitialized = false;
}

void PlayerAttackMode::StartShot() {
    if (Animator* animator = player->animator.get()) animator->SetInteger("Shoot", mode_.shootValue);
    if (ISoundManager::instance) ISoundManager::instance->PlayBowDrawSound();
    StartCoroutine(ShotRoutine());
}

Routine PlayerAttackMode::ShotRoutine() {
    // Paid before the wait, so the mana is spent even if the hero dies during the draw.
    PayShot();
    co_await WaitForSeconds(mode_.drawDelay);
    LooseArrows();
}

void PlayerAttackMode::PayShot() {
    const Bow* bow = BowOfPlayer();
    if (player && bow) player->UpdateMana(-(bow->*mode_.manaCost));
}

void PlayerAttackMode::LooseArrows() {
    if (!player || player->isDead) return;
    if (Bow* bow = BowOfPlayer()) (bow->*mode_.shoot)();
}

int PlayerAttackMode::Shoot() const {
    const Animator* animator = player ? player->animator.get() : nullptr;
    return animator ? animator->GetInteger("Shoot") : 0;
}

AimLine* PlayerAttackMode::Line() const {
    return player ? ((*player).*mode_.aimLine).get() : nullptr;
}

Bow* PlayerAttackMode::BowOfPlayer() const {
    return player ? player->bow.get() : nullptr;
}

}  // namespace VelkorProject
