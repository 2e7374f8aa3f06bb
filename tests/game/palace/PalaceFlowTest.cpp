#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "game/enemies/Enemy.h"
#include "game/palace/BossPortal.h"
#include "game/palace/MayaMahalBoss.h"
#include "game/palace/MayaMahalGameManager.h"
#include "game/palace/Rotation.h"
#include "game/player/Player.h"
#include "game/run/GameManager.h"
#include "game/traps/IntroScene.h"
#include "platform/anim/AnimTypes.h"
#include "platform/anim/Animator.h"
#include "platform/core/Application.h"
#include "platform/core/AssetCache.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsRegistration.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Text.h"
#include "tests/support/HeroScene.h"
#include "tests/support/ProcessStateScope.h"
#include "tests/support/RigidBodies.h"

using namespace velkor;
using namespace VelkorProject;

namespace {

const Vector3 kPortalAt{0, 0, 10};
const Vector3 kArenaArrival{0, 0, 50};
const Vector3 kArenaBossAt{0, 0, 58};
const Vector3 kReturnAt{0, 0, -6};

// A palace built in code: the run controller (one spawn point, no regular enemies unless asked,
// one portal in its boss list, the portal's platform), the palace controller with its points, a
// two-part portal frame, the round text and the puff, the hero on a kinematic body with his model
// as child 0, and the shipped intro cut-scene.
class Palace : public ::testing::Test {
   protected:
    void SetUp() override {
        AssetDatabase::SetRoot(std::string(VELKOR_SOURCE_DIR) + "/assets");
        std::string error;
        ASSERT_TRUE(LayerMask::LoadNames(&error)) << error;
        RegisterGameTypes();
        RegisterAnimTypes();
        RegisterPhysicsTypes();
        state.Seed(3);
        state.Set(GameManager::enemyDeathCount, 0);
        state.Set(GameManager::bossDeathCount, 0);
        state.Set(GameManager::isAlreadyRevived, false);

        arenaBoss = Template("ArenaBoss");
        arenaBoss->AddComponent<Enemy>();
        arenaBoss->transform()->set_rotation(Quaternion::Euler(0, 180, 0));
        portal = Template("Portal");
        auto* volume = portal->AddComponent<SphereCollider>();
        volume->isTrigger = true;
        volume->radius = 1.5f;
        portal->AddComponent<BossPortal>()->boss = arenaBoss;

        GameObject* holder = GameObject::Create("GameManager");
        holder->SetActive(false);
        manager = holder->AddComponent<GameManager>();
        GameObject* point = GameObject::Create("SpawnPoint");
        point->transform()->SetParent(holder->transform(), false);
        point->transform()->set_localPosition({-12, 0, -12});
        manager->maxSpawnedEnemy = 0;
        manager->boss = {Ref<GameObject>(portal)};
        GameObject* platform = GameObject::Create("PortalPlatform");
        platform->transform()->set_position(kPortalAt);
        manager->bossSpawnPlatform = platform;
        holder->SetActive(true);

        GameObject* palaceObject = GameObject::Create("Palace");
        palaceObject->SetActive(false);
        palace = palaceObject->AddComponent<MayaMahalGameManager>();
        palace->bossSpawnPoint = Point("BossSpawn", kArenaBossAt);
        palace->playerSpawnPoint = Point("ArenaArrival", kArenaArrival);
        palace->playerReturnPoint = Point("ReturnPoint", kReturnAt);
        for (const char* name : {"RingOuter", "RingInner"}) {
            GameObject* part = GameObject::Create(name);
            part->transform()->set_position(kPortalAt);
            palace->portalPartsRotation.emplace_back(part->AddComponent<Rotation>());
        }
        particles = GameObject::Create("PortalParticles");
        palace->portalParticles = particles;
        GameObject* roundObject = GameObject::Create("RoundText");
        palace->RoundText = roundObject->AddComponent<Text>();
        GameObject* puff = GameObject::Create("Vanish");
        auto* puffSystem = puff->AddComponent<ParticleSystem>();
        puffSystem->playOnAwake = false;
        palace->vanishParticle = puffSystem;
        palaceObject->SetActive(true);

        hero = testsupport::MakeHero({0, 0, 0});
        velkor::testing::AddBody(hero->gameObject(), velkor::testing::Kinematic());
        auto* capsule = hero->gameObject()->AddComponent<CapsuleCollider>();
        capsule->center = {0, 1, 0};
        capsule->radius = 0.4f;
        capsule->height = 2.0f;
        GameObject* model = GameObject::Create("Model");
        model->transform()->SetParent(hero->transform(), false);
        hero->character = model->transform();

        GameObject* introTemplate = SceneLoader::LoadPrefab("prefabs/intro_scene");
        ASSERT_NE(introTemplate, nullptr);
        Instantiate(introTemplate, Vector3{}, Quaternion::identity());
        ASSERT_NE(IntroScene::instance, nullptr);
        rt.StepHeadless();
    }
    void TearDown() override { AssetDatabase::SetRoot("assets"); }

