#pragma once
// An enemy whose attack animation shoots one Arrow from a point on its model.

#include "game/enemies/Enemy.h"

namespace VelkorProject {

class Arrow;

class Enemy_Archer : public Enemy {
   public:
    static void Reflect(velkor::TypeBuilder<Enemy_Archer>& t);

    velkor::Ref<Arrow> enemyArrow;                   // the arrow template
    velkor::Ref<velkor::Transform> arrowSpawnPoint;  // where (and facing where) it leaves
    float arrowSpeed = 35.0f;
    int arrowDamage = 1;
    float arrowRange = 15.0f;

    // The attack key frame: a copy of enemyArrow at the spawn point's position and rotation, set up
    // with arrowSpeed, arrowDamage and arrowRange less the copy's own local z scale (the arrow's
    // length, so its tip stops at arrowRange). Skipped without a template or a spawn point.
    void Attack();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace VelkorProject
