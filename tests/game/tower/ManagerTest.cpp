/*
 * Plays a tower level in simulated frames and checks what its manager does: offering and
 * recharging arrow buttons, ending the level and banking coins, running the slowed kill camera,
 * and deciding a win or a loss. Each test loads a level for a character index and then steps it
 * with Frames or Seconds. Settings changed between Load and the first frame are in place when the
 * level starts up. Much of the outcome is read from shared state such as Time::timeScale and
 * PlayerPrefs, so the order of steps within a test matters.
 */
#include <gtest/gtest.h>

#include "game/tower/ArcheryStars.h"
#include "game/tower/FollowArrow.h"
#include "game/ui/MotionSettings.h"
#include "platform/core/Debug.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "tests/game/tower/TowerFixture.h"

using namespace velkor;
using tower_testing::TowerLevel;

namespace {

using TowerManager = TowerLevel;

// Each case reloads the level inside the same test. Character 0 is offered only button "0", while
// characters 1 and 2 get "0" and "1".
TEST_F(TowerManager, TheChosenArcherStandsOnTheTowerWithTheButtonsHeMayUse) {
    struct Case {
        int character;
        std::vector<std::string> buttons;
    };
    for (const Case& c : {Case{0, {"0"}}, Case{1, {"0", "1"}}, Case{2, {"0", "1"}}}) {
        SCOPED_TRACE(c.character);
        Load(c.character);
        // The archer and the buttons are looked up only after a frame has run, because Load alone
        // does not promise them.
        Frames(1);
        ASSERT_NE(manager->playerArcher.get(), nullptr);
        EXPECT_EQ(manager->playerArcher->transform()->parent(), manager->characterPosition.get());
        EXPECT_EQ(ButtonNames(), c.buttons);
        // An arrow that is not offered has no button.
        EXPECT_EQ(static_cast<bool>(data->specialArrows[1].button), c.buttons.size() == 2);
    }
}

TEST_F(TowerManager, AMissingCharacterIsLoggedAndTheLevelRunsWithoutAnArcher) {
    Load(7);
    (void)Debug::TakeLines();
    // The log was emptied after Load, so a message found below must come from these two frames.
    Frames(2);
    EXPECT_EQ(manager->playerArcher.get(), nullptr);
    bool logged = false;
    for (const auto& line : Debug::TakeLines())
        logged |= line.text.find("Character 7 doesn't exist!") != std::string::npos;
    EXPECT_TRUE(logged);
    manager->changeArrow(0);  // no archer: nothing happens
    EXPECT_EQ(manager->selectedArrow, -1);
}

TEST_F(TowerManager, WithoutSpecialArrowsThereAreNoButtonsAndNoTimers) {
    Load(2);
    // Emptied before the first frame, so the level starts with no special arrow to build a button
    // or a timer for.
    data->specialArrows.clear();
    Frames(30);
    EXPECT_TRUE(ButtonNames().empty());
    EXPECT_TRUE(manager->buttonsTime.empty());
}

TEST_F(TowerManager, AButtonRechargesBeforeItCanBePressedAndTurnsReady) {
    Load(0);
    Frames(1);
    // This is a reference into the list, so the list must not be resized while it is in use.
    const specialArrow& freeze = data->specialArrows[0];
    GameObject* b = ButtonOf(freeze);
    ASSERT_NE(b, nullptr);
    auto* bar = freeze.button->transform()->Find("loading bar")->GetComponent<Image>();
    EXPECT_FALSE(b->GetComponent<Button>()->interactable);
    EXPECT_EQ(bar->color, data->buttonLoadingColor);
    // The bar shows the timer as a share of the delay, so half the delay gives about 0.5. The
    // tolerance covers the time being cut into whole frames.
    Seconds(freeze.delay / 2);
    EXPECT_NEAR(bar->fillAmount(), 0.5f, 0.03f);
    Click(b);
    EXPECT_EQ(manager->selectedArrow, -1) << "a recharging button was pressed";
    // The extra 0.2 seconds carries the timer past the full delay despite frame rounding.
    Seconds(freeze.delay / 2 + 0.2f);
    EXPECT_TRUE(b->GetComponent<Button>()->interactable);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
    // The timer stops at the delay instead of running on, which also keeps the bar at exactly 1.
    EXPECT_FLOAT_EQ(manager->buttonsTime[0], freeze.delay);
    EXPECT_EQ(bar->color, data->buttonReadyColor);
    // Paused, the timers stand still.
    manager->buttonsTime[0] = 0.0f;
    manager->pauseGame();
    // Long enough for a full recharge if the timer ignored the pause.
    Seconds(freeze.delay + 1);
    EXPECT_FLOAT_EQ(manager->buttonsTime[0], 0.0f);
}

TEST_F(TowerManager, PressingTheSelectedArrowAgainGoesBackToTheNormalArrow) {
    Load(1);
    // Both arrows have to be ready, since a recharging button ignores clicks. The wait follows
    // arrow 1's delay, so arrow 0 must also be recharged by then.
    Seconds(data->specialArrows[1].delay + 0.5f);
    auto* archer = manager->playerArcher->GetComponent<PlayerArcher>();
    ASSERT_NE(archer, nullptr);
    // Read before anything is selected, because selecting an arrow recolours the line.
    const Color normalLine = archer->defaultLineColor;
    GameObject* fire = ButtonOf(data->specialArrows[1]);
    Click(fire);
    EXPECT_EQ(manager->selectedArrow, 1);
    EXPECT_EQ(archer->arrow.get(), data->specialArrows[1].arrow.get());
    EXPECT_EQ(archer->lineRenderer->material().color, data->specialArrows[1].lineColor);
    EXPECT_EQ(data->specialArrows[1].button->GetComponent<Image>()->color, data->selectedButtonOutlineColor);
    EXPECT_TRUE(
        data->specialArrows[1].button->transform()->Find("deselect icon")->gameObject()->activeSelf());
    // Choosing the other one moves the selection; choosing it again deselects.
    Click(ButtonOf(data->specialArrows[0]));
    EXPECT_EQ(manager->selectedArrow, 0);
    EXPECT_EQ(data->specialArrows[1].button->GetComponent<Image>()->color, data->buttonOutlineColor);
    Click(ButtonOf(data->specialArrows[0]));
    // An index of -1 means that no special arrow is selected and the default one is on the bow.
    EXPECT_EQ(manager->selectedArrow, -1);
    EXPECT_EQ(archer->arrow.get(), data->defaultArrow.get());
    EXPECT_EQ(archer->lineRenderer->material().color, normalLine);
    EXPECT_FALSE(
        data->specialArrows[0].button->transform()->Find("deselect icon")->gameObject()->activeSelf());
}

TEST_F(TowerManager, CoinsAreBankedOnceTheDefeatPanelHasFadedInAndTimeStaysStopped) {
    Load(0);
    // The bank starts at 100 and the level earns 40, so a single banking gives 140 and a second
    // one would give 180.
    PlayerPrefs::SetInt("Coins", 100);
    Frames(1);
    manager->coins = 40;
    manager->endGame(false);
    EXPECT_TRUE(manager->gameEnded);
    // The tower is swapped for its fractured copy and the archer removed by the time this frame is
    // over.
    Frames(1);
    EXPECT_EQ(GameObject::Find("Tower"), nullptr) << "the tower still stands";
    EXPECT_NE(GameObject::Find("TowerFractured(Clone)"), nullptr);
    EXPECT_EQ(manager->playerArcher.get(), nullptr) << "the archer stayed up";
    // The panel waits fadeDelay, then fades in at fadeSpeed; nothing is banked meanwhile.
    Seconds(data->fadeDelay + 0.5f / data->fadeSpeed);
    // At this point the delay is over and about half the fade has run, so the panel is active but
    // not yet opaque.
    EXPECT_TRUE(manager->defeatPanel->activeSelf());
    EXPECT_LT(manager->defeatPanelGroup->alpha, 1.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 100);
    EXPECT_EQ(Time::timeScale, 1.0f);
    // Together with the half fade before it this makes one and a half fade lengths, so the panel
    // is fully in. Only then are the coins banked and time stopped.
    Seconds(1.0f / data->fadeSpeed);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 140);
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_TRUE(GameObject::Find("Coins text")->activeSelf());
    // Frames still run while time is stopped, so a banking step repeated each frame would show
    // here.
    Frames(60);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 140) << "banked twice";
    EXPECT_EQ(Time::timeScale, 0.0f);
    manager->pauseGame();  // refused once the level is over
    EXPECT_EQ(Time::timeScale, 0.0f);
    manager->retry();
    // Time scale is global and would stay 0 in the reloaded level if retry did not restore it.
    EXPECT_EQ(Time::timeScale, 1.0f);
}

