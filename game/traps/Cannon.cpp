/*
 * Each frame the shared turret step gets the shot timer t and answers whether to fire; Fire then
 * launches the projectile and starts a short coroutine for the flash.
 */
#include "game/traps/Cannon.h"

#include "game/common/ISoundManager.h"
#include "game/enemies/Projectile.h"
#include "game/traps/TurretAim.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"

namespace VelkorProject {

using namespace velkor;

namespace {
constexpr float kAimHeight = 1.5f;   // the throw lands on the hero's chest, not his feet
constexpr float kFlashTime = 0.15f;  // seconds the muzzle flash shows
}  // namespace

void Cannon::Reflect(TypeBuilder<Cannon>& t) {
    t.Field("player", &Cannon::player)
        .Field("projectile", &Cannon::projectile)
        .Field("projectileSpawnPoint", &Cannon::projectileSpawnPoint)
        .Field("throwAngle", &Cannon::throwAngle)
        .Field("damage", &Cannon::damage)
        .Field("t", &Cannon::t)
        .Field("muzzleFlash", &Cannon::muzzleFlash)
        .Field("shotSound", &Cannon::shotSound)
        .Method("Fire", &Cannon::Fire);
}

// Replaces any player set in the scene with the current hero. The flash is hidden so that it first
// shows with a shot.
void Cannon::Start() {
    player = HeroBase::instance;
    if (muzzleFlash) muzzleFlash->SetActive(false);
}

void Cannon::Update() {
    if (TurretAim::Step(*transform(), player.get(), t, Time::deltaTime)) Fire();
}

// Puts the flash out at once, in case the cannon is disabled during the 0.15 seconds it shows.
void Cannon::OnDisable() {
    if (muzzleFlash) muzzleFlash->SetActive(false);
}

void Cannon::Fire() {
    HeroBase* hero = player.get();
    if (!hero || !projectile || !projectileSpawnPoint) return;
    Projectile* shot =
        Instantiate(projectile.get(), projectileSpawnPoint->position(), Quaternion::identity());
    if (!shot) return;
    // Aims at where the hero stands at this moment, without leading him: at height 2 the target
    // point is at 3.5.
    shot->Launch(hero->transform()->position() + Vector3{0.0f, kAimHeight, 0.0f}, throwAngle, damage);
    if (shotSound && ISoundManager::instance) ISoundManager::instance->PlayOnce(shotSound);
    if (muzzleFlash) StartCoroutine(Flash());
}

// Fire tests muzzleFlash before starting this; the second test is there because the object may be
// gone after the wait.
Routine Cannon::Flash() {
    muzzleFlash->SetActive(true);
    co_await WaitForSeconds(kFlashTime);
    if (muzzleFlash) muzzleFlash->SetActive(false);
}

}  // namespace VelkorProject
