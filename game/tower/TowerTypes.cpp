/*
 * Binds each tower component class to the string that stands for it in scene files and scripts.
 */
#include "game/tower/TowerTypes.h"

#include "game/tower/ArcheryStars.h"
#include "game/tower/Arrow.h"
#include "game/tower/BillBoard.h"
#include "game/tower/DestroyAfterTime.h"
#include "game/tower/Enemy.h"
#include "game/tower/Explosion.h"
#include "game/tower/FollowArrow.h"
#include "game/tower/FreezeArea.h"
#include "game/tower/MainGameData.h"
#include "game/tower/MainMenu.h"
#include "game/tower/Manager.h"
#include "game/tower/NewEnemyPopup.h"
#include "game/tower/PlaceOnGround.h"
#include "game/tower/PlayerArcher.h"
#include "game/tower/Ragdoll.h"
#include "game/tower/Spawner.h"
#include "game/tower/Tutorial.h"
#include "game/tower/WaterEffect.h"
#include "game/tower/WaterSplash.h"

using velkor::TypeRegistry;

// The strings are looked up by data outside the compiler's reach, so renaming a class is harmless
// here but changing its string breaks the scenes that use it. A new component needs its own line
// to get a name. Records such as enemy and spawnpoint have none, as they are described through
// RecordBuilder instead.
void RegisterTowerTypes() {
    TypeRegistry::Register<MainGameData>("MainGameData");
    TypeRegistry::Register<Manager>("Manager");
    TypeRegistry::Register<ArcheryStars>("ArcheryStars");
    TypeRegistry::Register<Spawner>("Spawner");
    TypeRegistry::Register<NewEnemyPopup>("NewEnemyPopup");
    TypeRegistry::Register<PlayerArcher>("PlayerArcher");
    // The leading colons pick the global Arrow, and likewise Enemy below; the prefixed strings
    // keep both apart from the main mode's names.
    TypeRegistry::Register<::Arrow>("TowerArrow");
    TypeRegistry::Register<::Enemy>("TowerEnemy");
    TypeRegistry::Register<Ragdoll>("Ragdoll");
    TypeRegistry::Register<FreezeArea>("FreezeArea");
    TypeRegistry::Register<Explosion>("Explosion");
    TypeRegistry::Register<PlaceOnGround>("PlaceOnGround");
    TypeRegistry::Register<FollowArrow>("FollowArrow");
    TypeRegistry::Register<BillBoard>("BillBoard");
    TypeRegistry::Register<WaterSplash>("WaterSplash");
    TypeRegistry::Register<WaterEffect>("WaterEffect");
    TypeRegistry::Register<DestroyAfterTime>("DestroyAfterTime");
    TypeRegistry::Register<MainMenu>("MainMenu");
    TypeRegistry::Register<Tutorial>("Tutorial");
}
