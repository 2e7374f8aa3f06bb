/*
 * Drives the screen manager headless through a real run controller and checks what a player would
 * see: which screens show, which camera rig is on and what the labels say. Calls on the controller
 * change the run's state, the manager follows, and a test steps frames until a wait has passed.
 * Shared statics are reset before a test and put back after it, so the tests do not depend on
 * their order. Two smaller fixtures cover the revive message chosen by play time and the scene
 * reload behind Home and Retry, which runs from a scene file written to a temporary directory.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "game/GameTypes.h"
#include "game/player/Player.h"
#include "game/progression/SavedKeys.h"
#include "game/run/GameManager.h"
#include "game/ui/ReviveSeconds.h"
#include "game/ui/ReviveSkipTime.h"
#include "game/ui/ReviveText.h"
#include "game/ui/UIManager.h"
#include "platform/core/Application.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/ParamNames.h"
#include "tests/support/ProcessStateScope.h"

using namespace velkor;
using namespace VelkorProject;
namespace fs = std::filesystem;

namespace {

// Statics the screens share with the run controller, back to a fresh start and put back by the
// test's scope afterwards (the save store is the scope's own).
void FreshStatics(velkor::testing::ProcessStateScope& state) {
    // Cleared at both ends: a handler left by an earlier test could point at a destroyed screen,
    // and one left by this test must not be called in the next.
    GameManager::onGameStateChanged.Clear();
    state.AtExit([] { GameManager::onGameStateChanged.Clear(); });
    state.Set(GameManager::isAlreadyRevived, false);
    state.Set(GameManager::gamePlayTime, 0);
    state.Set(UIManager::isRetry, false);
    state.Set(Time::timeScale, 1.0f);
    // Quality and fog are global too. Tests here change both, so they are reset now and again when
    // the scope ends.
    QualitySettings::Reset();
    RenderSettings::Reset();
    state.AtExit([] {
        QualitySettings::Reset();
        RenderSettings::Reset();
    });
}

// Builds the controller, the manager and the things it is wired to in code rather than from a
// scene file. SetUp steps no frame, so a test can still change the save store or add objects
// before its first Frames call.
class Screens : public ::testing::Test {
   protected:
    // Index order of the eight screens as the manager lists them.
    enum Screen { Home, PauseS, Achievement, Shop, Tutorial, ReviveS, Score, Play, kScreens };

    void SetUp() override {
        FreshStatics(state);
        RegisterGameTypes();
        manager = GameObject::Create("GameManager")->AddComponent<GameManager>();

        GameObject* uiObject = GameObject::Create("UI");
        ui = uiObject->AddComponent<UIManager>();
        static constexpr std::array<const char*, kScreens> names{
            "Home", "Pause", "Achievements", "Shop", "Tutorial", "Revive", "Score", "Play"};
        // The screens are plain objects without a canvas, since the tests ask about nothing but
        // their active flags.
        for (size_t i = 0; i < screens.size(); ++i) {
            screens[i] = GameObject::Create(names[i]);
            if (i == ReviveS) {
                // The revive screen carries its countdown and message; like every screen but the
                // home one it starts hidden in the scene.
                screens[i]->SetActive(false);
                // The countdown component is added once its object hangs under the hidden screen,
                // and it gets its image before a test first shows that screen. Added under an
                // active parent it could start running during SetUp.
                fill = GameObject::Create("Countdown")->AddComponent<Image>();
                fill->transform()->SetParent(screens[i]->transform(), false);
                countdown = fill->gameObject()->AddComponent<ReviveSkipTime>();
                countdown->fillImage = fill;
            }
        }
        // Wired after AddComponent but before the first frame, so the manager has its references
        // by the time a test steps the runtime.
        ui->homeCanvas = screens[Home];
        ui->pauseCanvas = screens[PauseS];
        ui->achievementCanvas = screens[Achievement];
        ui->shopCanvas = screens[Shop];
        ui->tutorialCanvas = screens[Tutorial];
        ui->reviveCanvas = screens[ReviveS];
        ui->scoreCanvas = screens[Score];
        ui->gamePlayCanvas = screens[Play];
        // The order matters because ActiveRig reports an index: 0 is the home view, 1 the view
        // during a run and 2 the boss arrival.
        for (auto& rig : rigs) {
            rig = GameObject::Create("Rig");
            ui->virtualCameras.emplace_back(rig);
        }
        ui->highScoreText = MakeText("HighScore");
        ui->rudraText = MakeText("Rudra");
        ui->relicText = MakeText("Relic");
        ui->gameTimeText = MakeText("Time");
        ui->killsText = MakeText("Kills");
        ui->rakshashaText = MakeText("Bosses");
        ui->runesText = MakeText("Runes");
        videoAd = GameObject::Create("VideoAd");
        ui->videoAd = videoAd;
    }

    Text* MakeText(const char* name) { return GameObject::Create(name)->AddComponent<Text>(); }
    // Steps whole frames whatever the time scale is, so a paused game still gets its updates while
    // its scaled time stands still.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.StepHeadless();
    }
    // Counts 30 frames to the second and rounds to the nearest frame, as a float product just
    // under a whole number would lose a frame if cut off. Seconds(1.9f) is 57 frames and
    // Seconds(0.2f) is 6. Under a time scale of 0 this is a number of frames, not game time.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 30.0f))); }

    // Which screens show, as a bit per screen, for readable failures.
    std::string Showing() const {
        // Names are joined in enum order, not in the order the screens were switched on: play and
        // pause together read "pause+play". With no screen on the result is "none", so a failure
        // never prints an empty string.
        std::string out;
        static constexpr std::array<const char*, kScreens> names{"home",     "pause",  "achievement", "shop",
                                                                 "tutorial", "revive", "score",       "play"};
        for (size_t i = 0; i < screens.size(); ++i)
            if (screens[i]->activeSelf()) out += std::string(out.empty() ? "" : "+") + names[i];
        return out.empty() ? "none" : out;
    }
    // Gives the index of the one active rig, -1 when none is on and -2 when several are. A switch
    // that forgets to turn the old rig off therefore fails the same check as a switch to the wrong
    // rig.
    int ActiveRig() const {
        int found = -1;
        for (size_t i = 0; i < rigs.size(); ++i) {
            if (!rigs[i]->activeSelf()) continue;
            if (found >= 0) return -2;  // more than one
            found = static_cast<int>(i);
        }
        return found;
    }

    // First, so it outlives the runtime: the statics above come back after it.
    velkor::testing::ProcessStateScope state;
    Runtime rt;
    // Plain pointers to objects made in the scene; the fixture never deletes them. They are good
    // while `rt` lives and no scene is loaded over them.
    GameManager* manager = nullptr;
    UIManager* ui = nullptr;
    std::array<GameObject*, kScreens> screens{};
    std::array<GameObject*, 3> rigs{};
    GameObject* videoAd = nullptr;
    Image* fill = nullptr;
    ReviveSkipTime* countdown = nullptr;
};

TEST_F(Screens, TheSceneOpensOnTheHomeScreenWithItsCounters) {
    // Saved before the first frame, because the labels are filled from the store when the home
    // screen opens. Rudra is left unset to show that a missing count reads as "0" and that its key
    // is then created.
    SavedKeys::HighScore.SetInt(17);
    SavedKeys::RelicCount.SetInt(4);
    Frames(2);  // the video button is checked in the physics step
    EXPECT_EQ(UIManager::instance, ui);
    EXPECT_EQ(Showing(), "home");
    EXPECT_EQ(ActiveRig(), 0);
    EXPECT_EQ(ui->highScoreText->text(), "17");
    EXPECT_EQ(ui->rudraText->text(), "0");
    EXPECT_EQ(ui->relicText->text(), "4");
    // The currencies exist in the store from the first visit on.
    EXPECT_TRUE(SavedKeys::RudraCount.HasKey());
    EXPECT_TRUE(SavedKeys::RelicCount.HasKey());
    // No advert controller, so no rewarded video to offer.
    EXPECT_FALSE(videoAd->activeSelf());
}

// Walks one run from start to score and back home. Starting clears the screens and switches the
// camera at once, but the play screen waits about two seconds: 57 frames after the start it is
// still hidden, 63 frames after it shows. The other changes take effect within the call, so no
// frame is stepped between them.
TEST_F(Screens, EveryStateChangeShowsItsScreen) {
    Frames(1);
    manager->StartGame();
    EXPECT_EQ(Showing(), "none");
    EXPECT_EQ(ActiveRig(), 1);
    Seconds(1.9f);
    EXPECT_EQ(Showing(), "none");
    Seconds(0.2f);
    EXPECT_EQ(Showing(), "play");

    manager->ReviveScreen();
    EXPECT_EQ(Showing(), "revive");
    manager->ScoreScreen();
    EXPECT_EQ(Showing(), "score");
    // Changed while the score screen is up, so "250" can appear only if returning home reads the
    // store again.
    SavedKeys::RudraCount.SetInt(250);
    manager->set_GameState(GameState::Initialized);
    EXPECT_EQ(Showing(), "home");
    EXPECT_EQ(ActiveRig(), 0);
    EXPECT_EQ(ui->rudraText->text(), "250");
}

// The run ends one second into the two-second wait for the play screen. Two more seconds carry the
// clock past the point where that wait would have ended, so a wait that was not dropped would
// cover the score with the play screen.
TEST_F(Screens, ADeathInsideTheWaitKeepsTheScoreScreen) {
    Frames(1);
    manager->StartGame();
    Seconds(1.0f);
    manager->GameOver();
    Seconds(2.0f);
    EXPECT_EQ(Showing(), "score");
}

TEST_F(Screens, ButtonsShowExactlyTheirScreen) {
    Frames(1);
    ui->ShowShopCanvas();
    EXPECT_EQ(Showing(), "shop");
    ui->ShowTutorialCanvas();
    EXPECT_EQ(Showing(), "tutorial");
    ui->ShowAchievementCanvas();
    EXPECT_EQ(Showing(), "achievement");
    ui->ShowHomeCanvas();
    EXPECT_EQ(Showing(), "home");
    // Given in the opposite order to the enum, which shows that the list is a set of screens to
    // show and that its order does not matter. The empty list that follows hides them all.
    ui->DisplayCanvas({screens[Play], screens[PauseS]});
    EXPECT_EQ(Showing(), "pause+play");
    ui->DisplayCanvas({});
    EXPECT_EQ(Showing(), "none");
}

// Disabling must end the subscription and enabling must renew it. The start of the run goes
// unnoticed, so home and rig 0 stay. After enabling, the next change is followed again, without a
// replay of the one that was missed.
TEST_F(Screens, ADisabledManagerNoLongerFollowsTheState) {
    Frames(1);
    ui->set_enabled(false);
    manager->StartGame();
    EXPECT_EQ(Showing(), "home");
    EXPECT_EQ(ActiveRig(), 0);
    ui->set_enabled(true);
    manager->ScoreScreen();
    EXPECT_EQ(Showing(), "score");
}

TEST_F(Screens, TheBossArrivalSwitchesToItsViewAndBack) {
    GameObject* platform = GameObject::Create("BossPlatform");
    GameObject* bossTemplate = rt.CreateDetached("Boss");
    rt.MakeTemplate(bossTemplate, "test/boss");
    // The spawner needs both a platform and a boss template, given before the first frame.
    manager->bossSpawnPlatform = platform;
    manager->boss.emplace_back(bossTemplate);
    Frames(1);
    manager->StartGame();
    // Five counted deaths make the next spawn call bring the boss, and the camera goes to rig 2
    // within that call. The view lasts about four seconds: still there after 117 frames, back on
    // rig 1 after 123.
    GameManager::enemyDeathCount = 5;
    manager->SpawnEnemies();
    EXPECT_EQ(ActiveRig(), 2);
    Seconds(3.9f);
    EXPECT_EQ(ActiveRig(), 2);
    Seconds(0.2f);
    EXPECT_EQ(ActiveRig(), 1);

    // The same two steps called directly: without the timer the view changes at once in both
    // directions.
    ui->ShowBossEntry();
    EXPECT_EQ(ActiveRig(), 2);
    ui->EndBossEntry();
    EXPECT_EQ(ActiveRig(), 1);
}

// The counters are set by hand once the run has started, while the time is really played: 65
// seconds are 1950 frames, written as hours, minutes and seconds, "00:01:05". The table is read
// right after GameOver with no frame between, so it must be filled within that call.
TEST_F(Screens, GameOverFillsTheScoreTable) {
    Frames(1);
    manager->StartGame();
    GameManager::enemyDeathCount = 12;
    GameManager::bossDeathCount = 2;
    GameManager::runeCollectCount = 3;
    Seconds(65.0f);
    manager->GameOver();
    EXPECT_EQ(ui->gameTimeText->text(), "00:01:05");
    EXPECT_EQ(ui->killsText->text(), "12");
    EXPECT_EQ(ui->rakshashaText->text(), "2");
    EXPECT_EQ(ui->runesText->text(), "3");
    EXPECT_EQ(Showing(), "score");
}

// The wait for the play screen runs on scaled time. One second passes, the pause then takes 300
// frames that count for nothing, and after Resume 0.9 s brings the wait to 1.9 s, still hidden,
// and 0.2 s more to 2.1 s, shown.
TEST_F(Screens, PauseHoldsThePlayScreenWaitUntilResume) {
    Frames(1);
    manager->StartGame();
    Seconds(1.0f);
    ui->Pause();
    EXPECT_FLOAT_EQ(Time::timeScale, 0.0f);
    EXPECT_EQ(Showing(), "pause");
    Seconds(10.0f);
    EXPECT_EQ(Showing(), "pause");
    ui->Resume();
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    // Resume must not bring up the play screen early: it was not showing when the pause began, and
    // its wait has a second left.
    EXPECT_EQ(Showing(), "none");
    Seconds(0.9f);
    EXPECT_EQ(Showing(), "none");
    Seconds(0.2f);
    EXPECT_EQ(Showing(), "play");
    // Pause lays its screen over the play screen and Resume takes only that away.
    ui->Pause();
    EXPECT_EQ(Showing(), "pause+play");
    ui->Resume();
    EXPECT_EQ(Showing(), "play");
}

TEST_F(Screens, TheReviveCountdownRunsFiveSecondsOfGameTimeThenScores) {
    Frames(1);
    manager->StartGame();
    Seconds(3.0f);
    manager->ReviveScreen();
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1.0f);
    // Half of five seconds, so the ring stands at half. The tolerance of 0.01 is a little more
    // than one frame, which is 1/150 of the ring.
    Seconds(2.5f);
    EXPECT_NEAR(fill->fillAmount(), 0.5f, 0.01f);
    // A pause holds the countdown.
    Time::timeScale = 0.0f;
    Seconds(20.0f);
    EXPECT_EQ(manager->get_GameState(), GameState::Revive);
    EXPECT_NEAR(fill->fillAmount(), 0.5f, 0.01f);
    Time::timeScale = 1.0f;
    // With the 2.5 s before the pause this makes 4.9 s, just short of the end; the next 0.2 s
    // crosses it. Had the 600 paused frames counted, the state would have changed long before.
    Seconds(2.4f);
    EXPECT_EQ(manager->get_GameState(), GameState::Revive);
    Seconds(0.2f);
    EXPECT_EQ(manager->get_GameState(), GameState::GameOver);
    EXPECT_EQ(Showing(), "score");
    // Letting the time run out is not a revive, so the flag stays clear.
    EXPECT_FALSE(GameManager::isAlreadyRevived);
}

// The seconds written in the ring: whole seconds left, rounded up, in step with the ring.
TEST_F(Screens, TheCountdownsSecondsFollowTheRing) {
    auto* label = GameObject::Create("Seconds")->AddComponent<Text>();
    label->transform()->SetParent(fill->transform(), false);
    auto* seconds = label->gameObject()->AddComponent<ReviveSeconds>();
    // The countdown is given by hand, while the label is left for the component to find on its own
    // object, which is checked below.
    seconds->countdown = countdown;
    Frames(1);
    manager->StartGame();
    manager->ReviveScreen();
    Frames(1);
    EXPECT_EQ(seconds->text.get(), label) << "found on its object";
    EXPECT_EQ(label->text(), "5");
    struct Step {
        float after;  // seconds more
        const char* shown;
    };
    // The steps add up. With the frame already run, about 0.93 s have passed and 4.07 are left,
    // shown as 5. Then 3.87 are left, shown as 4; then 1.87, shown as 2; then 0.97, shown as 1.
    // Each reading lies well inside its second, so a frame more or less does not change it.
    for (Step step : {Step{0.9f, "5"}, Step{0.2f, "4"}, Step{2.0f, "2"}, Step{0.9f, "1"}}) {
        Seconds(step.after);
        EXPECT_EQ(label->text(), step.shown) << "ring at " << fill->fillAmount();
    }
}

TEST_F(Screens, AReviveStopsTheCountdown) {
    Frames(1);
    manager->StartGame();
    manager->ReviveScreen();
    Seconds(3.0f);
    // Two seconds were left on the countdown. Ten more seconds of play would let a countdown that
    // was still running end the game.
    manager->StartGame();  // the advert closed and the hero came back
    Seconds(10.0f);
    EXPECT_EQ(manager->get_GameState(), GameState::GameStart);
    EXPECT_EQ(Showing(), "play");
    // Shown again, the countdown starts from full.
    manager->ReviveScreen();
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1.0f);
    // Starting over with five seconds, 4.8 are not enough to end it. A countdown that went on from
    // the two seconds left before would have ended the game by now.
    Seconds(4.8f);
    EXPECT_EQ(manager->get_GameState(), GameState::Revive);
}

// The presets are counted at run time, so the highest index follows the table, and the assertion
// asks for at least two or low and high could not differ. The last check holds that these buttons
// do not write the saved quality choice.
TEST_F(Screens, QualityButtonsPickTheLowestAndHighestPresets) {
    const int last = static_cast<int>(QualitySettings::presets().size()) - 1;
    ASSERT_GT(last, 0);
    ui->SetLowQuality();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    ui->SetHighQuality();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), last);
    ui->SetLowQuality();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_FALSE(SavedKeys::QualityLevel.HasKey());
}

// The hero's home-view size shrinks back once the run has started.
class HeroScale : public Screens, public ::testing::WithParamInterface<float> {};

// Play starts the run at once, but the hero's size and the fog are left alone for about a second.
// At 0.9 s nothing has changed; by 1.1 s the fog is off. A hero that starts at 1 or smaller is
// then set to 1 directly: growing from 0.8 at one unit per second would have reached only about
// 0.9.
TEST_P(HeroScale, ShrinksToNormalAtOneUnitPerSecondAfterTheWait) {
    const float start = GetParam();
    RenderSettings::fog = true;
    Player* hero = GameObject::Create("Hero")->AddComponent<Player>();
    hero->transform()->set_localScale({start, start, start});
    Frames(1);
    ui->PlayClick();
    EXPECT_EQ(manager->get_GameState(), GameState::GameStart);
    Seconds(0.9f);
    EXPECT_FLOAT_EQ(hero->transform()->localScale().x, start);
    EXPECT_TRUE(RenderSettings::fog);
    Seconds(0.2f);
    EXPECT_FALSE(RenderSettings::fog);
    if (start > 1.0f) {
        // Half a second on, half a unit smaller.
        Seconds(0.5f);
        // By now 1.6 s have passed, 0.6 of them after the wait, so a start of 3.0 stands near 2.4.
        // The tolerance of 0.05 allows for one frame of 1/30 s.
        EXPECT_NEAR(hero->transform()->localScale().x, start - 0.6f, 0.05f);
        EXPECT_NEAR(hero->transform()->localScale().z, start - 0.6f, 0.05f);
        // Runs on past the moment the size reaches 1: from 3.0 the shrinking needs 2.0 s and gets
        // about 2.6, so the exact checks below also show that it stops at 1 and does not
        // overshoot.
        Seconds(start - 1.0f);
    }
    const Vector3 s = hero->transform()->localScale();
    EXPECT_FLOAT_EQ(s.x, 1.0f);
    EXPECT_FLOAT_EQ(s.y, 1.0f);
    EXPECT_FLOAT_EQ(s.z, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(StartScales, HeroScale, ::testing::Values(0.8f, 1.0f, 3.0f),
                         velkor::testing::ByValue());

// The revive message by the run's play time.
struct MessageCase {
    // Play time in seconds, and the index of the one child that should then be showing.
    int playSeconds;
    int child;
};

// Builds a hidden revive screen with four message lines below it. The chooser is added last, when
// its children exist and the screen is off, so its choice waits until a test has set the play time
// and shows the screen.
class ReviveMessage : public ::testing::TestWithParam<MessageCase> {
   protected:
    void SetUp() override {
        FreshStatics(state);
        RegisterGameTypes();
        screen = GameObject::Create("Revive");
        screen->SetActive(false);
        message = GameObject::Create("Message");
        message->transform()->SetParent(screen->transform(), false);
        for (auto& child : children) {
            child = GameObject::Create("Text");
            child->transform()->SetParent(message->transform(), false);
            child->SetActive(false);
        }
        message->AddComponent<ReviveText>();
    }
    // First, so it outlives the runtime: the statics above come back after it.
    velkor::testing::ProcessStateScope state;
    Runtime rt;
    GameObject* screen = nullptr;
    GameObject* message = nullptr;
    std::array<GameObject*, 4> children{};
};

TEST_P(ReviveMessage, ShowsTheMessageForThePlayTime) {
    const MessageCase c = GetParam();
    children[0]->SetActive(true);  // as the scene leaves it
    // Must come before the screen is shown, as showing it is what makes the choice; no frame is
    // stepped. Child 0 is already on, so a case such as 301 s has to turn child 2 on and child 0
    // off as well.
    GameManager::gamePlayTime = c.playSeconds;
    screen->SetActive(true);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(children[static_cast<size_t>(i)]->activeSelf(), i == c.child) << "child " << i;
}

// Pairs on both sides of each limit: 120 s still gives message 0 and 121 s message 1; 300 and 301
// part messages 1 and 2; 480 and 481 part messages 2 and 3. The limits themselves belong to the
// earlier message.
INSTANTIATE_TEST_SUITE_P(PlayTimes, ReviveMessage,
                         ::testing::Values(MessageCase{0, 0}, MessageCase{120, 0}, MessageCase{121, 1},
                                           MessageCase{300, 1}, MessageCase{301, 2}, MessageCase{480, 2},
                                           MessageCase{481, 3}, MessageCase{7200, 3}),
                         velkor::testing::Named([](const MessageCase& c) {
                             return "After" + std::to_string(c.playSeconds) + "sMessage" +
                                    std::to_string(c.child);
                         }));

TEST_F(ReviveMessage, LongerMessagesStayOnOnceShown) {
    // 200 s lies between 121 and 300, so message 1 comes on; 60 s then picks message 0 at the
    // second showing. This is a plain TEST_F on a parameterised fixture: it runs once and must not
    // call GetParam, which has no value here.
    GameManager::gamePlayTime = 200;
    screen->SetActive(true);
    screen->SetActive(false);
    GameManager::gamePlayTime = 60;
    screen->SetActive(true);
    EXPECT_TRUE(children[0]->activeSelf());
    EXPECT_TRUE(children[1]->activeSelf());
}

// Home and retry reload the scene from its file; only a retry starts the next run by itself.
class SceneReload : public ::testing::Test {
   protected:
    // Records, at each frame's late update, whether the home screen shows and the run's state.
    class Probe : public Component {
       public:
        // One entry for each late update, in order. Late update comes after the frame's ordinary
        // updates, so an entry holds the state the frame ended with.
        std::vector<std::pair<bool, GameState>> frames;
        void LateUpdate() override {
            const bool home = UIManager::instance && UIManager::instance->homeCanvas &&
                              UIManager::instance->homeCanvas->activeSelf();
            frames.emplace_back(home, GameManager::instance ? GameManager::instance->get_GameState()
                                                            : GameState::Initialized);
        }
    };

    void SetUp() override {
        FreshStatics(state);
        RegisterGameTypes();
        // The process id and test name keep test processes that run side by side out of each
        // other's files, and removing the directory first clears what a crashed run may have left.
        root = fs::temp_directory_path() / ("velkor-screens-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        std::ofstream(root / "scenes/arena.json") << R"({ "objects": [
            { "name": "GameManager", "components": [ { "type": "GameManager" } ] },
            { "name": "UI", "components": [ { "type": "UIManager",
                "homeCanvas": "/Canvas/Home", "gamePlayCanvas": "/Canvas/Play",
                "virtualCameras": [ "/HomeRig", "/PlayRig" ] } ] },
            { "name": "HomeRig" }, { "name": "PlayRig", "active": false },
            { "name": "Canvas", "children": [ { "name": "Home" }, { "name": "Play", "active": false } ] }
          ] })";
        AssetDatabase::SetRoot(root.string());
        // Both entries name the same file, so the index is what tells them apart. The scene is
        // loaded as entry 1, and the tests check that a reload comes back as 1 rather than falling
        // to the first entry.
        SceneManager::SetBuildList({{0, "Menu", "scenes/arena"}, {1, "Arena", "scenes/arena"}});
        SceneManager::LoadSceneNow(*SceneManager::FindBuildEntry("Arena"));
        rt.StepHeadless();
    }
    void TearDown() override {
        // The scene manager and the asset root are process-wide, so they are put back before the
        // files go; otherwise the next test would look for assets in a deleted directory.
        SceneManager::Reset();
        AssetDatabase::SetRoot("assets");
        fs::remove_all(root);
    }

    // Runs the frame in which the reload happens, then watches `n` frames of the new scene.
    Probe* ReloadAndWatch(int n) {
        // A mark on the old controller: a fresh one from the file does not carry it.
        GameManager::instance->maxSpawnedEnemy = 99;
        rt.StepHeadless();
        // The scene file does not set this field, so a new controller has its default of 2, while
        // the old one would still carry 99.
        EXPECT_EQ(GameManager::instance->maxSpawnedEnemy, 2) << "the scene was not reloaded";
        // Made after the reload, so it belongs to the new scene and its first entry is the frame
        // following the reload.
        auto* probe = GameObject::Create("Probe")->AddComponent<Probe>();
        for (int i = 0; i < n; ++i) rt.StepHeadless();
        return probe;
    }

    // First, so it outlives the runtime: the statics above come back after it.
    velkor::testing::ProcessStateScope state;
    Runtime rt;
    fs::path root;
};

TEST_F(SceneReload, RetryShowsHomeForOneFrameThenStartsTheRun) {
    GameManager::instance->StartGame();
    Time::timeScale = 0.0f;  // retried from a paused run
    UIManager::instance->Retry();
    EXPECT_TRUE(UIManager::isRetry);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    Probe* probe = ReloadAndWatch(3);
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex, 1);
    ASSERT_EQ(probe->frames.size(), 3u);
    // The flag is acted on after the home screen has been up for the first watched frame; from the
    // next one the run has started and home is gone.
    EXPECT_EQ(probe->frames[0], std::make_pair(true, GameState::Initialized));
    EXPECT_EQ(probe->frames[1], std::make_pair(false, GameState::GameStart));
    EXPECT_EQ(probe->frames[2], std::make_pair(false, GameState::GameStart));
    // The flag stays for the next reload too.
    EXPECT_TRUE(UIManager::isRetry);
}

TEST_F(SceneReload, HomeReloadsAndStaysOnTheHomeScreen) {
    // Set beforehand, as if an earlier run had been retried, to show that going home clears the
    // flag. Were it kept, the reloaded scene would start a run by itself.
    UIManager::isRetry = true;
    Time::timeScale = 0.0f;
    UIManager::instance->Go2Home();
    EXPECT_FALSE(UIManager::isRetry);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    // Ninety frames are three seconds, far beyond the single frame after which a retry starts its
    // run.
    Probe* probe = ReloadAndWatch(90);
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex, 1);
    for (const auto& [home, state] : probe->frames) {
        EXPECT_TRUE(home);
        EXPECT_EQ(state, GameState::Initialized);
    }
}

}  // namespace
