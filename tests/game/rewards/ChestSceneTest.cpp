/*
 * Checks how a chest's contents are drawn, saved and then shown tap by tap. The first two tests
 * call the static quantity draw directly; the others load the real chest scene, set the manager's
 * two probabilities and step frames by hand. The first frame fills rewardsList and writes the
 * saved counters, and the reveal then walks through that list as simulated taps arrive. Labels and
 * saved values are compared with the same list, so the random amounts need no fixed expectations.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>

#include "game/GameTypes.h"
#include "game/progression/SavedKeys.h"
#include "game/rewards/ChestManager.h"
#include "game/rewards/ChestReward.h"
#include "game/rewards/RewardDisplayManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Application.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"
#include "tests/support/ShippedScene.h"

using namespace velkor;
using namespace VelkorProject;

namespace {

TEST(ChestQuantity, StaysInItsRangeAndFavoursTheSmallest) {
    Random::InitState(11);
    std::map<int, int> counts;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) ++counts[ChestManager::GetQuantity(5, 10)];
    // The ends of the map are checked before the lookups below, because operator[] on a missing
    // key would insert it with a count of 0.
    ASSERT_EQ(counts.begin()->first, 5);
    ASSERT_EQ(counts.rbegin()->first, 9);
    for (int v = 6; v <= 9; ++v) EXPECT_GT(counts[5], counts[v]) << v;
    // Accepted with probability 1 / (a - 5 + 1): 5 takes 1 / (1 + 1/2 + 1/3 + 1/4 + 1/5) of the draws.
    EXPECT_NEAR(counts[5] / static_cast<double>(kDraws), 0.438, 0.02);
    // The weight of 9 is 1/5 against a total of about 2.283, and 0.2 / 2.283 = 0.0876. The seed is
    // fixed, so the tolerance does not make the result vary between runs.
    EXPECT_NEAR(counts[9] / static_cast<double>(kDraws), 0.0876, 0.01);
    EXPECT_GT(counts[6], counts[7]);
    EXPECT_GT(counts[7], counts[9]);
}

TEST(ChestQuantity, AnEmptyRangeGivesItsMinimum) {
    EXPECT_EQ(ChestManager::GetQuantity(4, 5), 4);
    EXPECT_EQ(ChestManager::GetQuantity(7, 7), 7);
}

// The shipped chest scene on its own, over a fresh store. Its manager's chances are set before its
// first frame, when it rolls.
class ChestScene : public velkor::testing::ShippedScene {
   protected:
    void SetUp() override {
        ShippedScene::SetUp();
        state.Set(Application::isDevelopmentBuild, false);
        // Has to match the 30 frames per second that Seconds assumes when it turns a time into
        // steps.
        Application::targetFrameRate = 30;
        state.Seed(3);
        // A fatal failure inside Load would by itself return from Load alone; the wrapper ends
        // SetUp too, before the lookups run on a missing scene.
        ASSERT_NO_FATAL_FAILURE(Load("Chest", false));
        manager = FindObjectOfType<ChestManager>();
        reveal = FindObjectOfType<RewardDisplayManager>(true);
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(reveal, nullptr);
    }

    void Seconds(float s) {
        // Rounding keeps the last frame when the float product lands just under a whole number;
        // 0.1 s is 3 frames.
        for (int i = 0; i < static_cast<int>(std::lround(s * 30.0f)); ++i) rt.StepHeadless();
    }
    void Tap() {
        const Vector2 centre{Screen::width / 2.0f, Screen::height / 2.0f};
        EventSystem::Current().PointerDown(EventSystem::kMousePointerId, centre);
        EventSystem::Current().PointerUp(EventSystem::kMousePointerId, centre);
        // Press and release arrive with no frame between them. This single step lets the scene
        // react, so a tap itself takes 1/30 s of the waits that follow.
        rt.StepHeadless();
    }
    [[nodiscard]] Transform* Shown() const { return reveal->rewardParent->transform(); }
    // The quantity label of the reward on show.
    [[nodiscard]] std::string ShownQuantity() const {
        // Takes the last child, so at least one must exist: with none the index would be -1. The
        // test asserts a count of 1 before its first read.
        auto* row = Shown()->GetChild(Shown()->childCount() - 1)->gameObject()->GetComponent<ChestReward>();
        return row && row->quantity ? row->quantity->text() : std::string("none");
    }

    ChestManager* manager = nullptr;
    RewardDisplayManager* reveal = nullptr;
};

TEST_F(ChestScene, EveryRewardIsSavedBeforeTheRevealStarts) {
    // At 100 both optional rewards are certain, which gives the list its full four entries in a
    // fixed order. They must be set before the step that rolls.
    manager->relic_Probability = 100;
    manager->chest_Probability = 100;
    rt.StepHeadless();

    ASSERT_EQ(manager->rewardsList.size(), 4u);
    const auto& r = manager->rewardsList;
    EXPECT_EQ(r[0].name, "Rudra");
    EXPECT_EQ(r[0].icon, "icon_rudra");
    EXPECT_GE(r[0].quantity, 100);
    EXPECT_LT(r[0].quantity, 1000);
    EXPECT_EQ(SavedKeys::RudraCount.GetInt(), r[0].quantity);
    // Which of the three items is won depends on the draw. The store began empty, so their sum
    // equals the amount won whichever it was.
    const int items =
        SavedKeys::HealthItem.GetInt() + SavedKeys::ShieldItem.GetInt() + SavedKeys::BrahmastraItem.GetInt();
    EXPECT_EQ(items, r[1].quantity);
    EXPECT_GE(r[1].quantity, 1);
    EXPECT_LT(r[1].quantity, 10);
    EXPECT_EQ(r[2].name, "Relic");
    EXPECT_EQ(SavedKeys::RelicCount.GetInt(), r[2].quantity);
    EXPECT_EQ(r[3].name, "Chest");
    EXPECT_EQ(r[3].quantity, 1);
    // A won chest is stored as 25 stars, not as a count of 1.
    EXPECT_EQ(SavedKeys::ChestCoin.GetInt(), 25);

    // The reveal is on but nothing has been shown: leaving now keeps all of it.
    EXPECT_TRUE(reveal->gameObject()->activeInHierarchy());
    EXPECT_EQ(Shown()->childCount(), 0);
    EXPECT_FALSE(reveal->chestObject->activeSelf());
    Seconds(0.3f);
    EXPECT_TRUE(reveal->chestObject->activeSelf());
}

TEST_F(ChestScene, TwoRewardsTakeThreeTapsToTheSummaryAndAFourthToClose) {
    // At 0 neither optional reward can appear, leaving the two that every chest gives here.
    manager->relic_Probability = 0;
    manager->chest_Probability = 0;
    Seconds(0.5f);
    ASSERT_EQ(reveal->rewardCount, 2);
    const auto& r = manager->rewardsList;

    auto opened = [] {
        int n = 0;
        for (const Playback& p : AudioSystem::Current().TakePlaybacks()) n += p.clip == "chest_open" ? 1 : 0;
        return n;
    };
    // Called for its side effect: it takes away what played during the first half second, so the
    // later counts begin at the first tap.
    opened();

    // First tap: the chest opens, and 7/12 s later gives way to the first reward.
    Tap();
    EXPECT_EQ(reveal->chestObject->GetComponent<Animator>()->currentState(), "open");
    EXPECT_EQ(opened(), 1);
    // 7/12 s is 17.5 frames. The tap's own frame and these 15 make 16, still too early; the 6
    // frames after the check make 22, which is past it.
    Seconds(0.5f);
    EXPECT_EQ(Shown()->childCount(), 0);
    Seconds(0.2f);
    EXPECT_FALSE(reveal->chestObject->activeSelf());
    ASSERT_EQ(Shown()->childCount(), 1);
    EXPECT_EQ(ShownQuantity(), std::to_string(r[0].quantity));
    EXPECT_TRUE(reveal->countPanel->activeSelf());
    // A tap inside the second wait is not counted.
    Tap();
    // Long enough for the wait to end, so a tap that had been stored rather than dropped would
    // show up here as the second reward and a count of 0.
    Seconds(0.6f);
    EXPECT_EQ(reveal->countText->text(), "1");
    EXPECT_EQ(ShownQuantity(), std::to_string(r[0].quantity));

    // Second tap: the second reward in place of the first.
    Tap();
    Seconds(0.1f);
    ASSERT_EQ(Shown()->childCount(), 1);
    EXPECT_EQ(ShownQuantity(), std::to_string(r[1].quantity));
    EXPECT_EQ(opened(), 1);
    // Lets the wait after the second reward run out, since a tap within it would be dropped.
    Seconds(1.0f);
    EXPECT_EQ(reveal->countText->text(), "0");

    // Third tap: the summary, one row per reward, and the count panel gone.
    Tap();
    Seconds(0.1f);
    ASSERT_EQ(Shown()->childCount(), 1);
    const auto rows = Shown()->GetChild(0)->gameObject()->GetComponentsInChildren<ChestReward>();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->quantity->text(), std::to_string(r[0].quantity));
    EXPECT_EQ(rows[1]->quantity->text(), std::to_string(r[1].quantity));
    EXPECT_EQ(rows[1]->icon->sprite, r[1].icon);
    EXPECT_EQ(rows[0]->name->text(), "");
    EXPECT_FALSE(reveal->countPanel->activeSelf());
    EXPECT_EQ(opened(), 1);
    // The summary stays up however long it is left within this second; closing needs the next tap.
    Seconds(1.0f);
    EXPECT_NE(SceneManager::GetSceneByName("Chest"), nullptr);

    // Fourth tap: the chest scene goes.
    Tap();
    Seconds(0.2f);
    EXPECT_EQ(SceneManager::GetSceneByName("Chest"), nullptr);
}

}  // namespace
