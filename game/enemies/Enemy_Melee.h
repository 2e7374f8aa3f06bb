#pragma once
// An enemy whose attack animation does nothing by itself: its blows land through a Sword (or other
// contact weapon) on its model.

#include "game/enemies/Enemy.h"

namespace VelkorProject {

class Enemy_Melee : public Enemy {
   public:
    static void Reflect(velkor::TypeBuilder<Enemy_Melee>& t);

    // The attack key frame: the model's contact weapon carries the blow.
    void Attack();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace VelkorProject
