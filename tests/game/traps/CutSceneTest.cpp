#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/traps/Cannon.h"
#include "game/traps/IntroScene.h"
#include "game/traps/TrapIntroScene.h"
#include "game/traps/TrapsManager.h"
#include "game/ui/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/LayerMask.h"
#include "platform/core/SceneLoader.h"
#include "platform/ui/Text.h"
#include "tests/game/traps/TrapsFixture.h"

using namespace velkor;
using namespace VelkorProject;
using namespace VelkorProject::test;

namespace {

// The shipped banner and intro cut-scene (their prefabs and animators) under a run controller
// built in code, at the game's 30 frames a second.
class CutScene : public TrapScene {
   protected:
    void SetUp() override {
        TrapScene::SetUp();
        AssetDatabase::SetRoot(std::string(VELKOR_SOURCE_DIR) + "/assets");
        std::string error;
        ASSERT_TRUE(LayerMask::LoadNames(&error)) << error;
        manager = Manager();
        Application::targetFrameRate = 30;
    }
    void TearDown() override { AssetDatabase::SetRoot("assets"); }

    template <typename T>
    T* Shipped(const char* prefab) {
        GameObject* templ = SceneLoader::LoadPrefab(prefab);
        EXPECT_NE(templ, nullptr) << prefab;
        if (!templ) return nullptr;
        GameObject* copy = Instantiate(templ, Vector3{}, Quaternion::identity());
        T* found = nullptr;
        for (T* c : copy->GetComponentsInChildren<T>(true)) found = c;
        return found;
    }
    // A TrapsManager with a dormant and a live set, the live one holding a cannon.
    TrapsManager* Traps() {
        GameObject* go = GameObject::Create("Traps");
        go->SetActive(false);
        auto* traps = go->AddComponent<TrapsManager>();
        dormant = GameObject::Create("Dormant");
        dormant->transform()->SetParent(go->transform(), false);
        live = GameObject::Create("Live");
        live->transform()->SetParent(go->transform(), false);
        live->SetActive(false);
        GameObject* cannonObject = GameObject::Create("Cannon");
        cannonObject->transform()->SetParent(live->transform(), false);
        cannon = cannonObject->AddComponent<Cannon>();
        traps->inactiveTraps = dormant;
        traps->activeTraps = live;
        go->SetActive(true);
        return traps;
    }
    void Kill() {
        // What an enemy's death does to the run controller.
        manager->UpdateScore();
        manager->SpawnEnemies();
    }
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 30.0f))); }

    GameManager* manager = nullptr;
    GameObject* dormant = nullptr;
    GameObject* live = nullptr;
    Cannon* cannon = nullptr;
};

// Kill 4 shows nothing; kill 5 shows the banner with its text, which stops the game as it settles,
// holds it, then resumes it and swaps the dormant set for the live one; then it folds away.
TEST_F(CutScene, TheFifthKillsBannerPausesThenArmsTheTraps) {
    Hero({0, 0, 0});
    TrapsManager* traps = Traps();
    auto* banner = Shipped<TrapIntroScene>("prefabs/trap_banner");
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(banner->animator);
    Frames(1);
    EXPECT_EQ(TrapIntroScene::instance, banner);
    EXPECT_EQ(TrapsManager::instance, traps);
    GameManager::enemyDeathCount = 3;
    Kill();
    Frames(3);
    EXPECT_FALSE(banner->animator->enabled());
    EXPECT_EQ(banner->transform()->localScale().y, 0.0f);

    Kill();
    EXPECT_EQ(banner->text->text(), "This Just Got Difficult");
    EXPECT_TRUE(banner->animator->enabled());
    Seconds(0.5f);
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_GT(banner->transform()->localScale().y, 0.9f);
    EXPECT_TRUE(dormant->activeSelf());
    EXPECT_FALSE(live->activeSelf());
    const double frozen = Time::time;
    Seconds(1.0f);
    EXPECT_EQ(Time::time, frozen);

    Seconds(1.2f);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(dormant->activeSelf());
    EXPECT_TRUE(live->activeSelf());
    Seconds(1.0f);
    EXPECT_EQ(banner->transform()->localScale().y, 0.0f);
}

// Without a TrapsManager the banner still stops and resumes the game.
TEST_F(CutScene, WithoutTrapsTheBannerStillPausesAndResumes) {
    auto* banner = Shipped<TrapIntroScene>("prefabs/trap_banner");
    ASSERT_NE(banner, nullptr);
    Frames(1);
    banner->ShowIntroScene("Anything");
    EXPECT_EQ(banner->text->text(), "Anything");
    Seconds(0.5f);
    EXPECT_EQ(Time::timeScale, 0.0f);
    Seconds(2.5f);
    EXPECT_EQ(Time::timeScale, 1.0f);
}

