/*
 * Runs the advert service over its built-in house network and checks loading, showing, rewards and
 * shutdown. A request goes from the service to the network, whose answer comes back as an event
 * and is handed to the slot's callback during a later frame, on the game thread. Most tests use a
 * clock that moves with the stepped frames, so their timing is exact; the last one uses real time
 * to exercise the waiting worker thread.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/ads/AdsSystem.h"
#include "platform/ads/HouseAdNetwork.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedVideoAd.h"
#include "platform/core/Application.h"
#include "platform/core/Runtime.h"
#include "tests/support/ProcessStateScope.h"

using namespace velkor;

namespace {

constexpr int kFps = 30;

// Round numbers that turn into frames at 30 a second: an answer after 30, closing allowed after
// 60, a video's end after 150. A fill rate of 1 means that requests succeed unless a test forces
// another answer.
AdConfig TestConfig() {
    AdConfig c;
    c.latencySeconds = 1.0;
    c.fillRate = 1.0;
    c.minCloseSeconds = 2.0;
    c.videoSeconds = 5.0;
    c.reward = {"Coins", 7.0};
    return c;
}

// A runtime whose advert service runs the house network on the stepped clock, 30 frames a second.
class AdsFixture : public ::testing::Test {
   protected:
    void SetUp() override {
        state.Set(Application::targetFrameRate, kFps);
        Install(TestConfig());
    }
    void Install(const AdConfig& config) {
        // The plain pointers are taken before ownership moves on: the service owns the network and
        // the runtime owns the service. Both pointers go stale once the service is removed, until
        // Install is called again.
        auto network = std::make_unique<HouseAdNetwork>(config, AdClock::Stepped);
        house = network.get();
        auto system = std::make_unique<AdsSystem>(std::move(network), config);
        ads = system.get();
        rt.AdoptSystem(std::move(system));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.StepHeadless();
    }
    // Records every notification of a slot, with the thread it ran on.
    AdSlot Slot(AdFormat format = AdFormat::Interstitial) {
        // The callback writes into the fixture's vectors, so these must still exist while the
        // service can deliver; the fixture keeps them until its destruction.
        return ads->CreateSlot(format, "unit", [this](const AdEvent& e) {
            events.push_back(e.kind);
            threads.push_back(std::this_thread::get_id());
            if (e.kind == AdEventKind::Rewarded) rewards.push_back(e.reward.amount);
        });
    }
    AdSlot LoadedSlot(AdFormat format) {
        AdSlot s = Slot(format);
        ads->Load(s);
        // The answer is delivered in frame 31, which leaves one frame to spare.
        Frames(kFps + 2);
        EXPECT_TRUE(ads->IsLoaded(s));
        // Drops the Loaded event so that tests list just what follows. `threads` is kept, so the
        // first load is still covered by the thread check.
        events.clear();
        return s;
    }

    velkor::testing::ProcessStateScope state;
    Runtime rt;
    AdsSystem* ads = nullptr;
    HouseAdNetwork* house = nullptr;
    std::vector<AdEventKind> events;
    std::vector<std::thread::id> threads;
    std::vector<double> rewards;
};

TEST_F(AdsFixture, LoadIsAnsweredAfterTheLatencyInFramesAndDeliveredTheFrameAfter) {
    AdSlot s = Slot();
    ads->Load(s);
    EXPECT_EQ(ads->State(s), AdsSystem::SlotState::Loading);
    // One second at 30 frames a second: the clock reaches the due time in frame 30's present step,
    // so the answer is delivered in frame 31, never earlier.
    Frames(kFps);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(ads->IsLoaded(s));
    Frames(1);
    ASSERT_EQ(events, std::vector<AdEventKind>{AdEventKind::Loaded});
    EXPECT_TRUE(ads->IsLoaded(s));
}

TEST_F(AdsFixture, NotificationsRunOnTheGameThreadNeverOnTheWorker) {
    AdSlot s = LoadedSlot(AdFormat::RewardedVideo);
    ASSERT_TRUE(ads->Show(s));
    // Six seconds, one more than the video lasts, so the reward is earned before the advert is
    // closed.
    Frames(kFps * 6);
    ASSERT_TRUE(ads->Close());
    // Closed, like the load answers, is delivered in a frame step and not inside the call.
    Frames(1);
    ads->Load(s);
    Frames(kFps + 2);
    ASSERT_EQ(events, (std::vector<AdEventKind>{AdEventKind::Opened, AdEventKind::Rewarded,
                                                AdEventKind::Closed, AdEventKind::Loaded}));
    for (std::thread::id id : threads) {
        EXPECT_EQ(id, std::this_thread::get_id());
        EXPECT_NE(id, house->workerId());
    }
}

TEST_F(AdsFixture, ForcedAnswersOverrideTheFillRateOneRequestEach) {
    // The fixture's own service goes first, so that the new one is the only service in the
    // runtime.
    rt.RemoveSystem(ads);
    AdConfig never = TestConfig();
    never.fillRate = 0.0;
    Install(never);
    // Forced answers are queued and used in request order: a takes Ready although the fill rate is
    // 0, b takes NoFill, and c finds the queue empty and falls back to the rate.
    ads->Force(AdAnswer::Ready);
    ads->Force(AdAnswer::NoFill);
    AdSlot a = Slot(), b = Slot(), c = Slot();
    ads->Load(a);
    ads->Load(b);
    ads->Load(c);
    Frames(kFps + 2);
    EXPECT_TRUE(ads->IsLoaded(a));
    EXPECT_EQ(ads->State(b), AdsSystem::SlotState::Idle);
    EXPECT_EQ(ads->State(c), AdsSystem::SlotState::Idle);  // forced answers used up: fill rate 0
    EXPECT_EQ(events, (std::vector<AdEventKind>{AdEventKind::Loaded, AdEventKind::FailedToLoad,
                                                AdEventKind::FailedToLoad}));
}

TEST_F(AdsFixture, TheSameSeedFillsTheSameRequests) {
    auto fills = [](std::uint32_t seed) {
        AdConfig c = TestConfig();
        c.fillRate = 0.5;
        c.latencySeconds = 0.0;
        c.seed = seed;
        HouseAdNetwork n(c, AdClock::Stepped);
        std::vector<bool> out;
        for (AdSlot s = 1; s <= 40; ++s) n.RequestLoad(s, AdFormat::Interstitial, "u");
        // With no latency the requests are due at once, so advancing by nothing is enough to
        // answer all 40.
        n.Advance(0.0);
        for (const AdEvent& e : n.TakeAnswers()) out.push_back(e.kind == AdEventKind::Loaded);
        return out;
    };
    const std::vector<bool> first = fills(3);
    ASSERT_EQ(first.size(), 40u);
    EXPECT_EQ(first, fills(3));
    // A different seed must give a different pattern, or the seed would not be in use. The wide
    // bounds below, around the expected 20 of 40, just rule out a rate that is ignored.
    EXPECT_NE(first, fills(4));
    const auto filled = std::count(first.begin(), first.end(), true);
    EXPECT_GT(filled, 5);
    EXPECT_LT(filled, 35);
}

TEST_F(AdsFixture, ARewardedVideoEarnsOnlyWhenWatchedToItsEnd) {
    AdSlot s = LoadedSlot(AdFormat::RewardedVideo);
    ASSERT_TRUE(ads->Show(s));
    EXPECT_FALSE(ads->Close()) << "no close before minCloseSeconds";
    // One frame past the two seconds before which closing is refused.
    Frames(kFps * 2 + 1);
    ASSERT_TRUE(ads->CanClose());
    ASSERT_TRUE(ads->Close());  // 2 s of a 5 s video: closed early
    Frames(1);
    EXPECT_EQ(events, (std::vector<AdEventKind>{AdEventKind::Opened, AdEventKind::Closed}));
    EXPECT_FALSE(ads->IsLoaded(s));

    events.clear();
    ads->Load(s);
    Frames(kFps + 2);
    ASSERT_TRUE(ads->Show(s));
    // One frame past the end of the five-second video. Compared with the early close above, the
    // sole difference in events is the reward, and it comes before Closed.
    Frames(kFps * 5 + 1);
    ASSERT_TRUE(ads->Close());
    Frames(1);
    EXPECT_EQ(events, (std::vector<AdEventKind>{AdEventKind::Loaded, AdEventKind::Opened,
                                                AdEventKind::Rewarded, AdEventKind::Closed}));
    EXPECT_EQ(rewards, std::vector<double>{7.0});
}

// A refused show must not use up the advert: after the forced failure the slot is still loaded and
// the next Show succeeds, since a forced answer counts once.
TEST_F(AdsFixture, ShowNeedsALoadedAdvertAndAForcedFailureKeepsItLoaded) {
    AdSlot idle = Slot();
    EXPECT_FALSE(ads->Show(idle));
    AdSlot s = LoadedSlot(AdFormat::Interstitial);
    ads->Force(AdAnswer::FailToShow);
    EXPECT_FALSE(ads->Show(s));
    Frames(1);
    EXPECT_EQ(events, std::vector<AdEventKind>{AdEventKind::FailedToShow});
    EXPECT_TRUE(ads->IsLoaded(s));
    EXPECT_TRUE(ads->Show(s));
    EXPECT_FALSE(ads->Show(idle)) << "one advert on screen at a time";
    // Ends the advert straight away, without stepping through the time before which Close is
    // refused.
    ASSERT_TRUE(ads->Complete());
    Frames(1);
    EXPECT_EQ(events.back(), AdEventKind::Closed);
    EXPECT_EQ(std::count(events.begin(), events.end(), AdEventKind::Rewarded), 0)
        << "interstitials earn nothing";
}

TEST_F(AdsFixture, ADestroyedSlotHearsNothingMore) {
    AdSlot s = Slot();
    ads->Load(s);
    Frames(kFps);  // answered, not yet delivered
    // The answer is already waiting at this point, so destroying the slot has to discard it as
    // well as stop new ones.
    ads->DestroySlot(s);
    Frames(3);
    EXPECT_TRUE(events.empty());
}

TEST_F(AdsFixture, HandlesGoInertWithTheirService) {
    auto ad = std::make_unique<InterstitialAd>("u");
    int loaded = 0;
    ad->OnAdLoaded.Add([&] { ++loaded; });
    ad->LoadAd(AdRequest{});
    Frames(kFps + 2);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(ad->IsLoaded());
    // The handle outlives its service here. Afterwards it must report itself not loaded, and Show
    // and its destructor must do nothing.
    rt.RemoveSystem(ads);
    EXPECT_FALSE(ad->IsLoaded());
    ad->Show();
    ad.reset();  // no service to tell: nothing to crash on
}

TEST(HouseAdNetwork, OnTheWallClockAnswersArriveAndShutdownJoinsAWaitingWorker) {
    AdConfig c = TestConfig();
    c.latencySeconds = 0.02;
    HouseAdNetwork n(c, AdClock::Wall);
    n.RequestLoad(1, AdFormat::Interstitial, "u");
    std::vector<AdEvent> got;
    // Real time cannot be counted in frames, so the test polls every 5 ms and gives up after 10 s.
    // The answer is due after 20 ms; the long limit keeps a busy machine from failing the test.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (got.empty() && std::chrono::steady_clock::now() < until) {
        got = n.TakeAnswers();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, AdEventKind::Loaded);

    AdConfig slow = TestConfig();
    slow.latencySeconds = 3000.0;
    const auto start = std::chrono::steady_clock::now();
    {
        // The request is due in 3000 s, so the worker is asleep when the block ends. The
        // destructor has to wake and join it; if it waited for the answer, this would take 50
        // minutes instead of less than 5 s.
        HouseAdNetwork pending(slow, AdClock::Wall);
        pending.RequestLoad(1, AdFormat::Interstitial, "u");
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
