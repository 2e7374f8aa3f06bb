#pragma once
// An enemy whose attack animation lobs a ballistic Projectile at the hero's chest. Within its
// stopping distance it halts and throws only with a line of fire from its spawn point (as it will be
// once it faces the hero) to that chest (LineOfFire, against lineOfFireMask); otherwise it walks on
// along its path (see Enemy).

#include "game/enemies/Enemy.h"
#include "platform/core/LayerMask.h"

namespace VelkorProject {

class Projectile;

class Enemy_Mage : public Enemy {
   public:
    static void Reflect(velkor::TypeBuilder<Enemy_Mage>& t);

    velkor::Ref<Projectile> projectile;  // the projectile template
    velkor::Ref<velkor::Transform> projectileSpawnPoint;
    float throwAngle = 30.0f;  // degrees above the horizontal
    int damage = 5;
    velkor::LayerMask lineOfFireMask;  // the static world that stops its bolts; empty: never blocked

    // The attack key frame: a copy of projectile at the spawn point's position with no rotation,
    // launched at the hero's position raised by 1.5 on y with throwAngle and damage. Skipped without
    // a template, a spawn point or a hero.
    void Attack();

    void OnEnable() override;
    void OnDisable() override;

   protected:
    [[nodiscard]] bool HasLineOfFire() const override;
};

}  // namespace VelkorProject
