/*
 * Throws scattered projectiles in a steady rhythm between two key frames. The start event launches
 * the Volley coroutine, which loops over the spawn points, and the end event stops it. Volley
 * looks up the target again for each throw, so the aim follows a moving hero. Awake must find the
 * event hub before OnEnable subscribes.
 */
#include "game/enemies/Missile.h"

#include "game/common/HeroBase.h"
#include "game/enemies/EnemyAnimationEvents.h"
#include "game/enemies/Projectile.h"
#include "platform/anim/Animator.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"

namespace VelkorProject {

using namespace velkor;

void Missile::Reflect(TypeBuilder<Missile>& t) {
    t.Field("animator", &Missile::animator)
        .Field("enemyAnimationEvents", &Missile::enemyAnimationEvents)
        .Field("projectile", &Missile::projectile)
        .Field("projectileSpawnPoints", &Missile::projectileSpawnPoints)
        .Field("target", &Missile::target)
        .Field("delayBetweenMissiles", &Missile::delayBetweenMissiles)
        .Field("throwAngle", &Missile::throwAngle)
        .Field("damage", &Missile::damage)
        .Method("MissileAttackStart", &Missile::MissileAttackStart)
        .Method("MissileAttackEnd", &Missile::MissileAttackEnd);
}

// Only x and height are scattered, so z stays the target's. With a throwAngle of 45 the result
// lies between 35 and 55 degrees.
Missile::Shot Missile::NextShot(Vector3 targetPosition, float throwAngle) {
    const float r1 = Random::Range(-kAimSpread, kAimSpread);
    const float r2 = Random::Range(-kAimSpread, kAimSpread);
    const float angle = throwAngle + Random::Range(-kAngleSpread, kAngleSpread);
    return {targetPosition + Vector3{r1, r2, 0.0f}, angle};
}

void Missile::Awake() {
    enemyAnimationEvents = animator ? animator->GetComponent<EnemyAnimationEvents>() : nullptr;
}

void Missile::OnEnable() {
    if (!enemyAnimationEvents) return;
    enemyAnimationEvents->_MissileAttackStartEvent.Add([this] { MissileAttackStart(); }, this);
    enemyAnimationEvents->_MissileAttackEndEvent.Add([this] { MissileAttackEnd(); }, this);
}

void Missile::OnDisable() {
    if (!enemyAnimationEvents) return;
    enemyAnimationEvents->_MissileAttackStartEvent.Remove(static_cast<const void*>(this));
    enemyAnimationEvents->_MissileAttackEndEvent.Remove(static_cast<const void*>(this));
}

void Missile::MissileAttackStart() {
    Debug::Log("Missile Fire Start.");
    StartCoroutine(Volley());
}

void Missile::MissileAttackEnd() {
    Debug::Log("Missile Fire End.");
    // Volley's loop has no end of its own while spawn points remain, so this is what finishes it.
    // It stops every coroutine of this component, including one added later for another purpose.
    StopAllCoroutines();
}

Transform* Missile::Target() const {
    if (target) return target.get();
    // Null when there is neither a set target nor a hero; Volley then skips the throw.
    return HeroBase::instance ? HeroBase::instance->transform() : nullptr;
}

Routine Missile::Volley() {
    // Has to precede front(), which is undefined on an empty vector.
    if (projectileSpawnPoints.empty()) co_return;
    Ref<Transform> current = projectileSpawnPoints.front();
    size_t i = 0;
    for (;;) {
        // The list may have changed while the routine waited.
        if (projectileSpawnPoints.empty()) co_return;
        // The list may have shrunk during the wait. With i at 3 and only 2 points left, the
        // previous point is used once more and the next line sets i to 0.
        if (i < projectileSpawnPoints.size()) current = projectileSpawnPoints[i];
        i = (i + 1) % projectileSpawnPoints.size();
        Transform* aimAt = Target();
        // An empty entry, a lost target or a lost template costs only this throw; the routine
        // waits and goes on.
        if (current && aimAt && projectile) {
            if (Projectile* p = Instantiate(projectile.get(), current->position(), Quaternion::identity())) {
                const Shot shot = NextShot(aimAt->position(), throwAngle);
                p->Launch(shot.aimPoint, shot.angle, damage);
            }
        }
        // Kept outside the check above so that every pass suspends; a pass without a wait would
        // spin forever when nothing can be thrown.
        co_await WaitForSeconds(delayBetweenMissiles);
    }
}

}  // namespace VelkorProject