TEST_F(TowerManager, LeavingBeforeTheFadeEndsBanksNothing) {
    Load(0);
    PlayerPrefs::SetInt("Coins", 5);
    Frames(1);
    // Banking these would turn the stored 5 into 35.
    manager->coins = 30;
    manager->endGame(false);
    Seconds(0.5f);
    manager->home();
    // Runs on in the scene that home opened, so a fade that outlived its level would get the
    // chance to bank.
    Seconds(1.5f);
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 5);
}

TEST_F(TowerManager, TheKillCameraRunsOnlyAtNormalSpeedAndATapEndsIt) {
    Load(0);
    Frames(1);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    const Vector3 start = cam->transform()->localPosition();
    GameObject* target = GameObject::Create("Target");
    GameObject* arrow = GameObject::Create("Arrow");
    // The camera follows the arrow's parent, not the arrow, which is why the target is checked as
    // camTarget below.
    arrow->transform()->SetParent(target->transform(), false);

    manager->pauseGame();
    manager->zoomCamera(arrow);
    EXPECT_FALSE(manager->killCamRunning()) << "ran while paused";
    // pauseGame is a toggle: this second call resumes the game, and the kill camera needs normal
    // speed to start.
    manager->pauseGame();

    manager->zoomCamera(arrow);
    ASSERT_TRUE(manager->killCamRunning());
    EXPECT_FLOAT_EQ(Time::timeScale, data->killCamTimescale);
    EXPECT_EQ(cam->GetComponent<FollowArrow>()->camTarget.get(), target->transform());
    EXPECT_TRUE(cam->GetComponent<FollowArrow>()->enabled());
    // Find returns nothing while the interface is hidden, and returns it again once the kill
    // camera has ended.
    EXPECT_FALSE(GameObject::Find("Game interface"));
    EXPECT_TRUE(manager->skipText->activeSelf());
    manager->zoomCamera(arrow);  // a second one while it runs is skipped
    Frames(5);
    EXPECT_TRUE(manager->killCamRunning());

    EventSystem::Current().PointerDown(1, {900, 500});
    Frames(1);
    EventSystem::Current().PointerUp(1, {900, 500});
    // No frame runs between the release and these checks, so speed, camera position, follower,
    // interface and skip text must all be restored by the tap itself.
    EXPECT_FALSE(manager->killCamRunning());
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(cam->transform()->localPosition(), start);
    EXPECT_FALSE(cam->GetComponent<FollowArrow>()->enabled());
    EXPECT_NE(GameObject::Find("Game interface"), nullptr);
    EXPECT_FALSE(manager->skipText->activeSelf());
}

