/*
 * Checks the traps and cut-scenes saved in the IntoTheDark scene: which references are set, which
 * objects start active, which sounds play and where the trap volumes lie. SetUp loads the scene
 * anew for each test, and the tests then reach its objects through the manager singletons, by
 * path, or by type. The live trap set starts switched off, so tests that need it running call
 * ActivateTraps first. ASSERT guards what later lines dereference or index, while EXPECT lets the
 * remaining devices still be reported in the same run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "game/enemies/Projectile.h"
#include "game/player/Arrow.h"
#include "game/run/GameManager.h"
#include "game/traps/Cannon.h"
#include "game/traps/CrossBow.h"
#include "game/traps/FanAttack.h"
#include "game/traps/IntroScene.h"
#include "game/traps/NeedleAttack.h"
#include "game/traps/PoisonAttack.h"
#include "game/traps/StoneArrow.h"
#include "game/traps/TrapIntroScene.h"
#include "game/traps/TrapsManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "tests/support/ShippedScene.h"

using namespace velkor;
using namespace VelkorProject;

namespace {

// The main map's traps and cut-scenes as shipped: both trap sets, every live device wired to what
// it needs, the banner and the intro with their animations, and a layout that leaves the arena's
// paths and spots free.
class IntoTheDarkTraps : public velkor::testing::ShippedScene {
   protected:
    // A fatal failure inside Load would by itself leave only Load. The wrapper makes it fatal here
    // as well, and googletest then skips the test body, so no test reads a scene that failed to
    // load.
    void SetUp() override {
        ShippedScene::SetUp();
        ASSERT_NO_FATAL_FAILURE(Load("IntoTheDark"));
    }
    // The true argument takes in inactive objects. The wiring tests depend on it, because they
    // look for cannons and crossbows while the live set is still switched off.
    template <typename T>
    static std::vector<T*> All() {
        return Runtime::Current().FindObjectsOfType<T>(true);
    }
    // A missing path is recorded as a failure but still yields the origin, because ASSERT cannot
    // be used in a function that returns a value. When a path failure is reported, later results
    // for that place are about the origin and say nothing about the map.
    static Vector3 At(const char* path) {
        GameObject* go = GameObject::Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go ? go->transform()->position() : Vector3{};
    }
    template <typename T>
    static void ExpectTriggers(const char* type) {
        // An ASSERT in here returns from this helper alone, so the caller still goes on to the
        // next trap type. The count is checked first because the loop would pass silently on an
        // empty list.
        const std::vector<T*> traps = All<T>();
        EXPECT_GE(traps.size(), 1u) << type;
        for (T* trap : traps) {
            const auto colliders = trap->gameObject()->template GetComponents<Collider>();
            // Only colliders on the trap's own object count, not those on its children. There must
            // be at least one, and a single solid one among several is enough to fail.
            ASSERT_FALSE(colliders.empty()) << type << " " << trap->gameObject()->name();
            for (Collider* c : colliders) EXPECT_TRUE(c->isTrigger) << trap->gameObject()->name();
            EXPECT_NE(trap->gameObject()->template GetComponent<Animator>(), nullptr)
                << trap->gameObject()->name();
        }
    }
};

TEST_F(IntoTheDarkTraps, TheDormantSetShowsAndTheLiveSetWaits) {
    TrapsManager* traps = TrapsManager::instance;
    ASSERT_NE(traps, nullptr);
    ASSERT_TRUE(traps->inactiveTraps);
    ASSERT_TRUE(traps->activeTraps);
    // The dormant set must really be showing, so its parents have to be active too. For the live
    // set its own flag must be off, since that is the flag the swap below has to turn on.
    EXPECT_TRUE(traps->inactiveTraps->activeInHierarchy());
    EXPECT_FALSE(traps->activeTraps->activeSelf());
    EXPECT_GT(traps->inactiveTraps->transform()->childCount(), 0);
    // Nothing that hurts is in the dormant set.
    for (Component* c : traps->inactiveTraps->GetComponentsInChildren<Component>(true)) {
        // The cast also matches classes derived from Cannon, and the search above covers hidden
        // children, so a switched-off cannon in the dormant set fails as well.
        EXPECT_EQ(dynamic_cast<Cannon*>(c), nullptr);
        EXPECT_EQ(dynamic_cast<PoisonAttack*>(c), nullptr);
    }
    traps->ActivateTraps();
    EXPECT_FALSE(traps->inactiveTraps->activeSelf());
    EXPECT_TRUE(traps->activeTraps->activeInHierarchy());
}

TEST_F(IntoTheDarkTraps, EveryLiveDeviceIsWired) {
    for (Cannon* c : All<Cannon>()) {
        const std::string name = c->gameObject()->name();
        // Fatal because the next line reaches through the projectile to its Rigidbody. The other
        // references are only tested for being set, so they can all be reported together.
        ASSERT_TRUE(c->projectile) << name;
        EXPECT_TRUE(c->projectile->gameObject()->GetComponent<Rigidbody>()) << name;
        EXPECT_TRUE(c->projectileSpawnPoint) << name;
        EXPECT_TRUE(c->muzzleFlash) << name;
        EXPECT_NE(c->shotSound, nullptr) << name;
    }
    for (CrossBow* c : All<CrossBow>()) {
        const std::string name = c->gameObject()->name();
        EXPECT_TRUE(c->enemyArrow) << name;
        // An empty list would let the loop below pass without checking a single spawn point.
        EXPECT_FALSE(c->arrowSpawnPoint.empty()) << name;
        for (const auto& p : c->arrowSpawnPoint) EXPECT_TRUE(p) << name;
        EXPECT_TRUE(c->muzzleFlash) << name;
        EXPECT_NE(c->shotSound, nullptr) << name;
    }
    // The loops above prove nothing if the scene holds no turret of a kind, so the counts are
    // checked as well.
    EXPECT_GE(All<Cannon>().size(), 1u);
    EXPECT_GE(All<CrossBow>().size(), 1u);
    const std::vector<StoneArrow*> shooters = All<StoneArrow>();
    ASSERT_GE(shooters.size(), 1u);
    for (StoneArrow* s : shooters) {
        EXPECT_TRUE(s->enemyArrow);
        EXPECT_NE(s->warningSound, nullptr);
        ASSERT_FALSE(s->arrowSpawnPoint.empty());
        // Every spawn point is a lane with its own beam. The beam has to be the first child,
        // because it is fetched by index 0, and the child count is checked before that fetch.
        for (const auto& p : s->arrowSpawnPoint) {
            ASSERT_TRUE(p);
            ASSERT_GT(p->childCount(), 0) << "a lane without its beam";
            EXPECT_EQ(p->GetChild(0)->name(), "Beam");
        }
    }
    ExpectTriggers<FanAttack>("FanAttack");
    ExpectTriggers<NeedleAttack>("NeedleAttack");
    ExpectTriggers<PoisonAttack>("PoisonAttack");
}

TEST_F(IntoTheDarkTraps, TheBannerAndTheIntroAreWiredAndRunOnUnscaledTime) {
    TrapIntroScene* banner = TrapIntroScene::instance;
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(banner->animator);
    ASSERT_TRUE(banner->text);
    EXPECT_NE(banner->stingSound, nullptr);
    // Unscaled time keeps the animation moving while the game's time scale is lowered or zero.
    EXPECT_EQ(banner->animator->updateMode, AnimatorUpdateMode::UnscaledTime);
    EXPECT_EQ(banner->animator->gameObject(), banner->gameObject()) << "its key frames call the banner";
    EXPECT_TRUE(banner->animator->HasState(TrapIntroScene::kBannerState));
    // The animator is saved switched off, so loading the scene does not start the banner by
    // itself.
    EXPECT_FALSE(banner->animator->enabled());

    IntroScene* intro = IntroScene::instance;
    ASSERT_NE(intro, nullptr);
    ASSERT_TRUE(intro->animator);
    EXPECT_EQ(intro->animator->updateMode, AnimatorUpdateMode::UnscaledTime);
    EXPECT_EQ(intro->animator->gameObject(), intro->gameObject());
    EXPECT_TRUE(intro->animator->HasState("IntroAnim"));
    EXPECT_NE(intro->introSound, nullptr);
}

// The banner stings, the title card swells, the turrets bang and twang, the stone shooter beeps its
// warning: each through the scene's sound player.
TEST_F(IntoTheDarkTraps, TheCutScenesAndTheTurretsAreHeard) {
    (void)AudioSystem::Current().TakePlaybacks();
    // The playback record was emptied just above, so whatever is collected at the end was caused
    // by the calls and steps of this test.
    TrapIntroScene::instance->ShowIntroScene(TrapIntroScene::kBannerText);
    IntroScene::instance->ShowIntroScene();
    TrapsManager::instance->ActivateTraps();
    // Gives the newly activated turrets a frame before Fire is called on them directly.
    rt.StepHeadless();
    All<Cannon>().front()->Fire();
    All<CrossBow>().front()->Fire();
    // The stone shooter counts only while a run is played.
    GameManager::instance->set_GameState(GameState::GameStart);
    // Puts the timer far ahead, so that the warning falls due in the single step below and no long
    // wait has to be simulated.
    All<StoneArrow>().front()->t = 1000.0f;
    rt.StepHeadless();
    std::vector<std::string> heard;
    // Taking the playbacks empties the record, so the names are gathered once and then searched
    // for each clip. Order and repeats do not matter.
    for (const Playback& p : AudioSystem::Current().TakePlaybacks()) heard.push_back(p.clip);
    for (const char* clip : {"trap_banner", "intro_swell", "trap_cannon", "trap_twang", "trap_warning"})
        EXPECT_NE(std::find(heard.begin(), heard.end(), clip), heard.end()) << clip;
}

// Contact volumes stay off the places a run needs: enemy spawn points, the hero's start, the boss
// platform, rune and relic spots.
TEST_F(IntoTheDarkTraps, NoTrapVolumeCoversASpawnOrASpot) {
    // Each position is stored with its path so that a failure can name the place that is covered.
    std::vector<std::pair<std::string, Vector3>> spots;
    for (const char* path :
         {"/GameManager/SpawnPoint0", "/GameManager/SpawnPoint1", "/GameManager/SpawnPoint2",
          "/GameManager/SpawnPoint3", "/Player", "/BossPlatform", "/RuneSpots/RuneSpot0",
          "/RuneSpots/RuneSpot1", "/RuneSpots/RuneSpot2", "/Relics/RelicSpot0", "/Relics/RelicSpot1",
          "/Relics/RelicSpot2", "/Relics/RelicSpot3", "/Relics/RelicSpot4"})
        spots.emplace_back(path, At(path));
    TrapsManager::instance->ActivateTraps();
    std::vector<Collider*> volumes;
    // Only the three contact traps are gathered, the same types that ExpectTriggers checks.
    // Cannons and crossbows are left out.
    for (auto* t : All<FanAttack>())
        for (Collider* c : t->gameObject()->GetComponents<Collider>()) volumes.push_back(c);
    for (auto* t : All<NeedleAttack>())
        for (Collider* c : t->gameObject()->GetComponents<Collider>()) volumes.push_back(c);
    for (auto* t : All<PoisonAttack>())
        for (Collider* c : t->gameObject()->GetComponents<Collider>()) volumes.push_back(c);
    ASSERT_FALSE(volumes.empty());
    for (Collider* c : volumes) {
        // Height is ignored, so a volume above or below a spot counts as covering it. A volume
        // from x 2 to 4 and z 0 to 1 is widened to 1.5 to 4.5 and -0.5 to 1.5: a spot at x 4.4, z
        // 1 is covered, while one at exactly x 4.5 is not, as the comparisons are strict.
        const Bounds b = c->bounds();
        for (const auto& [name, p] : spots) {
            // A body's width of room around each spot.
            const bool inside = p.x > b.min().x - 0.5f && p.x < b.max().x + 0.5f && p.z > b.min().z - 0.5f &&
                                p.z < b.max().z + 0.5f;
            EXPECT_FALSE(inside) << c->gameObject()->name() << " covers " << name;
        }
    }
}

// The turrets' pedestals are baked into the navmesh; every spawn point still reaches the hero's
// start and the boss platform.
TEST_F(IntoTheDarkTraps, EnemiesStillReachTheHeroFromEverySpawnPoint) {
    NavMeshSurface* surface = Runtime::Current().FindObjectsOfType<NavMeshSurface>().front();
    const auto mesh = surface->navMesh();
    // The mesh is tested before use, and the surface's own error text explains why there is none.
    ASSERT_TRUE(mesh) << surface->lastError();
    for (const char* spawn : {"/GameManager/SpawnPoint0", "/GameManager/SpawnPoint1",
                              "/GameManager/SpawnPoint2", "/GameManager/SpawnPoint3"}) {
        for (const char* goal : {"/Player", "/BossPlatform"}) {
            const nav::NavPath path = mesh->CalculatePath(At(spawn), At(goal));
            // Four spawn points times two goals give eight paths. Only Complete passes, so a route
            // that stops short of its goal fails.
            EXPECT_EQ(path.status, nav::NavPathStatus::Complete) << spawn << " to " << goal;
        }
    }
}

}  // namespace
