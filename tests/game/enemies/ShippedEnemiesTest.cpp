// The shipped enemy prefabs, with their models, clips and weapons, against the shipped hero as the
// arena places him (scaled 1.6) standing still on a flat floor: each kind alone keeps hurting him,
// the archer's arrow leaves towards his chest, and a ranged enemy with a pillar in its way walks on
// until its shot has a clear line.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyAnimationEvents.h"
#include "game/enemies/Enemy_Archer.h"
#include "game/enemies/Enemy_Mage.h"
#include "game/enemies/LineOfFire.h"
#include "game/player/Arrow.h"
#include "game/player/Player.h"
#include "platform/anim/AnimTypes.h"
#include "platform/core/Application.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavTypes.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsRegistration.h"
#include "tests/support/ProcessStateScope.h"

using namespace velkor;
using namespace VelkorProject;

namespace {

class ShippedEnemies : public ::testing::Test {
   protected:
    static constexpr int kFps = 30;

    void SetUp() override {
        AssetDatabase::SetRoot(std::string(VELKOR_SOURCE_DIR) + "/assets");
        RegisterPhysicsTypes();
        RegisterNavTypes();
        RegisterAnimTypes();
        RegisterGameTypes();
        std::string error;
        ASSERT_TRUE(LayerMask::LoadNames(&error)) << error;
        state.Seed(5);
        Application::targetFrameRate = kFps;
        // The arena's floor: top at y = 0, on the ground layer, and the mesh baked from it.
        Box("Floor", "Ground", {0, -0.5f, 0}, {40, 1, 40});
        GameObject::Create("Navigation")->AddComponent<NavMeshSurface>();
    }
    void TearDown() override {
        AssetDatabase::SetRoot("assets");
        LayerMask::ResetNames();
    }

    static void Box(const char* name, const char* layer, Vector3 center, Vector3 size) {
        GameObject* go = GameObject::Create(name);
        go->set_layer(LayerMask::NameToLayer(layer));
        go->transform()->set_position(center);
        go->AddComponent<BoxCollider>()->size = size;
    }
    static GameObject* Copy(const std::string& asset, Vector3 at) {
        GameObject* t = SceneLoader::LoadPrefab(asset);
        EXPECT_NE(t, nullptr) << asset;
        return t ? Instantiate(t, at, Quaternion::identity()) : nullptr;
    }
    Player* Hero(Vector3 at) {
        GameObject* go = Copy("prefabs/hero", at);
        if (!go) return nullptr;
        go->transform()->set_localScale({1.6f, 1.6f, 1.6f});
        return go->GetComponent<Player>();
    }
    static Enemy* Foe(const std::string& asset, Vector3 at) {
        GameObject* go = Copy(asset, at);
        return go ? go->GetComponent<Enemy>() : nullptr;
    }
    static Transform* ShotPoint(Enemy* e) {
        if (auto* archer = dynamic_cast<Enemy_Archer*>(e)) return archer->arrowSpawnPoint.get();
        if (auto* mage = dynamic_cast<Enemy_Mage*>(e)) return mage->projectileSpawnPoint.get();
        return nullptr;
    }
    static LayerMask Blocking(Enemy* e) {
        if (auto* archer = dynamic_cast<Enemy_Archer*>(e)) return archer->lineOfFireMask;
        if (auto* mage = dynamic_cast<Enemy_Mage*>(e)) return mage->lineOfFireMask;
        return {};
    }

    // Runs until the hero's health is at most `health`; false when `seconds` pass first.
    bool HurtTo(const Player* hero, int health, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * kFps); ++i) {
            if (hero->health <= health) return true;
            rt.StepHeadless();
        }
        return hero->health <= health;
    }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(std::lround(s * kFps)); ++i) rt.StepHeadless();
    }

    // First, so it outlives the runtime: prefs, log, frame rate and seed come back after it.
    velkor::testing::ProcessStateScope state;
    Runtime rt;
};

struct Kind {
    const char* asset;
    int damage;  // what one blow, arrow or bolt takes
};

class EachKind : public ShippedEnemies, public ::testing::WithParamInterface<Kind> {};

// A hero who stands still is hurt again and again, also after the blows have pushed him a little,
// and by every attack exactly once: the sword enters him once a swing, arrows and bolts land.
TEST_P(EachKind, AloneKeepsHurtingAHeroWhoStandsStill) {
    const Kind kind = GetParam();
    Player* hero = Hero({0, 0, 0});
    ASSERT_NE(hero, nullptr);
    Enemy* foe = Foe(kind.asset, {4, 0, -15});
    ASSERT_NE(foe, nullptr);
    int attacks = 0;
    foe->enemyAnimationEvents->_AttackEvent.Add([&attacks] { ++attacks; }, &attacks);
    ASSERT_TRUE(HurtTo(hero, 100 - kind.damage, 12.0f)) << "first hit; health " << hero->health;
    const int afterFirst = hero->health;
    ASSERT_TRUE(HurtTo(hero, afterFirst - 4 * kind.damage, 14.0f))
        << "four more in fourteen seconds; health " << hero->health;
    Seconds(0.3f);  // nothing of the last blow in the air any more
    EXPECT_EQ((100 - hero->health) % kind.damage, 0);
    EXPECT_EQ((100 - hero->health) / kind.damage, attacks);
}