    GameObject* Template(const std::string& name) {
        GameObject* t = rt.CreateDetached(name);
        rt.MakeTemplate(t, "test/" + name);
        return t;
    }
    static Transform* Point(const char* name, Vector3 at) {
        GameObject* go = GameObject::Create(name);
        go->transform()->set_position(at);
        return go->transform();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.StepHeadless();
    }
    void Seconds(float s) {
        Frames(static_cast<int>(std::lround(s * static_cast<float>(Application::targetFrameRate))));
    }
    // Runs frames until `done` holds or `limit` seconds of frames have run (a paused game counts
    // too); answers the seconds of game time it took.
    template <typename F>
    float Until(F done, float limit) {
        const double from = Time::time;
        const int frames = static_cast<int>(limit * static_cast<float>(Application::targetFrameRate));
        for (int i = 0; i < frames && !done(); ++i) rt.StepHeadless();
        return static_cast<float>(Time::time - from);
    }

    // A boss turn of the run controller at the given kill count, run until its arrival is over and
    // the portal stands open.
    GameObject* OpenPortal(int kills) {
        GameManager::enemyDeathCount = kills;
        manager->SpawnEnemies();
        Until([&] { return !manager->bossEntry; }, 8.0f);
        return manager->bossGameObject.get();
    }
    // The hero walks into the portal and the journey runs until the arena boss is there.
    GameObject* TravelToArena() {
        hero->transform()->set_position(kPortalAt);
        Until([&] { return ArenaBossAlive() != nullptr; }, 8.0f);
        return ArenaBossAlive();
    }
    [[nodiscard]] GameObject* ArenaBossAlive() const {
        for (Enemy* e : FindObjectsOfType<Enemy>())
            if (e->gameObject()->name() == "ArenaBoss(Clone)" && !e->isDead) return e->gameObject();
        return nullptr;
    }
    [[nodiscard]] static int Named(const std::string& name) {
        int n = 0;
        for (GameObject* go : Runtime::Current().AllObjects(false)) n += go->name() == name ? 1 : 0;
        return n;
    }
    static void Kill(GameObject* boss) {
        auto* enemy = boss->GetComponent<Enemy>();
        enemy->TakeHit(enemy->maxHealth, boss->transform()->position(), Vector3{}, "");
    }
    [[nodiscard]] float HeroDistanceTo(Vector3 p) const {
        const Vector3 d = hero->transform()->position() - p;
        return std::sqrt(d.x * d.x + d.z * d.z);
    }
    [[nodiscard]] Vector3 ModelScale() const { return hero->character->localScale(); }