TEST_F(TowerManager, WithReducedMotionTheKillCameraSlowsTheGameButDoesNotMove) {
    Load(0);
    Frames(1);
    VelkorProject::MotionSettings::SetReduced(true);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    const Vector3 start = cam->transform()->position();
    GameObject* target = GameObject::Create("Target");
    // Placed off to the side so that a camera following it would have to leave its start.
    target->transform()->set_position({4, 1, 20});
    GameObject* arrow = GameObject::Create("Arrow");
    arrow->transform()->SetParent(target->transform(), false);
    manager->zoomCamera(arrow);
    ASSERT_TRUE(manager->killCamRunning());
    EXPECT_FLOAT_EQ(Time::timeScale, data->killCamTimescale);
    EXPECT_FALSE(cam->GetComponent<FollowArrow>()->enabled());
    for (int frame = 0; frame < 20; ++frame) {
        // The target slides from x = 4 to x = 7.8 over the twenty frames, and the camera is
        // compared exactly after each one.
        target->transform()->set_position({4.0f + 0.2f * static_cast<float>(frame), 1, 20});
        Frames(1);
        EXPECT_EQ(cam->transform()->position(), start) << "frame " << frame;
    }
    // The twenty frames above already count towards the duration, so a full duration more is
    // certain to pass its end.
    Seconds(data->killCamDuration);
    EXPECT_FALSE(manager->killCamRunning());
    EXPECT_EQ(cam->transform()->position(), start);
}

