#include <gtest/gtest.h>

#include "game/GameTypes.h"
#include "game/ads/AdOverlay.h"
#include "game/ads/GoogleMobileAdsController.h"
#include "game/progression/SavedKeys.h"
#include "game/run/GameManager.h"
#include "platform/ads/AdsSystem.h"
#include "platform/ads/HouseAdNetwork.h"
#include "platform/core/Application.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "tests/support/HeroScene.h"
#include "tests/support/ProcessStateScope.h"

using namespace velkor;
using namespace VelkorProject;

namespace {

constexpr int kFps = 30;

// A run with the hero, the run controller and the advert controller over a house network on the
// frame clock: adverts answer half a second after they are asked for, a video lasts 3 s and any
// advert may be closed after 1 s.
class Adverts : public ::testing::Test {
   protected:
    void SetUp() override {
        state.Set(GameManager::isAlreadyRevived, false);
        state.Keep(Time::timeScale);
        GameManager::onGameStateChanged.Clear();
        state.AtExit([] { GameManager::onGameStateChanged.Clear(); });
        RegisterGameTypes();
        config.latencySeconds = 0.5;
        config.fillRate = 1.0;
        config.minCloseSeconds = 1.0;
        config.videoSeconds = 3.0;
        config.reward = {"Rudra", 5.0};  // the controller credits 20 whatever the network says
        auto network = std::make_unique<HouseAdNetwork>(config, AdClock::Stepped);
        auto system = std::make_unique<AdsSystem>(std::move(network), config);
        ads = system.get();
        rt.AdoptSystem(std::move(system));

        hero = testsupport::MakeHero();
        manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
        controller = GameObject::Create("Ads")->AddComponent<GoogleMobileAdsController>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.StepHeadless();
    }
    // Long enough for every request made so far to be answered and delivered.
    void Answered() { Frames(kFps / 2 + 2); }
    void Die() { hero->UpdateHealth(-hero->maxHealth, ""); }
    void WatchVideo() {
        ASSERT_TRUE(controller->IsRewardedVideoReady());
        controller->UserChoseToWatchAd();
        ASSERT_TRUE(ads->shown());
        Frames(static_cast<int>(config.videoSeconds * kFps) + 1);
        ASSERT_TRUE(ads->Close());
        Frames(1);  // the reward and the close arrive
    }

    velkor::testing::ProcessStateScope state;
    Runtime rt;
    AdConfig config;
    AdsSystem* ads = nullptr;
    Player* hero = nullptr;
    GameManager* manager = nullptr;
    GoogleMobileAdsController* controller = nullptr;
};

TEST_F(Adverts, GameOverWithNoAdvertLoadedGoesToTheScoreScreen) {
    ads->Force(AdAnswer::NoFill);  // the revive advert is asked for first
    Answered();
    ASSERT_FALSE(controller->IsInterstitialAdReady());
    ASSERT_TRUE(controller->IsRewardedVideoReady());
    manager->StartGame();
    Die();
    EXPECT_EQ(manager->get_GameState(), GameState::GameOver);
    EXPECT_FALSE(GameManager::isAlreadyRevived);
    manager->ReviveClick();
    EXPECT_FALSE(ads->shown());
}

TEST_F(Adverts, WatchingTheReviveAdvertRevivesOnceASecondDeathEndsTheRun) {
    Answered();
    manager->StartGame();
    Frames(3);
    Die();
    ASSERT_EQ(manager->get_GameState(), GameState::Revive);
    manager->ReviveClick();
    ASSERT_TRUE(ads->shown());
    EXPECT_EQ(ads->shown()->format, AdFormat::Interstitial);
    ASSERT_TRUE(ads->CloseNow());  // closed early: an interstitial revives all the same
    Frames(1);
    EXPECT_EQ(manager->get_GameState(), GameState::GameStart);
    EXPECT_FALSE(hero->isDead);
    EXPECT_EQ(hero->health, hero->maxHealth);
    EXPECT_TRUE(GameManager::isAlreadyRevived);
    // A new revive advert is on its way, but the offer stands once per run.
    Answered();
    EXPECT_TRUE(controller->IsInterstitialAdReady());
    Die();
    EXPECT_EQ(manager->get_GameState(), GameState::GameOver);
    EXPECT_FALSE(GameManager::isAlreadyRevived);
}

TEST_F(Adverts, ThreeWatchedVideosCreditExactlySixtyAndAnEarlyCloseNothing) {
    SavedKeys::RudraCount.SetInt(0);
    for (int i = 0; i < 3; ++i) {
        Answered();
        WatchVideo();
    }
    EXPECT_EQ(SavedKeys::RudraCount.GetInt(), 60);

    Answered();
    ASSERT_TRUE(controller->IsRewardedVideoReady()) << "a new video follows every close";
    controller->UserChoseToWatchAd();
    Frames(static_cast<int>(config.minCloseSeconds * kFps) + 1);
    ASSERT_TRUE(ads->Close());
    Frames(2);
    EXPECT_EQ(SavedKeys::RudraCount.GetInt(), 60);
    Answered();
    EXPECT_TRUE(controller->IsRewardedVideoReady());
}

TEST_F(Adverts, ASecondControllerRemovesItselfAndTheFirstKeepsItsAdverts) {
    Answered();
    Ref<GameObject> copy = GameObject::Create("Ads (reloaded scene)");
    copy->AddComponent<GoogleMobileAdsController>();
    Frames(2);
    EXPECT_EQ(GoogleMobileAdsController::instance, controller);
    EXPECT_FALSE(copy) << "the copy's object is destroyed";
    EXPECT_TRUE(controller->IsInterstitialAdReady());
    EXPECT_TRUE(controller->IsRewardedVideoReady());
    // Only the first asked for adverts: three slots, each loaded once.
    EXPECT_EQ(ads->StateJson()["slots"].size(), 3u);
}

TEST_F(Adverts, TheOverlayHoldsTheGameStillWhileAnAdvertIsOn) {
    auto* overlay = GameObject::Create("Overlay")->AddComponent<AdOverlay>();
    GameObject* panel = GameObject::Create("Panel");
    GameObject* close = GameObject::Create("Close");
    overlay->panel = panel;
    overlay->closeButton = close;
    overlay->countdownText = GameObject::Create("Countdown")->AddComponent<Text>();
    Answered();
    Time::timeScale = 0.5f;
    controller->UserChoseToWatchAd();
    Frames(1);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(close->activeSelf()) << "no close button before minCloseSeconds";
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_EQ(overlay->countdownText->text(), "Video ends in 3");
    Frames(kFps * 3 + 1);
    EXPECT_TRUE(close->activeSelf());
    EXPECT_EQ(overlay->countdownText->text(), "Reward earned");
    overlay->Close();
    Frames(1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(Time::timeScale, 0.5f);
}

}  // namespace