    // First, so it outlives the runtime.
    velkor::testing::ProcessStateScope state;
    Runtime rt;
    GameManager* manager = nullptr;
    MayaMahalGameManager* palace = nullptr;
    Player* hero = nullptr;
    GameObject* portal = nullptr;
    GameObject* arenaBoss = nullptr;
    GameObject* particles = nullptr;
};

// The frame starts with the look "open" applied, so the first frame closes it; afterwards each change
// of isPortalActive is applied once, at the next frame, and not again until it changes.
TEST_F(Palace, PortalLookFollowsTheFlagAtTheNextFrameOncePerChange) {
    EXPECT_FALSE(particles->activeSelf());
    for (const auto& part : palace->portalPartsRotation) EXPECT_FALSE(part->enabled());
    EXPECT_FALSE(palace->get_isPortalActivated());

    palace->isPortalActive = true;
    EXPECT_FALSE(particles->activeSelf()) << "applied before the next per-frame step";
    Frames(1);
    EXPECT_TRUE(particles->activeSelf());
    for (const auto& part : palace->portalPartsRotation) EXPECT_TRUE(part->enabled());

    // Applied once: a part switched off behind the controller's back stays off while nothing changes.
    palace->portalPartsRotation[0]->set_enabled(false);
    Frames(3);
    EXPECT_FALSE(palace->portalPartsRotation[0]->enabled());

    palace->isPortalActive = false;
    Frames(1);
    EXPECT_FALSE(particles->activeSelf());
    EXPECT_FALSE(palace->portalPartsRotation[1]->enabled());
}

// A spinning part turns about the world's up axis, whatever its own tilt, at speed degrees a second.
TEST_F(Palace, RotationSpinsAboutTheWorldUpAxis) {
    GameObject* go = GameObject::Create("Ring");
    const Quaternion tilt = Quaternion::Euler(30, 0, 0);
    go->transform()->set_rotation(tilt);
    go->AddComponent<Rotation>();  // the default speed, -20
    Seconds(1.5f);
    const Quaternion expected = Quaternion::AngleAxis(-30.0f, Vector3::up()) * tilt;
    const Vector3 forward = go->transform()->rotation() * Vector3::forward();
    const Vector3 wanted = expected * Vector3::forward();
    EXPECT_NEAR(forward.x, wanted.x, 1e-3f);
    EXPECT_NEAR(forward.y, wanted.y, 1e-3f);
    EXPECT_NEAR(forward.z, wanted.z, 1e-3f);
}

// The run controller's boss turn hands out the portal: it opens the frame and raises the round,
// "Round 2" for the first portal with the default round 1, "Round 3" for the next.
TEST_F(Palace, EachPortalOpensTheFrameAndRaisesTheRound) {
    EXPECT_EQ(palace->RoundText->text(), "Round 1");
    GameObject* first = OpenPortal(5);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "Portal(Clone)");
    EXPECT_EQ(palace->round, 2);
    EXPECT_EQ(palace->RoundText->text(), "Round 2");
    EXPECT_TRUE(palace->isPortalActive);
    EXPECT_TRUE(particles->activeSelf());
    EXPECT_TRUE(palace->portalPartsRotation[0]->enabled());

    GameObject* boss = TravelToArena();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(palace->round, 2) << "the journey does not count a round";
    Kill(boss);
    Until([&] { return !palace->get_isTravelling() && HeroDistanceTo(kReturnAt) < 0.5f; }, 10.0f);
    Seconds(3.0f);  // the title card comes and goes
    OpenPortal(10);
    EXPECT_EQ(palace->round, 3);
    EXPECT_EQ(palace->RoundText->text(), "Round 3");
}

// Only the hero goes through; anything else touching the portal leaves it standing.
TEST_F(Palace, ABodyNotTaggedPlayerNeverTakesThePortal) {
    GameObject* open = OpenPortal(5);
    ASSERT_NE(open, nullptr);
    GameObject* stranger = GameObject::Create("Stranger");
    stranger->set_tag("Enemy");
    velkor::testing::AddBody(stranger, velkor::testing::Kinematic());
    stranger->AddComponent<BoxCollider>()->size = {1, 2, 1};
    stranger->transform()->set_position(kPortalAt);
    Seconds(1.0f);
    EXPECT_EQ(Named("Portal(Clone)"), 1);
    EXPECT_FALSE(palace->get_isTravelling());
    EXPECT_FALSE(manager->bossEntry);
    EXPECT_EQ(ArenaBossAlive(), nullptr);
}

// The way there: the freeze holds in every frame from the step into the portal until the boss is
// created at the end; the portal goes at once; the hero shrinks away, arrives at the arena point and
// grows back; the boss stands on its point with its template's rotation, is the run controller's
// boss and carries the mark; the frame closes.
TEST_F(Palace, TheJourneyThereHoldsTheFreezeAndBringsTheBossAtItsEnd) {
    ASSERT_NE(OpenPortal(5), nullptr);
    hero->transform()->set_position(kPortalAt);
    Frames(2);
    EXPECT_EQ(Named("Portal(Clone)"), 0) << "the portal goes as the hero steps in";
    EXPECT_TRUE(palace->get_isTravelling());
    bool thawed = false;
    bool arrivedBeforeBoss = false;
    const float took = Until(
        [&] {
            if (ArenaBossAlive()) return true;
            thawed = thawed || !manager->bossEntry;
            arrivedBeforeBoss = arrivedBeforeBoss || HeroDistanceTo(kArenaArrival) < 0.5f;
            return false;
        },
        8.0f);
    EXPECT_FALSE(thawed) << "bossEntry was clear in a frame of the journey";
    EXPECT_TRUE(arrivedBeforeBoss);
    EXPECT_GT(took, 4.4f);
    EXPECT_LT(took, 5.6f);

    GameObject* boss = ArenaBossAlive();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(manager->bossGameObject.get(), boss);
    EXPECT_NE(boss->GetComponent<MayaMahalBoss>(), nullptr);
    EXPECT_NEAR(boss->transform()->position().z, kArenaBossAt.z, 1e-4f);
    const Vector3 facing = boss->transform()->rotation() * Vector3::forward();
    EXPECT_NEAR(facing.z, -1.0f, 1e-4f) << "the template's own rotation";
    EXPECT_FALSE(manager->bossEntry);
    EXPECT_FALSE(palace->isPortalActive);
    EXPECT_FALSE(palace->get_isTravelling());
    Frames(1);
    EXPECT_FALSE(particles->activeSelf());
    EXPECT_LT(HeroDistanceTo(kArenaArrival), 0.5f);
}

