#pragma once
// An enemy whose attack animation shoots one Arrow from a point on its model.
//
// At the release the spawn point is turned to the hero's chest, so the arrow leaves at the spawn
// point's position and rotation towards his body whatever pose the clip has the arm in. Within its
// stopping distance it halts and shoots only with a line of fire from its spawn point (as it will be
// once it faces the hero) to that chest (LineOfFire, against lineOfFireMask); otherwise it walks on
// along its path (see Enemy).

#include "game/enemies/Enemy.h"
#include "platform/core/LayerMask.h"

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
    velkor::LayerMask lineOfFireMask;  // the static world that stops its arrows; empty: never blocked

    // The attack key frame: the spawn point turns to the hero's chest (when there is a hero), then a
    // copy of enemyArrow at the spawn point's position and rotation, set up with arrowSpeed,
    // arrowDamage and arrowRange less the copy's own local z scale (the arrow's length, so its tip
    // stops at arrowRange). Skipped without a template or a spawn point.
    void Attack();

    void OnEnable() override;
    void OnDisable() override;

   protected:
    [[nodiscard]] bool HasLineOfFire() const override;
};

}  // namespace VelkorProject
