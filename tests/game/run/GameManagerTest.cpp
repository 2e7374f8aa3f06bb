/*
 * Covers the run controller's state changes, its play-time clock, the time text and the search for
 * the nearest enemy. The fixture subscribes to the static state event before creating the
 * controller, so the states list holds every change in order from creation on. Tests drive the run
 * through StartGame, ReviveScreen, SkipClick and GameOver with stepped frames in between, then
 * compare that list and the static counters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/GameTypes.h"
#include "game/enemies/Enemy.h"
#include "game/progression/AchievementData.h"
#include "game/run/GameManager.h"
#include "platform/core/Application.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "tests/support/ParamNames.h"

using namespace velkor;
using namespace VelkorProject;

namespace {

class RunControl : public ::testing::Test {
   protected:
    void SetUp() override {
        PlayerPrefs::Install(nullptr);
        PlayerPrefs::ResetMemoryStore();
        RegisterGameTypes();
        // Reset by hand because creating a controller leaves this flag as it was, unlike the run
        // counters.
        GameManager::isAlreadyRevived = false;
        GameManager::onGameStateChanged.Clear();
        GameManager::onGameStateChanged.Add([this](GameState s) { states.push_back(s); });
        manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
    }
    void TearDown() override {
        // The handler captures this fixture while the event is static; left in place, it would be
        // called on a destroyed object by a later test.
        GameManager::onGameStateChanged.Clear();
        Application::targetFrameRate = -1;
        PlayerPrefs::ResetMemoryStore();
    }
    void Seconds(float s) {
        // Relies on the 30 frames per second that creating the controller sets; the fixture does
        // not set a rate of its own.
        const int frames = static_cast<int>(std::lround(s * 30.0f));
        for (int i = 0; i < frames; ++i) rt.StepHeadless();
    }

    Runtime rt;
    GameManager* manager = nullptr;
    std::vector<GameState> states;
};

TEST_F(RunControl, CreationFixesTheFrameRateAndResetsTheRunCounters) {
    GameManager::enemyDeathCount = 5;
    GameManager::bossDeathCount = 2;
    GameManager::runeCollectCount = 1;
    GameManager::gamePlayTime = 99;
    GameManager::isAlreadyRevived = true;
    // Stands in for a scene reload: the newer controller takes over the instance, and the counters
    // dirtied above start again from zero.
    auto* second = GameObject::Create("Reloaded")->AddComponent<GameManager>();
    EXPECT_EQ(GameManager::instance, second);
    EXPECT_EQ(Application::targetFrameRate, 30);
    EXPECT_EQ(GameManager::enemyDeathCount, 0);
    EXPECT_EQ(GameManager::bossDeathCount, 0);
    EXPECT_EQ(GameManager::runeCollectCount, 0);
    EXPECT_EQ(GameManager::gamePlayTime, 0);
    EXPECT_TRUE(GameManager::isAlreadyRevived);  // survives the reload
    EXPECT_FALSE(second->bossEntry);
}

TEST_F(RunControl, SettingTheSameStatePublishesNothing) {
    // A new controller is already in this state, so the list stays empty; that also shows creation
    // itself publishes nothing.
    manager->set_GameState(GameState::Initialized);
    EXPECT_TRUE(states.empty());
    manager->set_GameState(GameState::GameStart);
    manager->set_GameState(GameState::GameStart);
    EXPECT_EQ(states, (std::vector<GameState>{GameState::GameStart}));
}

TEST_F(RunControl, PausedTimeIsNotCountedAndPlayTimeAccumulates) {
    rt.StepHeadless();
    manager->StartGame();
    Time::timeScale = 0.0f;
    // Frames still run here, 900 of them, but with a time scale of 0 they add nothing. Only the 60
    // s after it count.
    Seconds(30.0f);
    Time::timeScale = 1.0f;
    Seconds(60.0f);
    manager->GameOver();
    EXPECT_EQ(GameManager::gamePlayTime, 60);
    EXPECT_EQ(manager->playTimeText(), "00:01:00");
    // The lifetime total equals this run because the store started empty.
    EXPECT_EQ(AchievementData::PlayTime(), 60);
    // No advert is loaded: straight to the score screen.
    EXPECT_EQ(states, (std::vector<GameState>{GameState::GameStart, GameState::GameOver}));
    EXPECT_FALSE(GameManager::isAlreadyRevived);
}

TEST_F(RunControl, AfterARevivedRunTheDeathGoesStraightToTheScore) {
    manager->StartGame();
    manager->ReviveScreen();  // the first death's offer
    EXPECT_TRUE(GameManager::isAlreadyRevived);
    EXPECT_EQ(manager->get_GameState(), GameState::Revive);
    Seconds(10.0f);
    // Starting again restarts the clock, so neither the earlier part nor the 10 s on the revive
    // screen enters the 5 s expected below.
    manager->StartGame();  // the advert closed
    Seconds(5.0f);
    // Set after the restart, so it checks that ending the run leaves the kills for the score
    // screen to read.
    GameManager::enemyDeathCount = 4;
    manager->GameOver();
    EXPECT_EQ(GameManager::gamePlayTime, 5);  // counted from the revive
    EXPECT_EQ(manager->get_GameState(), GameState::GameOver);
    EXPECT_FALSE(GameManager::isAlreadyRevived);
    EXPECT_EQ(GameManager::enemyDeathCount, 4);
}

TEST_F(RunControl, SkipClickEndsTheRunAtTheScoreScreen) {
    manager->StartGame();
    manager->ReviveScreen();
    manager->SkipClick();
    EXPECT_EQ(states, (std::vector<GameState>{GameState::GameStart, GameState::Revive, GameState::GameOver}));
}

struct Span {
    int seconds;
    const char* text;
};

// Needs no fixture state, as the formatter is static.
class PlayTimeText : public ::testing::TestWithParam<Span> {};

TEST_P(PlayTimeText, FormatsAsATimeSpan) {
    EXPECT_EQ(GameManager::FormatPlayTime(GetParam().seconds), GetParam().text);
}

// Values sit at the carries: 125 is 2 minutes 5 seconds, and 86399 is the last second before a
// day. From 86400 on, an unpadded day count and a dot come first, so 2 days plus 3661 s reads
// 2.01:01:01.
INSTANTIATE_TEST_SUITE_P(Spans, PlayTimeText,
                         ::testing::Values(Span{0, "00:00:00"}, Span{125, "00:02:05"}, Span{3600, "01:00:00"},
                                           Span{86399, "23:59:59"}, Span{86400, "1.00:00:00"},
                                           Span{2 * 86400 + 3661, "2.01:01:01"}),
                         velkor::testing::Named([](const Span& s) {
                             return std::to_string(s.seconds) + "s";
                         }));

TEST_F(RunControl, NearestEnemyIsTheClosestAndTiesGoToTheFirstInTheScene) {
    // Neither an enemy nor a player exists yet, and the search must cope with that by returning
    // null.
    EXPECT_EQ(manager->GetNearestEnemy(), nullptr);
    GameObject* hero = GameObject::Create("Player");
    hero->set_tag("Player");
    auto place = [](const char* name, Vector3 p) {
        GameObject* go = GameObject::Create(name);
        go->transform()->set_position(p);
        return go->AddComponent<Enemy>();
    };
    Enemy* far = place("Far", {10, 0, 0});
    Enemy* tieA = place("TieA", {0, 0, 3});
    Enemy* tieB = place("TieB", {3, 0, 0});
    Enemy* hidden = place("Hidden", {1, 0, 0});
    // At distance 1 it would beat the others, so it shows that inactive enemies are skipped. TieA
    // and TieB are both 3 away, and TieA was created first.
    hidden->gameObject()->SetActive(false);
    EXPECT_EQ(manager->GetNearestEnemy(), tieA);
    tieA->gameObject()->SetActive(false);
    EXPECT_EQ(manager->GetNearestEnemy(), tieB);
    // Moved from 10 to 1 away, it wins at once, so distances must be measured on each call and not
    // remembered.
    far->transform()->set_position({0, 0, 1});
    EXPECT_EQ(manager->GetNearestEnemy(), far);
}

}  // namespace
