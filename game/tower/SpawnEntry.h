#pragma once
// One entry of a tower level's spawn list (`enemy` in the game's names) and one lane's spawn point.

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/Value.h"

struct enemy {
    int spawnPointIndex = 0;                      // index into Spawner::spawnpoints
    velkor::Ref<velkor::GameObject> enemyPrefab;  // carries the tower Enemy
    float delay = 2.0f;                           // seconds after this entry before the next one
    bool newEnemy = false;                        // spawning it announces a new kind (Spawner::NewEnemy)
    std::string bigImage;                         // the popup's picture (a sprite under assets/ui)
    std::string smallImage;                       // the announcing button's picture
    std::string name;                             // popup texts
    std::string description;
    bool dead = false;  // an enemy of this entry has died; never cleared

    static void Reflect(velkor::RecordBuilder<enemy>& r) {
        r.Field("spawnPointIndex", &enemy::spawnPointIndex)
            .Field("enemyPrefab", &enemy::enemyPrefab)
            .Field("delay", &enemy::delay)
            .Field("newEnemy", &enemy::newEnemy)
            .Field("bigImage", &enemy::bigImage)
            .Field("smallImage", &enemy::smallImage)
            .Field("name", &enemy::name)
            .Field("description", &enemy::description)
            .Field("dead", &enemy::dead);
    }
};

struct spawnpoint {
    velkor::Ref<velkor::Transform> spawnPoint;  // position and facing of new enemies
    velkor::Ref<velkor::GameObject> warning;    // the lane's range-warning marker

    static void Reflect(velkor::RecordBuilder<spawnpoint>& r) {
        r.Field("spawnPoint", &spawnpoint::spawnPoint).Field("warning", &spawnpoint::warning);
    }
};
