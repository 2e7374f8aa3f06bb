#pragma once
// Left where a freeze arrow sticks: enemies whose colliders enter it freeze (their materials turn to
// the ice colour one after another) and thaw when it expires after `lifetime` seconds (plus the time
// its last freezing routine needs). Each later freeze of the same area starts 0.1 s sooner.

#include <vector>

#include "platform/core/Reflection.h"

class Enemy;

class FreezeArea : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<FreezeArea>& t);

    float lifetime = 4.0f;
    std::vector<velkor::Ref<Enemy>> frozenEnemies;
    float waitTimeBeforeFreezing = 0.3f;
    bool freezingEnemy = false;

    void Start() override;
    void OnTriggerEnter(velkor::Collider* other) override;

   private:
    velkor::Routine Lifetime();
    velkor::Routine freezeEnemy(velkor::GameObject* enemyObject);
};