// The shrink takes the model down to nothing before the hero is moved, so he is never seen jumping.
TEST_F(Palace, TheHeroIsOutOfSightWhenHeIsMoved) {
    ASSERT_NE(OpenPortal(5), nullptr);
    hero->transform()->set_position(kPortalAt);
    Until([&] { return HeroDistanceTo(kArenaArrival) < 0.5f; }, 4.0f);
    EXPECT_EQ(ModelScale().x, 0.0f);
    EXPECT_EQ(ModelScale().y, 0.0f);
    EXPECT_EQ(ModelScale().z, 0.0f);
}

// The portal opens while the boss turn's arrival still holds the freeze: a hero who stands where it
// opens is not taken then (the arrival would lift the freeze in the middle of the journey) but as
// soon as it is lifted, and the journey keeps the freeze to its end.
TEST_F(Palace, AHeroStandingWhereThePortalOpensGoesOnceTheArrivalIsOver) {
    hero->transform()->set_position(kPortalAt);
    GameManager::enemyDeathCount = 5;
    manager->SpawnEnemies();
    Until([&] { return Named("Portal(Clone)") == 1; }, 3.0f);
    Seconds(1.0f);
    EXPECT_EQ(Named("Portal(Clone)"), 1) << "taken during the arrival";
    EXPECT_FALSE(palace->get_isTravelling());
    Until([&] { return palace->get_isTravelling(); }, 4.0f);
    EXPECT_EQ(Named("Portal(Clone)"), 0);
    bool thawed = false;
    Until(
        [&] {
            if (ArenaBossAlive()) return true;
            thawed = thawed || !manager->bossEntry;
            return false;
        },
        8.0f);
    EXPECT_FALSE(thawed);
    EXPECT_NE(ArenaBossAlive(), nullptr);
}

// While the portal is gone and the boss not there yet, a kill (an arrow still in flight) that falls
// on a boss turn opens no second portal and spawns nothing.
TEST_F(Palace, AKillDuringTheJourneyStartsNoFurtherBossTurn) {
    manager->maxSpawnedEnemy = 2;
    manager->enemyPrefabs = {Ref<GameObject>(Template("Grunt"))};
    ASSERT_NE(OpenPortal(5), nullptr);
    hero->transform()->set_position(kPortalAt);
    Seconds(1.0f);
    ASSERT_TRUE(palace->get_isTravelling());
    GameManager::enemyDeathCount = 9;
    manager->UpdateScore();  // the tenth kill
    manager->SpawnEnemies();
    Until([&] { return ArenaBossAlive() != nullptr; }, 8.0f);
    Seconds(3.0f);
    EXPECT_EQ(Named("Portal(Clone)"), 0);
    EXPECT_EQ(Named("Grunt(Clone)"), 0);
    EXPECT_EQ(palace->round, 2);
}

// The model comes back at exactly its starting x scale on all three axes, at any frame rate and
// from a scale that was not uniform.
TEST_F(Palace, TheModelEndsEachJourneyAtExactlyItsFormerXScale) {
    struct Case {
        int fps;
        Vector3 start;
    };
    for (const Case& c : {Case{30, {1, 1, 1}}, Case{7, {1.6f, 1.6f, 1.6f}}, Case{30, {0.8f, 1.3f, 0.5f}},
                          Case{11, {1.25f, 0.9f, 2.0f}}}) {
        SCOPED_TRACE("fps " + std::to_string(c.fps) + ", x " + std::to_string(c.start.x));
        hero->character->set_localScale(c.start);
        palace->SpawnPlayerAtBossArea(arenaBoss);
        Application::targetFrameRate = c.fps;
        Until([&] { return !palace->get_isTravelling(); }, 8.0f);
        Application::targetFrameRate = 30;
        EXPECT_EQ(ModelScale().x, c.start.x);
        EXPECT_EQ(ModelScale().y, c.start.x);
        EXPECT_EQ(ModelScale().z, c.start.x);

        hero->character->set_localScale(c.start);
        GameObject* boss = ArenaBossAlive();
        ASSERT_NE(boss, nullptr);
        Application::targetFrameRate = c.fps;
        Kill(boss);
        Seconds(3.2f);
        Until([&] { return !palace->get_isTravelling(); }, 8.0f);
        Application::targetFrameRate = 30;
        EXPECT_EQ(ModelScale().x, c.start.x);
        EXPECT_EQ(ModelScale().y, c.start.x);
        EXPECT_EQ(ModelScale().z, c.start.x);
        Seconds(0.5f);
    }
}

