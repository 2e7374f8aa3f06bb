#pragma once
// The boss's shoulder launchers. The missile state's clip calls MissileAttackStart and
// MissileAttackEnd (through EnemyAnimationEvents); in between, a volley routine throws one
// `projectile` every delayBetweenMissiles seconds, from the spawn points in turn, each aimed at a
// point scattered about the target (NextShot). The target is `target`, or the hero when none is set
// (a prefab cannot name the scene's hero). With no spawn point nothing is thrown.

#include <vector>

#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"
#include "platform/math/Vector3.h"

namespace velkor {
class Animator;
class Transform;
}  // namespace velkor

namespace VelkorProject {

class EnemyAnimationEvents;
class Projectile;

class Missile : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<Missile>& t);

    // Scatter of the aim point about the target, on the x axis and in height, and of the angle.
    static constexpr float kAimSpread = 6.0f;
    static constexpr float kAngleSpread = 10.0f;

    velkor::Ref<velkor::Animator> animator;                  // the boss's
    velkor::Ref<EnemyAnimationEvents> enemyAnimationEvents;  // beside animator, found at creation
    velkor::Ref<Projectile> projectile;
    std::vector<velkor::Ref<velkor::Transform>> projectileSpawnPoints;
    velkor::Ref<velkor::Transform> target;
    float delayBetweenMissiles = 0.1f;
    float throwAngle = 45.0f;
    int damage = 10;

    // One missile's aim: target + (r1, r2, 0) with r1, r2 in [-kAimSpread, kAimSpread], and
    // throwAngle plus a number in [-kAngleSpread, kAngleSpread]; drawn from the game's generator.
    struct Shot {
        velkor::Vector3 aimPoint;
        float angle = 0.0f;
    };
    [[nodiscard]] static Shot NextShot(velkor::Vector3 targetPosition, float throwAngle);

    void MissileAttackStart();
    void MissileAttackEnd();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

   private:
    velkor::Routine Volley();
    [[nodiscard]] velkor::Transform* Target() const;
};

}  // namespace VelkorProject
