/*
 * Uses the shared turret step to turn and to time the volleys, with t carrying the time between
 * frames. Fire passes the bow's settings to LooseArrows, then adds the sound and flash once per
 * volley, however many points there are.
 */
#include "game/traps/CrossBow.h"

#include "game/common/ISoundManager.h"
#include "game/player/Arrow.h"
#include "game/traps/TurretAim.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"

namespace VelkorProject {

using namespace velkor;

namespace {
constexpr float kFlashTime = 0.15f;  // seconds the flash shows
}  // namespace

// The range is shortened separately for each copy by its local z scale: a range of 15 and a scale
// of 1.5 give 13.5. One missing point or failed copy does not stop the rest of the volley.
void LooseArrows(const Arrow* enemyArrow, const std::vector<Ref<Transform>>& points, float speed, int damage,
                 float range) {
    if (!enemyArrow) return;
    for (const Ref<Transform>& point : points) {
        if (!point) continue;
        Arrow* arrow = Instantiate(enemyArrow, point->position(), point->rotation());
        if (!arrow) continue;
        // Less the arrow's own length, so its tip stops at the range.
        arrow->SetParameters(speed, damage, range - arrow->transform()->localScale().z);
    }
}

void CrossBow::Reflect(TypeBuilder<CrossBow>& t) {
    t.Field("player", &CrossBow::player)
        .Field("enemyArrow", &CrossBow::enemyArrow)
        .Field("arrowSpawnPoint", &CrossBow::arrowSpawnPoint)
        .Field("arrowSpeed", &CrossBow::arrowSpeed)
        .Field("arrowDamage", &CrossBow::arrowDamage)
        .Field("arrowRange", &CrossBow::arrowRange)
        .Field("t", &CrossBow::t)
        .Field("muzzleFlash", &CrossBow::muzzleFlash)
        .Field("shotSound", &CrossBow::shotSound)
        .Method("Fire", &CrossBow::Fire);
}

// Overwrites any player set in the scene with the current hero.
void CrossBow::Start() {
    player = HeroBase::instance;
    if (muzzleFlash) muzzleFlash->SetActive(false);
}

void CrossBow::Update() {
    if (TurretAim::Step(*transform(), player.get(), t, Time::deltaTime)) Fire();
}

// Keeps a flash from staying lit when the bow is disabled partway through it.
void CrossBow::OnDisable() {
    if (muzzleFlash) muzzleFlash->SetActive(false);
}

// Without a template it returns before the sound and flash, so nothing suggests a shot that was
// not made.
void CrossBow::Fire() {
    if (!enemyArrow) return;
    LooseArrows(enemyArrow.get(), arrowSpawnPoint, arrowSpeed, arrowDamage, arrowRange);
    if (shotSound && ISoundManager::instance) ISoundManager::instance->PlayOnce(shotSound);
    if (muzzleFlash) StartCoroutine(Flash());
}

// Relies on Fire having tested muzzleFlash, and tests it again after the wait.
Routine CrossBow::Flash() {
    muzzleFlash->SetActive(true);
    co_await WaitForSeconds(kFlashTime);
    if (muzzleFlash) muzzleFlash->SetActive(false);
}

}  // namespace VelkorProject