// The player opens the pause screen while the banner holds the game: the banner ends (and arms the
// traps) but the game stays paused until the screen's Resume.
TEST_F(CutScene, APauseOpenedDuringTheBannerLastsUntilResume) {
    Traps();
    GameObject* uiObject = GameObject::Create("UIManager");
    uiObject->SetActive(false);
    auto* ui = uiObject->AddComponent<UIManager>();
    GameObject* pauseScreen = GameObject::Create("Pause");
    pauseScreen->SetActive(false);
    ui->pauseCanvas = pauseScreen;
    uiObject->SetActive(true);
    auto* banner = Shipped<TrapIntroScene>("prefabs/trap_banner");
    ASSERT_NE(banner, nullptr);
    Frames(1);
    banner->ShowIntroScene(TrapIntroScene::kBannerText);
    Seconds(0.5f);
    ASSERT_EQ(Time::timeScale, 0.0f);
    ui->Pause();
    Seconds(2.5f);
    EXPECT_TRUE(live->activeSelf());
    EXPECT_EQ(Time::timeScale, 0.0f);
    ui->Resume();
    EXPECT_EQ(Time::timeScale, 1.0f);
}

// The fifth kill also brings the first boss. His arrival runs on game time, so it waits under the
// banner; the traps go live when the banner ends but hold fire until the arrival is over.
TEST_F(CutScene, TheBossArrivesAfterTheBannerAndTheTrapsWaitForHim) {
    Hero({0, 0, 0});
    Traps();
    auto* banner = Shipped<TrapIntroScene>("prefabs/trap_banner");
    ASSERT_NE(banner, nullptr);
    GameObject* platform = GameObject::Create("BossPlatform");
    manager->bossSpawnPlatform = platform;
    manager->boss = {Ref<GameObject>(Template("Boss"))};
    Frames(1);
    GameManager::enemyDeathCount = 4;
    Kill();
    EXPECT_TRUE(manager->bossEntry);
    Seconds(2.2f);  // the banner holds: no boss yet, though more than 2 s have passed
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_FALSE(manager->bossGameObject);
    Seconds(0.4f);  // the banner has ended
    ASSERT_EQ(Time::timeScale, 1.0f);
    EXPECT_TRUE(live->activeSelf());
    EXPECT_FALSE(manager->bossGameObject);
    Seconds(2.0f);
    EXPECT_TRUE(manager->bossGameObject);
    EXPECT_TRUE(manager->bossEntry);
    EXPECT_FLOAT_EQ(cannon->t, 0.0f);
    Seconds(4.2f);
    EXPECT_FALSE(manager->bossEntry);
    EXPECT_GT(cannon->t, 0.0f);
}

// Two seconds of game time into a run the map's title card plays "IntroAnim": it stops the game
// while it holds and resumes it as it closes.
TEST_F(CutScene, TheIntroPlaysTwoSecondsIntoARunAndPausesWhileItHolds) {
    Hero({0, 0, 0});
    auto* intro = Shipped<IntroScene>("prefabs/intro_scene");
    ASSERT_NE(intro, nullptr);
    ASSERT_TRUE(intro->animator);
    Frames(1);
    EXPECT_EQ(IntroScene::instance, intro);
    manager->StartGame();
    Seconds(1.9f);
    EXPECT_FALSE(intro->animator->enabled());
    Seconds(0.2f);
    EXPECT_TRUE(intro->animator->enabled());
    EXPECT_EQ(intro->animator->GetCurrentAnimatorStateInfo(0).name, "IntroAnim");
    Seconds(0.5f);
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_GT(intro->transform()->localScale().y, 0.9f);
    Seconds(1.5f);
    EXPECT_EQ(Time::timeScale, 1.0f);
    Seconds(1.0f);
    EXPECT_EQ(intro->transform()->localScale().y, 0.0f);
}

// A hero who falls while the title card holds the screen: the card folds away at once and the game
// runs again under his score screen, and nothing of the card comes back later.
TEST_F(CutScene, AFallUnderTheTitleCardTakesTheCardAwayAndGivesTimeBack) {
    Player* hero = Hero({0, 0, 0});
    auto* intro = Shipped<IntroScene>("prefabs/intro_scene");
    ASSERT_NE(intro, nullptr);
    ASSERT_TRUE(intro->animator);
    Frames(1);
    manager->StartGame();
    Seconds(2.5f);
    ASSERT_EQ(Time::timeScale, 0.0f);
    ASSERT_GT(intro->transform()->localScale().y, 0.9f);
    hero->UpdateHealth(-1000, "");
    ASSERT_TRUE(hero->isDead);
    EXPECT_EQ(manager->get_GameState(), GameState::GameOver);
    EXPECT_EQ(Time::timeScale, 1.0f);
    Frames(1);
    EXPECT_EQ(intro->transform()->localScale().y, 0.0f);
    EXPECT_EQ(intro->animator->GetCurrentAnimatorStateInfo(0).name, IntroScene::kHiddenState);
    Seconds(2.0f);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(intro->transform()->localScale().y, 0.0f);
}

}  // namespace