// Killing the arena boss counts a kill and a boss kill; the hero stays in the arena for 3 seconds,
// then travels back under the freeze (no fade), arrives at the return point and the title card plays.
TEST_F(Palace, TheArenaBossesDeathCountsAndBringsTheHeroBack) {
    ASSERT_NE(OpenPortal(5), nullptr);
    GameObject* boss = TravelToArena();
    ASSERT_NE(boss, nullptr);
    Kill(boss);
    Frames(1);
    EXPECT_EQ(GameManager::enemyDeathCount, 6);
    EXPECT_EQ(GameManager::bossDeathCount, 1);
    EXPECT_EQ(manager->bossGameObject.get(), nullptr);

    Seconds(2.8f);
    EXPECT_LT(HeroDistanceTo(kArenaArrival), 0.5f) << "still in the arena before 3 seconds";
    EXPECT_FALSE(manager->bossEntry);
    Until([&] { return palace->get_isTravelling(); }, 1.0f);
    ASSERT_TRUE(palace->get_isTravelling());
    bool thawed = false;
    const float took = Until(
        [&] {
            if (!palace->get_isTravelling()) return true;
            thawed = thawed || !manager->bossEntry;
            return false;
        },
        5.0f);
    EXPECT_FALSE(thawed);
    EXPECT_GT(took, 1.5f);
    EXPECT_LT(took, 2.5f);
    EXPECT_LT(HeroDistanceTo(kReturnAt), 0.5f);
    EXPECT_FALSE(manager->bossEntry);
    ASSERT_NE(IntroScene::instance->animator, nullptr);
    EXPECT_EQ(IntroScene::instance->animator->GetCurrentAnimatorStateInfo(0).name, IntroScene::kIntroState);
}

// A boss that goes because its scene is closing (a map change makes the next scene the active one
// first) starts no journey back.
TEST_F(Palace, ABossGoingWithItsSceneStartsNoJourney) {
    ASSERT_NE(OpenPortal(5), nullptr);
    GameObject* boss = TravelToArena();
    ASSERT_NE(boss, nullptr);
    Scene* palaceScene = rt.ActiveScene();
    rt.SetActiveScene(rt.CreateScene("Next"));
    rt.DestroyImmediate(boss);
    rt.SetActiveScene(palaceScene);
    Seconds(6.0f);
    EXPECT_FALSE(palace->get_isTravelling());
    EXPECT_LT(HeroDistanceTo(kArenaArrival), 0.5f);
}

// Dying in the arena ends the run as anywhere else; the boss stays and the hero is not brought back.
// A revive picks the fight up where it was: nothing is spawned and no portal opens while the boss
// lives, and the hero stands in the arena, free to act.
TEST_F(Palace, DeathInTheArenaLeavesTheFightWhereItWas) {
    ASSERT_NE(OpenPortal(5), nullptr);
    GameObject* boss = TravelToArena();
    ASSERT_NE(boss, nullptr);
    hero->UpdateHealth(-hero->maxHealth, "");
    EXPECT_TRUE(hero->isDead);
    EXPECT_EQ(manager->get_GameState(), GameState::GameOver);
    Seconds(5.0f);
    EXPECT_EQ(ArenaBossAlive(), boss);
    EXPECT_LT(HeroDistanceTo(kArenaArrival), 0.5f);
    EXPECT_FALSE(palace->get_isTravelling());

    hero->Revive();
    manager->StartGame();
    Seconds(1.0f);
    EXPECT_EQ(Named("Portal(Clone)"), 0);
    EXPECT_EQ(manager->bossGameObject.get(), boss);
    EXPECT_FALSE(manager->bossEntry);
    EXPECT_LT(HeroDistanceTo(kArenaArrival), 0.5f);
    EXPECT_EQ(palace->round, 2);
}

}  // namespace