INSTANTIATE_TEST_SUITE_P(Shipped, EachKind,
                         ::testing::Values(Kind{"prefabs/enemy_melee", 3}, Kind{"prefabs/enemy_archer", 1},
                                           Kind{"prefabs/enemy_mage", 5}),
                         [](const ::testing::TestParamInfo<Kind>& p) {
                             return std::string(p.param.asset).substr(std::string("prefabs/").size());
                         });

// The clip's bow arm may be anywhere at the release; the arrow leaves at the spawn point, aimed at
// the chest of the hero, whichever side of the archer he stands on.
TEST_F(ShippedEnemies, ArchersArrowLeavesFromItsPointTowardsTheHerosChest) {
    Player* hero = Hero({0, 0, 0});
    ASSERT_NE(hero, nullptr);
    for (const Vector3 from : {Vector3{3, 0, -14}, Vector3{-12, 0, 6}}) {
        SCOPED_TRACE(::testing::PrintToString(std::vector<float>{from.x, from.z}));
        auto* archer = dynamic_cast<Enemy_Archer*>(Foe("prefabs/enemy_archer", from));
        ASSERT_NE(archer, nullptr);
        // Called after the archer's own Attack: the arrow is there, not yet moved.
        bool shot = false;
        Vector3 spawnAt, arrowAt, arrowForward;
        archer->enemyAnimationEvents->_AttackEvent.Add(
            [&] {
                if (shot) return;
                for (Arrow* a : FindObjectsOfType<Arrow>()) {
                    shot = true;
                    spawnAt = archer->arrowSpawnPoint->position();
                    arrowAt = a->transform()->position();
                    arrowForward = a->transform()->forward();
                }
            },
            &shot);
        for (int i = 0; i < 12 * kFps && !shot; ++i) rt.StepHeadless();
        ASSERT_TRUE(shot) << "no arrow in twelve seconds";
        EXPECT_LT(Vector3::Distance(arrowAt, spawnAt), 1e-3f);
        const Vector3 chest = LineOfFire::Target(*hero->transform());
        const float cosine = Vector3::Dot(arrowForward, (chest - arrowAt).normalized());
        EXPECT_GT(cosine, std::cos(1.0f * 3.14159265f / 180.0f)) << "more than a degree off the chest";
        const int before = hero->health;
        Seconds(1.0f);
        EXPECT_EQ(hero->health, before - archer->arrowDamage);
        Destroy(archer->gameObject());
        rt.StepHeadless();
    }
}

class RangedKind : public ShippedEnemies, public ::testing::WithParamInterface<const char*> {};

// A pillar stands between the enemy's start and the hero. Within its stopping distance but behind
// the pillar, the enemy walks on; it attacks only with a clear line, and its shots land.
TEST_P(RangedKind, WalksOnPastAPillarUntilItsShotIsClear) {
    Box("Pillar", "Obstacle", {0, 1, 0}, {8, 2, 2});
    Player* hero = Hero({0, 0, 5});
    ASSERT_NE(hero, nullptr);
    Enemy* foe = Foe(GetParam(), {0, 0, -9});
    ASSERT_NE(foe, nullptr);
    Transform* point = ShotPoint(foe);
    ASSERT_NE(point, nullptr);
    ASSERT_NE(Blocking(foe).value, 0);
    const float reach = foe->agent->stoppingDistance;
    std::vector<bool> clearAtAttack;
    foe->enemyAnimationEvents->_AttackEvent.Add(
        [&] {
            clearAtAttack.push_back(
                LineOfFire::Clear(point->position(), LineOfFire::Target(*hero->transform()), Blocking(foe)));
        },
        &clearAtAttack);

    bool walkedOnInReach = false;
    for (int i = 0; i < 20 * kFps && hero->health == 100; ++i) {
        rt.StepHeadless();
        const bool blocked =
            !LineOfFire::Clear(point->position(), LineOfFire::Target(*hero->transform()), Blocking(foe));
        if (blocked && !foe->agent->pathPending() && foe->agent->remainingDistance() < reach - 0.5f)
            walkedOnInReach = true;
    }
    EXPECT_LT(hero->health, 100) << "no shot reached the hero in twenty seconds";
    EXPECT_TRUE(walkedOnInReach) << "the start was meant to put the pillar in the way within reach";
    ASSERT_FALSE(clearAtAttack.empty());
    for (size_t i = 0; i < clearAtAttack.size(); ++i) EXPECT_TRUE(clearAtAttack[i]) << "attack " << i;
    // Halted in the open, with its own stopping distance back.
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(foe->agent->stoppingDistance, reach);
    EXPECT_LT(foe->agent->velocity().magnitude(), 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Shipped, RangedKind, ::testing::Values("prefabs/enemy_archer", "prefabs/enemy_mage"),
                         [](const ::testing::TestParamInfo<const char*>& p) {
                             return std::string(p.param).substr(std::string("prefabs/").size());
                         });

}  // namespace
