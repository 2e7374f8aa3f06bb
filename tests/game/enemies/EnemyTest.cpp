/*
 * Checks how an enemy takes hits, dies and reports its death to the run controller and the
 * achievement data. Tests build a scene from the fixture, call TakeHit directly and read health,
 * bar, counters and spawned clones in the same frame, since those change at once. Removal of
 * objects is only scheduled by then, so a frame is stepped before checking that they are gone.
 * Where drops, replacements or the boss matter, the controller is created before the enemies.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "game/enemies/Enemy.h"
#include "game/enemies/Enemy_Melee.h"
#include "game/progression/AchievementData.h"
#include "tests/game/enemies/EnemyFixture.h"

using namespace velkor;
using namespace VelkorProject;
using namespace VelkorProject::test;

namespace {

class EnemyHits : public EnemyScene {};

TEST_F(EnemyHits, CreationFillsHealthFindsItsPartsAndDetachesTheBar) {
    Manager();
    // The flags ask for no agent but a body, which is why the rigidbody is expected to be found.
    Enemy* e = MakeEnemy<Enemy_Melee>({1, 0, 1}, false, true);
    EXPECT_EQ(e->health, 100);
    EXPECT_TRUE(e->rigidbody);
    ASSERT_TRUE(e->animator);
    EXPECT_EQ(e->animator->gameObject()->name(), "Model");
    ASSERT_TRUE(e->enemyAnimationEvents);
    EXPECT_EQ(e->enemyAnimationEvents->gameObject(), e->animator->gameObject());
    ASSERT_TRUE(e->huDCanvas);
    EXPECT_EQ(e->huDCanvas->name(), "HUDCanvas");
    EXPECT_EQ(e->huDCanvas->transform()->parent(), e->transform()) << "detached only when first active";
    // The first frame unparents the canvas. It sat 2 above an enemy standing at y = 0, so its
    // world height must still be 2 afterwards.
    Frames(1);
    EXPECT_EQ(e->huDCanvas->transform()->parent(), nullptr);
    EXPECT_FLOAT_EQ(e->huDCanvas->transform()->position().y, 2.0f) << "keeps its place in the world";
    EXPECT_FLOAT_EQ(Bar(e), 1.0f);
}

// A row gives the health before the hit, the damage, and the health after clamping to 100. The bar
// is expected at that health over 100, so 60 - 25 = 35 shows as 0.35. No row reaches zero, which
// lets the test expect a living enemy throughout.
struct HitCase {
    const char* name;
    int startHealth;
    int damage;
    int expectedHealth;
};

class EnemyHitTable : public EnemyScene, public ::testing::WithParamInterface<HitCase> {};

TEST_P(EnemyHitTable, HealthIsClampedTheBarShowsItAndThePushLands) {
    Manager();
    Enemy* e = MakeEnemy<Enemy_Melee>({0, 0, 0}, false, true);
    Frames(1);
    e->health = GetParam().startHealth;
    const Vector3 push{4, 0, -2};
    // The push is checked even for zero or negative damage, so it must not depend on health being
    // lost.
    e->TakeHit(GetParam().damage, {}, push, "");
    EXPECT_EQ(e->health, GetParam().expectedHealth);
    EXPECT_FLOAT_EQ(Bar(e), static_cast<float>(GetParam().expectedHealth) / 100.0f);
    EXPECT_FALSE(e->isDead);
    // The push is an impulse: velocity = push / mass (mass 2).
    const Vector3 v = e->rigidbody->velocity();
    // With mass 2 the push of 4 and -2 becomes 2 and -1.
    EXPECT_NEAR(v.x, 2.0f, 1e-3f);
    EXPECT_NEAR(v.z, -1.0f, 1e-3f);
}

// Subtracting the smallest int from 60 gives 2147483708, beyond what an int holds, so that row
// passes only if the result is clamped without wrapping to a negative value, which would look like
// a death.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnemyHitTable,
    ::testing::Values(HitCase{"ZeroDamageStillRefreshesAndPushes", 60, 0, 60}, HitCase{"Damage", 60, 25, 35},
                      HitCase{"NegativeDamageHeals", 60, -30, 90},
                      HitCase{"HealingStopsAtMaxHealth", 60, -500, 100},
                      HitCase{"LargestNegativeDamageDoesNotWrap", 60, std::numeric_limits<int>::min(), 100}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(EnemyHits, CanBeDamagedFalseIgnoresDamagePushAndDeath) {
    GameManager* m = Manager();
    Enemy* e = MakeEnemy<Enemy_Melee>({0, 0, 0}, false, true);
    Frames(1);
    e->hUD->healthSlider->set_value(0.5f);  // a refresh would overwrite this
    e->canBeDamaged = false;
    // Ten times the full health plus a push, so damage, death, the bar or the velocity would each
    // show if the flag were checked too late.
    e->TakeHit(1000, {}, {10, 0, 0}, "");
    EXPECT_EQ(e->health, 100);
    EXPECT_FALSE(e->isDead);
    EXPECT_FLOAT_EQ(Bar(e), 0.5f);
    EXPECT_EQ(e->rigidbody->velocity(), Vector3{});
    EXPECT_EQ(GameManager::enemyDeathCount, 0);
    Frames(1);
    EXPECT_FALSE(e->gameObject()->IsDestroyScheduled());
    (void)m;
}

TEST_F(EnemyHits, DeathRunsOnceInOrderEvenWithMoreHitsInTheSameFrame) {
    GameManager* m = Manager();
    m->Health_Mana_drop_Chance = 1.0f;
    Enemy* e = MakeEnemy<Enemy_Melee>({3, 0, 4});
    Frames(1);
    // Kept now because the canvas is no longer a child of the enemy after the first frame, and its
    // own removal is checked below.
    GameObject* canvas = e->huDCanvas;
    e->TakeHit(60, {}, {}, "");
    EXPECT_FALSE(e->isDead);
    e->TakeHit(40, {}, {}, "");  // exactly the health left
    EXPECT_TRUE(e->isDead);
    EXPECT_EQ(e->health, 0);
    EXPECT_FLOAT_EQ(Bar(e), 0.0f);
    // The enemy object still exists until the frame ends, so further hits can reach it. The counts
    // of exactly 1 below show that they start no second death.
    e->TakeHit(1000, {}, {}, "");
    e->TakeHit(-50, {}, {}, "");  // no healing after death either
    EXPECT_EQ(e->health, 0);

    EXPECT_EQ(GameManager::enemyDeathCount, 1);
    EXPECT_EQ(AchievementData::KillCount(), 1);
    EXPECT_EQ(Count("Pickup(Clone)"), 1);
    EXPECT_EQ(Count("Rudra(Clone)"), 1);
    // The number of replacements is not fixed here, only that there is at least one; it is stored
    // to show later that they stay.
    const int replacements = Count("Grunt(Clone)");
    EXPECT_GE(replacements, 1);
    // Created in the order the death asks for them: pickup, Rudra drop, replacements.
    GameObject* pickup = GameObject::Find("Pickup(Clone)");
    GameObject* rudra = GameObject::Find("Rudra(Clone)");
    GameObject* grunt = GameObject::Find("Grunt(Clone)");
    ASSERT_TRUE(pickup && rudra && grunt);
    // Instance ids serve as the creation order: a smaller id means created earlier.
    EXPECT_LT(pickup->GetInstanceID(), rudra->GetInstanceID());
    EXPECT_LT(rudra->GetInstanceID(), grunt->GetInstanceID());
    EXPECT_FLOAT_EQ(rudra->transform()->position().x, 3.0f);
    EXPECT_FLOAT_EQ(pickup->transform()->position().z, 4.0f);
    EXPECT_TRUE(e->gameObject()->IsDestroyScheduled());
    EXPECT_TRUE(canvas->IsDestroyScheduled());

    // These handles turn false once their object is destroyed, whereas the raw pointers would
    // dangle after the next frame.
    Ref<GameObject> body = e->gameObject();
    Ref<GameObject> bar = canvas;
    Frames(1);
    EXPECT_FALSE(body);
    EXPECT_FALSE(bar);
    // 2.1 s is 63 frames, just past the 60 that make up the drop's 2 seconds.
    Seconds(2.1f);
    EXPECT_EQ(Count("Rudra(Clone)"), 0) << "the Rudra drop lives 2 seconds";
    EXPECT_EQ(Count("Grunt(Clone)"), replacements);
}

TEST_F(EnemyHits, ThePickupRollIsOneDrawBelowTheChance) {
    GameManager* m = Manager();
    Frames(1);
    // The case without a drop goes first, because the pickup from the other case stays in the
    // scene and would spoil its count of 0.
    for (const bool below : {false, true}) {
        Enemy* e = MakeEnemy<Enemy_Melee>({0, 0, 0});
        Frames(1);
        Random::InitState(99);
        const float draw = Random::value();
        // Seeding again rewinds the generator, so the roll inside TakeHit gets the very value just
        // read. This holds only while the roll is the first draw the death makes.
        Random::InitState(99);
        // A chance equal to the draw drops nothing; the next float above it drops.
        m->Health_Mana_drop_Chance = below ? std::nextafter(draw, 2.0f) : draw;
        e->TakeHit(100, {}, {}, "");
        EXPECT_EQ(Count("Pickup(Clone)"), below ? 1 : 0) << "draw " << draw;
        Frames(1);
    }
}

TEST_F(EnemyHits, WithChanceZeroNoPickupEverDropsButEveryDeathLeavesRudra) {
    GameManager* m = Manager();
    m->Health_Mana_drop_Chance = 0.0f;
    m->maxSpawnedEnemy = -100;  // keep replacements out of the way
    for (int i = 0; i < 20; ++i)
        MakeEnemy<Enemy_Melee>({static_cast<float>(i), 0, 0})->TakeHit(100, {}, {}, "");
    EXPECT_EQ(Count("Pickup(Clone)"), 0);
    // All twenty deaths happen within one frame, so no drop has yet reached the end of its 2
    // seconds.
    EXPECT_EQ(Count("Rudra(Clone)"), 20);
    EXPECT_EQ(GameManager::enemyDeathCount, 20);
}

TEST_F(EnemyHits, KillingTheBossCountsABossKillAndFreesTheSpawning) {
    GameManager* m = Manager();
    // The stored best is cleared so that the value of 1 at the end can only come from this kill.
    PlayerPrefs::SetInt("HighestBossKillCount", 0);
    Enemy* boss = MakeEnemy<Enemy_Melee>({0, 0, 0}, false, false, "Boss");
    Enemy* other = MakeEnemy<Enemy_Melee>({2, 0, 0});
    // The boss is recognised by this reference and not by its object name; the next test uses an
    // enemy with the default name.
    m->bossGameObject = boss->gameObject();
    Frames(1);
    // An ordinary death while the boss lives, to show that the kill counts but asks for no
    // replacement.
    other->TakeHit(100, {}, {}, "");
    EXPECT_EQ(GameManager::bossDeathCount, 0);
    EXPECT_EQ(Count("Grunt(Clone)"), 0) << "nothing spawns while the boss lives";

    boss->TakeHit(100, {}, {}, "");
    EXPECT_EQ(GameManager::enemyDeathCount, 2) << "a boss kill is also an ordinary kill";
    EXPECT_EQ(GameManager::bossDeathCount, 1);
    EXPECT_FALSE(m->bossGameObject);
    EXPECT_EQ(AchievementData::BossKillCount(), 1);
    EXPECT_EQ(AchievementData::HighestBossKillCount(), 1);
    EXPECT_GE(Count("Grunt(Clone)"), 1) << "the boss is cleared before replacements are asked for";
}

TEST_F(EnemyHits, TheBestBossRunIsKeptWhenThisRunHasFewerBossKills) {
    GameManager* m = Manager();
    // This run starts at zero boss kills, so one kill stays below the best of 4 and must not
    // overwrite it, while the lifetime total still goes from 10 to 11.
    AchievementData::set_HighestBossKillCount(4);
    AchievementData::set_BossKillCount(10);
    Enemy* boss = MakeEnemy<Enemy_Melee>({0, 0, 0});
    m->bossGameObject = boss->gameObject();
    boss->TakeHit(500, {}, {}, "");
    EXPECT_EQ(AchievementData::HighestBossKillCount(), 4);
    EXPECT_EQ(AchievementData::BossKillCount(), 11);
}

TEST_F(EnemyHits, TheBarGoesWithTheEnemyHoweverItEnds) {
    Enemy* e = MakeEnemy<Enemy_Melee>({0, 0, 0});
    Frames(1);
    Ref<GameObject> bar = e->huDCanvas;
    ASSERT_TRUE(bar);
    // The bar was detached in the first frame, so it does not go down with the hierarchy; the
    // enemy has to remove it even when it is destroyed without a deadly hit.
    Destroy(e->gameObject());
    Frames(1);
    EXPECT_FALSE(bar);
}

TEST_F(EnemyHits, DistanceFromPlayerIsTheStraightLineToTheHero) {
    Enemy* e = MakeEnemy<Enemy_Melee>({1, 2, 3});
    // With no hero in the scene the distance is the largest float, so a check for being near
    // enough fails.
    EXPECT_EQ(e->DistanceFromPlayer(), std::numeric_limits<float>::max());
    Hero({4, 6, 3});
    // The offset is 3, 4, 0, which gives 5; height counts as well.
    EXPECT_FLOAT_EQ(e->DistanceFromPlayer(), 5.0f);
    const TypeInfo* type = TypeRegistry::Of(e);
    ASSERT_TRUE(type);
    const TypeInfo::Member* member = type->FindMember("DistanceFromPlayer");
    ASSERT_TRUE(member);
    EXPECT_FALSE(member->set) << "read-only";
    // Read through the type registry, the member must give the same value as the direct call.
    EXPECT_FLOAT_EQ(member->get(*e).get<float>(), 5.0f);
}

}  // namespace