TEST_F(TowerManager, TheKillCameraEndsByItselfAfterItsRealTimeDuration) {
    Load(0);
    Frames(1);
    // This arrow has no parent, so the kill camera also has to run and end without a target to
    // follow.
    GameObject* arrow = GameObject::Create("Arrow");
    manager->zoomCamera(arrow);
    // At a fifth of normal speed the game would take five times longer; the bound is real time.
    Seconds(data->killCamDuration - 0.2f);
    EXPECT_TRUE(manager->killCamRunning());
    // The total is now 0.1 seconds past the duration, so the end is pinned to a window of 0.3
    // seconds.
    Seconds(0.3f);
    EXPECT_FALSE(manager->killCamRunning());
    EXPECT_EQ(Time::timeScale, 1.0f);
}

// Each parameter pairs a kill count with the number of stars it should light.
class TowerStars : public TowerLevel, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(TowerStars, TheEndPanelLightsStarsByKills) {
    const auto [kills, stars] = GetParam();
    // The rule is checked by itself first, then through the panel, so a failure shows whether the
    // counting or the display is off.
    EXPECT_EQ(ArcheryStars::StarsFor(kills), stars);
    Load(0);
    Frames(1);
    manager->enemyDeathCount = kills;
    manager->endGame(true);
    Frames(1);
    auto* panel = manager->victoryPanel->GetComponent<ArcheryStars>();
    ASSERT_NE(panel, nullptr);
    int lit = 0;
    // A star counts as lit when its interactable flag is set.
    for (const auto& star : panel->starsList) lit += star->interactable ? 1 : 0;
    EXPECT_EQ(lit, stars);
}

// The pairs sit on both sides of each step: 24 gives one star and 25 two, 49 gives two and 50
// three. A win with no kills still gets one.
INSTANTIATE_TEST_SUITE_P(Kills, TowerStars,
                         ::testing::Values(std::pair{0, 1}, std::pair{24, 1}, std::pair{25, 2},
                                           std::pair{49, 2}, std::pair{50, 3}));

TEST_F(TowerManager, ALevelIsWonOnlyWhenTheWholeListWasSentAndEveryEnemyIsDead) {
    Load(0);
    Spawner* spawner = manager->GetComponent<Spawner>();
    spawner->enemies.resize(2);
    spawner->enemies[0].delay = 0.5f;
    // The list starts again after its last entry, so this long delay keeps a third enemy from
    // appearing during the test.
    spawner->enemies[1].delay = 60.0f;
    spawner->startWait = 0.1f;
    Frames(1);
    // Entry 0 is sent at 0.1 seconds and entry 1 follows 0.5 later, at about 0.6. Here only the
    // first is out.
    Seconds(0.2f);
    ASSERT_EQ(rt.FindObjectsOfType<::Enemy>().size(), 1u);
    rt.FindObjectsOfType<::Enemy>()[0]->die();
    // No enemy is alive now, but one entry is still unsent, so this must not count as a win.
    Frames(1);
    EXPECT_FALSE(manager->gameEnded) << "won before the list was sent";
    Seconds(0.6f);
    ASSERT_EQ(rt.FindObjectsOfType<::Enemy>().size(), 1u);
    EXPECT_TRUE(spawner->everyEntrySent());
    rt.FindObjectsOfType<::Enemy>()[0]->die();
    Frames(1);
    EXPECT_TRUE(manager->gameEnded);
    EXPECT_TRUE(manager->victoryPanel->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("Level1"), 1);
    EXPECT_EQ(manager->enemyDeathCount, 2);
    // Two enemies at 10 coins each.
    EXPECT_EQ(manager->coins, 20);
}

TEST_F(TowerManager, AnEnemyReachingTheTowerLosesTheLevel) {
    Load(0);
    Frames(1);
    // Placed by hand 8 units from the tower at the origin and turned to face it, so the test does
    // not wait for the spawner.
    GameObject* walker = Instantiate(SceneLoader::LoadPrefab("prefabs/tower/enemy_raider"),
                                     Vector3{0, 0, 8.0f}, Quaternion::Euler(0, 180, 0));
    ASSERT_NE(walker, nullptr);
    Seconds(1.0f);
    EXPECT_TRUE(manager->gameEnded);
    // The walker stops about 6 units out; the extra 0.01 is for rounding.
    EXPECT_LE(Vector3::Distance(walker->transform()->position(), Vector3::zero()), 6.01f);
    Seconds(2.0f);
    EXPECT_LE(Vector3::Distance(walker->transform()->position(), Vector3::zero()), 6.01f) << "it walked on";
}

}  // namespace
