/*
 * Fires arrows through the running physics of a loaded level and checks where they stick, what
 * they take from the enemy and what they leave behind. Walker places an enemy and stops it, Shoot
 * gives an arrow prefab a velocity, and FlyUntilStuck steps frames until the arrow's flying flag
 * clears. The tests then read the arrow's parent, its hit class, the enemy's lives and the
 * manager's counters. Since kills and blasts destroy objects, the tests hold Ref handles, which
 * turn false once their object is gone, and step a frame before checking them.
 */
#include <gtest/gtest.h>

#include "game/tower/Explosion.h"
#include "game/tower/FreezeArea.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/game/tower/TowerFixture.h"

using namespace velkor;
using tower_testing::TowerLevel;

namespace {

// Arrows and their effects in the shipped level, with the spawner held back so only the test's own
// enemies walk.
class TowerArrows : public TowerLevel {
   protected:
    void SetUp() override {
        TowerLevel::SetUp();
        Load(1);
        // Set before the first frame, so the long wait is in place when the level starts to run.
        // No test here steps more than a few seconds.
        manager->GetComponent<Spawner>()->startWait = 1000.0f;
        Frames(1);
    }
    // A shipped walker standing still at `at`, facing the tower.
    ::Enemy* Walker(Vector3 at) {
        GameObject* go =
            Instantiate(SceneLoader::LoadPrefab("prefabs/tower/enemy_raider"), at, Quaternion::identity());
        auto* e = go->GetComponent<::Enemy>();
        Frames(1);
        // The speeds are cleared after a frame has run, so nothing the enemy sets up in its first
        // frame can overwrite the zeros.
        e->runSpeed = e->walkSpeed = e->currentSpeed = 0.0f;
        return e;
    }
    // Fires a shipped arrow from `from` towards `to`, flat and fast enough that gravity hardly bends it.
    ::Arrow* Shoot(const char* prefab, Vector3 from, Vector3 to, float speed = 60.0f) {
        const Vector3 dir = (to - from).normalized();
        GameObject* go = Instantiate(SceneLoader::LoadPrefab(prefab), from, Quaternion::LookRotation(dir));
        go->GetComponent<Rigidbody>()->set_velocity(dir * speed);
        return go->GetComponent<::Arrow>();
    }
    void FlyUntilStuck(::Arrow* a, int limit = 90) {
        // The arrow may be destroyed on landing, as the explode arrow is, so the handle is tested
        // before flying is read. Running into the limit is not an error here; callers assert on
        // flying themselves.
        Ref<::Arrow> shot(a);
        for (int i = 0; i < limit && shot && shot->flying; ++i) Frames(1);
    }
};

TEST_F(TowerArrows, HitsAreSortedByTheColliderStruck) {
    struct Case {
        const char* part;
        float height;
        const char* hitClass;
        int livesLost;  // the raider has 3 lives: head 3 (a kill), chest 2, leg 1
    };
    // The shots are level and differ only in height, so the height alone picks the collider that
    // is struck.
    for (const Case& c : {Case{"legs collider", 0.4f, "leg", 1}, Case{"chest", 1.25f, "chest", 2},
                          Case{"head_end", 1.8f, "head", 3}}) {
        SCOPED_TRACE(c.part);
        ::Enemy* e = Walker({30, 0, 0});
        Ref<::Enemy> alive(e);
        ::Arrow* a = Shoot("prefabs/tower/arrow_normal", {22, c.height, 0}, {30, c.height, 0});
        FlyUntilStuck(a);
        ASSERT_FALSE(a->flying);
        EXPECT_EQ(a->hitClass(), c.hitClass);
        EXPECT_EQ(a->transform()->parent() ? a->transform()->parent()->gameObject()->name() : "", c.part);
        // From 3 lives a leg hit leaves 2 and a chest hit leaves 1, so both can be read off the
        // living enemy. The head shot takes all 3, and the enemy must not be touched after the
        // next frame.
        if (c.livesLost >= 3) {
            Frames(1);
            EXPECT_FALSE(alive) << "a head shot did not kill";
        } else {
            EXPECT_FLOAT_EQ(e->lives, 3.0f - static_cast<float>(c.livesLost));
            EXPECT_TRUE(e->healthBar->activeSelf());
            // The next walker stands on the same spot, so the survivor has to go first or it would
            // be in the way of the next arrow.
            Destroy(e->gameObject());
            Frames(1);
        }
    }
}

TEST_F(TowerArrows, ALifeMoreThanTheDamageIsNeededToSurviveAHit) {
    ::Enemy* e = Walker({30, 0, 0});
    Ref<::Enemy> alive(e);
    // With lives equal to the damage the hit leaves zero, and zero already counts as dead.
    e->lives = static_cast<float>(e->chestDamage);
    e->hit();
    // Death is known at once, while the object still exists; the handle turns false only after the
    // next frame.
    EXPECT_TRUE(e->isDead());
    Frames(1);
    EXPECT_FALSE(alive);
    EXPECT_EQ(manager->enemyDeathCount, 1);
    EXPECT_EQ(manager->coins, 10);
}

TEST_F(TowerArrows, ArrowsFlyOnThroughOtherArrowsAndFreezeAreas) {
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->set_position({40, 1, 0});
    wall->transform()->set_localScale({1, 4, 4});
    wall->AddComponent<BoxCollider>();
    // A stuck arrow and a freeze area on the way.
    ::Arrow* stuck = Shoot("prefabs/tower/arrow_normal", {28, 1, 0}, {29, 1, 0}, 1.0f);
    // Put by hand into the state of an arrow that has landed. Being kinematic keeps gravity from
    // pulling it out of the line of the next shot.
    stuck->flying = false;
    stuck->GetComponent<Rigidbody>()->isKinematic = true;
    Instantiate(SceneLoader::LoadPrefab("prefabs/tower/freeze_area"), Vector3{34, 1, 0},
                Quaternion::identity());
    Frames(1);
    ::Arrow* a = Shoot("prefabs/tower/arrow_normal", {22, 1, 0}, {40, 1, 0});
    FlyUntilStuck(a);
    ASSERT_FALSE(a->flying);
    EXPECT_EQ(a->transform()->parent(), wall->transform());
    EXPECT_EQ(a->hitClass(), "miss");
    // The stuck arrow near x = 28 and the freeze area at x = 34 both lie well short of 39, so
    // coming to rest beyond 39 shows that the shot passed them both.
    EXPECT_GT(a->transform()->position().x, 39.0f);
}

TEST_F(TowerArrows, AFreezeArrowInTheGroundFreezesThoseWhoWalkIn) {
    ::Arrow* a = Shoot("prefabs/tower/arrow_freeze", {20, 3, 2}, {25, 0, 2});
    FlyUntilStuck(a);
    ASSERT_FALSE(a->flying);
    ASSERT_EQ(rt.FindObjectsOfType<FreezeArea>().size(), 1u);
    ::Enemy* e = Walker({32, 0, 2});
    // Walker left the speeds at zero. At 4 units a second the enemy could cover 10 units in the
    // 2.5 seconds below, from x = 32 past the arrow's landing place near x = 25, unless the frost
    // stops it.
    e->runSpeed = e->currentSpeed = 4.0f;
    e->transform()->set_rotation(Quaternion::Euler(0, -90, 0));  // towards the tower, through the area
    const float before = e->lives;
    Seconds(2.5f);
    EXPECT_TRUE(e->freeze);
    ASSERT_FALSE(e->renderers.empty());
    const Vector3 held = e->transform()->position();
    Seconds(0.5f);
    EXPECT_EQ(e->transform()->position(), held) << "a frozen enemy walked";
    EXPECT_LT(e->lives, before) << "frost took no lives";
    EXPECT_EQ(e->renderers[0].renderer->material().color, data->iceColor);
    // The saved colour must still be the one from before the frost, not the ice tint.
    EXPECT_NE(e->renderers[0].originalColors[0], data->iceColor);
}

TEST_F(TowerArrows, AnArrowOnAFrozenEnemyRingsOfIceAndDrawsNoBlood) {
    ::Enemy* e = Walker({30, 0, 0});
    Ref<::Enemy> alive(e);
    e->freeze = true;
    e->freezeDamage = 0.0f;  // frost alone would leave it less than a chest hit needs
    (void)AudioSystem::Current().TakePlaybacks();
    ::Arrow* a = Shoot("prefabs/tower/arrow_normal", {22, 1.25f, 0}, {30, 1.25f, 0});
    FlyUntilStuck(a);
    ASSERT_FALSE(a->flying);
    EXPECT_EQ(a->hitClass(), "chest");
    ASSERT_TRUE(alive);
    EXPECT_EQ(a->transform()->Find("Blood"), nullptr);
    bool ice = false;
    // The playbacks were emptied just before the shot, so an ice_hit found here belongs to this
    // arrow. Its pitch has to be 1.5 as well for the flag to be set.
    for (const Playback& p : AudioSystem::Current().TakePlaybacks())
        if (p.clip == "ice_hit") ice = p.pitch == 1.5f;
    EXPECT_TRUE(ice);
    EXPECT_FLOAT_EQ(e->lives, 1.0f) << "frozen enemies take the hit too";
}

TEST_F(TowerArrows, AnExplosionKillsEveryEnemyInRangeFrozenOrNot) {
    ::Enemy* near = Walker({30, 0, 0});
    ::Enemy* frozen = Walker({34, 0, 3});
    frozen->freeze = true;
    ::Enemy* far = Walker({30, 0, 12});
    Ref<::Enemy> a(near), b(frozen), c(far);
    // From the blast at (31, 0, 0) the near enemy is 1 unit away, the frozen one about 4.2 (3
    // along x and 3 along z) and the far one about 12, so the range has to end between the last
    // two.
    Instantiate(SceneLoader::LoadPrefab("prefabs/tower/explosion"), Vector3{31, 0, 0},
                Quaternion::identity());
    Frames(1);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    ASSERT_TRUE(c);
    EXPECT_FLOAT_EQ(far->lives, 3.0f);
    EXPECT_EQ(manager->enemyDeathCount, 2);
    EXPECT_EQ(rt.FindObjectsOfType<Ragdoll>().size(), 1u);  // the frozen one shattered instead
}

TEST_F(TowerArrows, AnExplodeArrowGoesWithItsBlast) {
    ::Enemy* e = Walker({30, 0, 0});
    Ref<::Enemy> alive(e);
    ::Arrow* a = Shoot("prefabs/tower/arrow_explode", {22, 1.25f, 0}, {30, 1.25f, 0});
    // The blast takes the arrow with it, so the raw pointer is not read after the flight; the
    // handle tells whether it is gone.
    Ref<::Arrow> shot(a);
    FlyUntilStuck(a);
    Frames(1);
    EXPECT_FALSE(shot);
    EXPECT_FALSE(alive);
    EXPECT_EQ(rt.FindObjectsOfType<Explosion>().size(), 1u);
}

}  // namespace
