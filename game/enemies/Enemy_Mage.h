#pragma once
// An enemy whose attack animation lobs a ballistic Projectile at the hero's chest.

#include "game/enemies/Enemy.h"

namespace VelkorProject {

class Projectile;

class Enemy_Mage : public Enemy {
   public:
    static void Reflect(velkor::TypeBuilder<Enemy_Mage>& t);

    velkor::Ref<Projectile> projectile;  // the projectile template
    velkor::Ref<velkor::Transform> projectileSpawnPoint;
    float throwAngle = 30.0f;  // degrees above the horizontal
    int damage = 5;

    // The attack key frame: a copy of projectile at the spawn point's position with no rotation,
    // launched at the hero's position raised by 1.5 on y with throwAngle and damage. Skipped without
    // a template, a spawn point or a hero.
    void Attack();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace VelkorProject
