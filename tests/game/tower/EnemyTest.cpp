/*
 * Strikes, freezes and kills walkers by calling the enemy's own methods, without arrows in flight,
 * and checks what each death leaves in the scene. Walker gives a motionless enemy, a test sets its
 * lives or frost flags, and Strike or die() ends it; the results are read from the lives, the
 * manager and counts of spawned objects. Death takes effect in the same call but the object goes a
 * frame later, so the order of reading and stepping frames matters throughout. Tests that loop
 * over cases clear away what a case left, since the counts cover the whole scene.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/game/tower/TowerFixture.h"

using namespace velkor;
using tower_testing::TowerLevel;

namespace {

// Tower walkers in the shipped first level, the spawner held back so only the test's own walk.
class TowerEnemies : public TowerLevel {
   protected:
    void SetUp() override {
        TowerLevel::SetUp();
        Load(0);
        manager->GetComponent<Spawner>()->startWait = 1000.0f;
        Frames(1);
    }
    ::Enemy* Walker(Vector3 at, const char* prefab = "prefabs/tower/enemy_raider") {
        GameObject* go = Instantiate(SceneLoader::LoadPrefab(prefab), at, Quaternion::Euler(0, -90, 0));
        auto* e = go->GetComponent<::Enemy>();
        Frames(1);
        e->runSpeed = e->walkSpeed = e->currentSpeed = 0.0f;
        return e;
    }
    // Compares the full name, so callers looking for a spawned effect have to include the
    // "(Clone)" that instances carry.
    static int Named(const char* name) {
        int n = 0;
        for (GameObject* go : Runtime::Current().AllObjects(false)) n += go->name() == name ? 1 : 0;
        return n;
    }
    int Ragdolls() { return static_cast<int>(rt.FindObjectsOfType<Ragdoll>().size()); }
};

enum class Blow { Chest, Leg, Head };

// A chest hit is a plain call, but leg and head hits are coroutines and do nothing until started
// on the enemy. The head shot is given no arrow here, whereas the kill camera test passes one.
void Strike(::Enemy* e, Blow b) {
    switch (b) {
        case Blow::Chest:
            e->hit();
            break;
        case Blow::Leg:
            e->StartCoroutine(e->legHit());
            break;
        case Blow::Head:
            e->StartCoroutine(e->headShot(nullptr));
            break;
    }
}

// A hit needs one life more than its damage to be survived.
TEST_F(TowerEnemies, AHitKillsWithExactlyItsDamageInLivesAndIsSurvivedWithOneMore) {
    struct Case {
        const char* name;
        Blow blow;
        // A pointer to the member lets each case read its damage from the live enemy, so the test
        // holds whatever figures the prefab carries.
        int ::Enemy::*damage;
    };
    for (const Case& c :
         {Case{"chest", Blow::Chest, &::Enemy::chestDamage}, Case{"leg", Blow::Leg, &::Enemy::legDamage},
          Case{"head", Blow::Head, &::Enemy::headDamage}}) {
        // With a chest damage of 2, for example, 2 lives mean death and 3 lives leave exactly 1.
        // The survivor's expected life is therefore 1 for each kind of blow.
        for (int extra : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + (extra ? " with one life more" : " with exactly its damage"));
            ::Enemy* e = Walker({30, 0, 0}, "prefabs/tower/enemy_brute");
            Ref<::Enemy> alive(e);
            const int damage = e->*c.damage;
            e->lives = static_cast<float>(damage + extra);
            Strike(e, c.blow);
            Frames(1);
            if (extra == 0) {
                EXPECT_FALSE(alive);
            } else {
                ASSERT_TRUE(alive);
                EXPECT_FLOAT_EQ(e->lives, 1.0f);
                EXPECT_TRUE(e->healthBar->activeSelf());
                // Only a survivor needs removing, as a killed walker is gone after the frame
                // above.
                Destroy(e->gameObject());
                Frames(1);
            }
        }
    }
}

TEST_F(TowerEnemies, TheHealthBarShowsOnlyOnceHurtAndShrinksWithTheLives) {
    ::Enemy* e = Walker({30, 0, 0}, "prefabs/tower/enemy_brute");
    EXPECT_FALSE(e->healthBar->activeSelf());
    // Taken before the hit, because the fill's full width is the prefab's own and need not be 1.
    const float full = e->healthBarFill->localScale().x;
    e->hit();  // 5 lives, 2 lost
    EXPECT_TRUE(e->healthBar->activeSelf());
    EXPECT_NEAR(e->healthBarFill->localScale().x, full * 3.0f / 5.0f, 1e-5f);
}

// How a walker's death leaves it, by frost and thaw and whether it has a ragdoll.
TEST_F(TowerEnemies, FrozenDeathShattersIntoIceUnlessThawingWithARagdoll) {
    struct Case {
        const char* name;
        bool freeze, unfreezing, ragdoll;
        int ragdolls, ice;
    };
    // Frost alone turns the ragdoll into ice, and thawing brings the ragdoll back if there is one
    // to use. A warm walker without a ragdoll leaves neither, so ice never stands in for a missing
    // ragdoll on its own.
    for (const Case& c :
         {Case{"warm", false, false, true, 1, 0}, Case{"frozen", true, false, true, 0, 1},
          Case{"thawing", true, true, true, 1, 0}, Case{"thawing without ragdoll", true, true, false, 0, 1},
          Case{"warm without ragdoll", false, false, false, 0, 0}}) {
        SCOPED_TRACE(c.name);
        ::Enemy* e = Walker({30, 0, 0});
        e->freeze = c.freeze;
        e->unfreezing = c.unfreezing;
        if (!c.ragdoll) e->ragdoll = nullptr;
        e->die();
        // Counted before any frame runs: die() itself has to create the remains, not a later
        // update.
        EXPECT_EQ(Ragdolls(), c.ragdolls);
        EXPECT_EQ(Named("IceShards(Clone)"), c.ice);
        Frames(1);
        // The remains outlive the walker and would be counted in the next case. No case leaves
        // more than one piece of ice, so a single Find is enough.
        for (Ragdoll* r : rt.FindObjectsOfType<Ragdoll>()) Destroy(r->gameObject());
        if (GameObject* ice = GameObject::Find("IceShards(Clone)")) Destroy(ice);
        Frames(1);
    }
}

TEST_F(TowerEnemies, FrostDrainsLivesUntilTheWalkerDies) {
    ::Enemy* e = Walker({30, 0, 0});
    Ref<::Enemy> alive(e);
    e->freeze = true;
    e->freezeDamage = 3.0f;  // three lives in a second
    // At 3 lives a second, 0.9 seconds take about 2.7 of the raider's 3 and leave some 0.3. The
    // drain then ends at about one second, well inside the further half second below.
    Seconds(0.9f);
    ASSERT_TRUE(alive);
    EXPECT_LT(e->lives, 0.5f);
    Seconds(0.5f);
    EXPECT_FALSE(alive);
    EXPECT_EQ(Named("IceShards(Clone)"), 1);
    EXPECT_EQ(manager->enemyDeathCount, 1);
}

// A head-shot kill starts the kill camera, and then no coin effect; never for the last entry of the
// list or a frozen walker, which show the coins instead.
TEST_F(TowerEnemies, AHeadShotKillStartsTheKillCameraExceptForTheLastEntryOrAFrozenWalker) {
    data->killCamChance = 1;  // always
    // A bare object is enough for headShot here, and the same one serves all three cases.
    GameObject* arrow = GameObject::Create("Arrow");
    struct Case {
        const char* name;
        bool last, frozen, killCam;
    };
    for (const Case& c : {Case{"plain", false, false, true}, Case{"last entry", true, false, false},
                          Case{"frozen", false, true, false}}) {
        SCOPED_TRACE(c.name);
        ::Enemy* e = Walker({30, 0, 0});
        e->lastEnemy = c.last;
        e->freeze = c.frozen;
        e->StartCoroutine(e->headShot(arrow));
        // These checks come straight after the coroutine is started, so the death and the choice
        // between camera and coins must both happen before its first wait.
        EXPECT_TRUE(e->isDead());
        EXPECT_EQ(e->showingKillCam, c.killCam);
        EXPECT_EQ(manager->killCamRunning(), c.killCam);
        EXPECT_EQ(Named("CoinEffect(Clone)"), c.killCam ? 0 : 1);
        // Let the kill camera run out and the effects go before the next case.
        manager->skipKillCam = true;
        Seconds(2.0f);
        ASSERT_FALSE(manager->killCamRunning());
        // Time has to be back at normal speed when the camera ends, or the next case would run at
        // the wrong pace.
        EXPECT_EQ(Time::timeScale, 1.0f);
        if (GameObject* ice = GameObject::Find("IceShards(Clone)")) Destroy(ice);
        Frames(1);
    }
}

// The ragdoll is a body of joined parts that starts in the walker's pose, falls and comes to rest on
// the ground in one piece, with the arrows that were in the walker.
TEST_F(TowerEnemies, TheRagdollTakesThePoseFallsAndLiesStillInOnePiece) {
    ::Enemy* e = Walker({30, 0, 0});
    Transform* armL = e->transform()->Find("Model/ArmL");
    armL->set_localRotation(Quaternion::Euler(-70, 0, 0));  // a pose the ragdoll's layout does not have
    // A point 0.6 below the arm's origin, in world space. Comparing the same local point on the
    // ragdoll catches a wrong rotation as well as a wrong position, which comparing the origins
    // would miss.
    const Vector3 hand = armL->TransformPoint({0, -0.6f, 0});
    // An arrow in the chest.
    GameObject* arrow = Instantiate(SceneLoader::LoadPrefab("prefabs/tower/arrow_normal"),
                                    Vector3{29.8f, 1.25f, 0}, Quaternion::identity());
    arrow->GetComponent<Rigidbody>()->isKinematic = true;
    arrow->GetComponent<::Arrow>()->flying = false;  // stuck, as a hit leaves it
    arrow->transform()->SetParent(e->transform()->Find("Model/chest"), true);
    e->die();
    ASSERT_TRUE(e->newRagdoll);
    Ragdoll* r = e->newRagdoll->GetComponent<Ragdoll>();
    ASSERT_NE(r, nullptr);
    Transform* ragArm = e->newRagdoll->transform()->Find("Model/ArmL");
    ASSERT_NE(ragArm, nullptr);
    EXPECT_LT((ragArm->TransformPoint({0, -0.6f, 0}) - hand).magnitude(), 1e-3f) << "the pose was not copied";
    // die() has to move the arrow from the walker's chest to the ragdoll's, or it would vanish
    // together with the walker.
    EXPECT_EQ(arrow->transform()->parent(), r->chest.get());

    // The walker is destroyed once frames run, so the body is kept in a pointer of its own and e
    // is not used from here on.
    GameObject* body = e->newRagdoll.get();
    std::vector<Rigidbody*> parts;  // the body's own, not the arrow's
    // The arrow now hangs under the ragdoll's chest with a Rigidbody of its own. Without the
    // filter it would be counted as an eighth part and held to the resting checks below.
    for (Rigidbody* p : body->GetComponentsInChildren<Rigidbody>())
        if (!p->GetComponent<::Arrow>()) parts.push_back(p);
    const auto joints = body->GetComponentsInChildren<CharacterJoint>();
    ASSERT_EQ(parts.size(), 7u);
    // Seven parts need at least six joints to hang together, so one joint fewer would leave a
    // loose piece.
    ASSERT_EQ(joints.size(), 6u);
    Seconds(1.0f / 30.0f);
    for (const CharacterJoint* j : joints) EXPECT_TRUE(j->isConnected()) << j->gameObject()->name();
    EXPECT_EQ(arrow->transform()->parent(), r->chest.get()) << "the arrow did not go with the body";
    const float headStart = r->head->position().y;
    Seconds(4.0f);
    // Checked before the parts are read, as their pointers would be dead if the body had been
    // removed meanwhile.
    ASSERT_TRUE(Ref<GameObject>(body));
    for (const Rigidbody* p : parts) {
        SCOPED_TRACE(p->gameObject()->name());
        EXPECT_GT(p->position().y, 0.0f) << "sank into the ground";
        EXPECT_LT(p->position().y, 0.7f) << "not lying down";
        EXPECT_LT(p->velocity().magnitude(), 0.1f) << "still moving";
    }
    // A drop of more than one unit rules out a body that stays upright or folds only partly.
    EXPECT_LT(r->head->position().y, headStart - 1.0f);
    // The two anchors of a joint coincide when it holds perfectly. The small allowance covers
    // solver slack, while a torn joint would show a far larger gap.
    for (const CharacterJoint* j : joints)
        EXPECT_LT((j->worldAnchor() - j->connectedWorldAnchor()).magnitude(), 0.06f)
            << j->gameObject()->name();
}

// Every kind the levels send: its own look and figures, colliders named as the arrows expect, a bar,
// a jointed ragdoll, ice and coins.
TEST_F(TowerEnemies, EveryKindIsWiredAndTheyDiffer) {
    const char* kinds[] = {"enemy_raider",     "enemy_brute",     "enemy_scout",
                           "enemy_juggernaut", "enemy_berserker", "enemy_warlord"};
    // Sets drop duplicates, so a set as large as the list of kinds at the end proves that no two
    // kinds share that figure.
    std::set<float> speeds, scales;
    std::set<int> lives;
    for (const char* k : kinds) {
        SCOPED_TRACE(k);
        // The prefab itself is examined, not an instance, so the figures are those that were
        // shipped and nothing here may change them.
        GameObject* prefab = SceneLoader::LoadPrefab(std::string("prefabs/tower/") + k);
        ASSERT_NE(prefab, nullptr);
        auto* e = prefab->GetComponent<::Enemy>();
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->healthBar && e->healthBarFill && e->iceFractured && e->coinEffect && e->bloodEffect &&
                    e->leg);
        EXPECT_GT(e->coins, 0);
        for (const char* part : {"Model/legs collider", "Model/chest", "Model/head_end"}) {
            Transform* t = prefab->transform()->Find(part);
            ASSERT_NE(t, nullptr) << part;
            EXPECT_NE(t->GetComponent<Collider>(), nullptr) << part;
        }
        ASSERT_TRUE(e->ragdoll);
        auto* r = e->ragdoll->GetComponent<Ragdoll>();
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(r->head && r->chest && r->legs);
        EXPECT_EQ(e->ragdoll->GetComponentsInChildren<CharacterJoint>(true).size(), 6u);
        // The ragdoll replaces the walker on the spot, so unequal scales would make the body
        // change size at the moment of death.
        EXPECT_EQ(e->ragdoll->transform()->localScale(), prefab->transform()->localScale());
        speeds.insert(e->runSpeed);
        scales.insert(prefab->transform()->localScale().x);
        lives.insert(e->startLives);
    }
    EXPECT_EQ(speeds.size(), std::size(kinds));
    EXPECT_EQ(scales.size(), std::size(kinds));
    EXPECT_EQ(lives.size(), std::size(kinds));
}

}  // namespace
