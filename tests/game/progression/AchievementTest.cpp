/*
 * Tests achievement rows at two levels: the goal rules on a bare row built in code, and the
 * collect flow on the achievement screen prefab. Statistics go into the saved store first, then
 * the row is asked directly or the screen is opened and clicked. Results are read back from the
 * saved keys as well as from the visible objects, since the two may differ while a reward icon is
 * still flying. The screen tests write their values before Open or Reopen, so that the rows are
 * shown with them.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/progression/Achievement.h"
#include "game/progression/AchievementData.h"
#include "game/progression/CurrentMedal.h"
#include "game/progression/SavedKeys.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/game/progression/MenuScreenFixture.h"

using namespace velkor;
using namespace VelkorProject;

namespace {

// The goal rules on a bare row: which statistic counts and when it is met.
class AchievementGoal : public VelkorProject::testing::MenuScreenFixture {
   protected:
    // Builds a row with just its goal fields filled in. The kind callback sets the flag that picks
    // the statistic, and perMatch chooses between the best single run and the running total.
    Achievement* Row(void (*kind)(Achievement&), int needed, bool perMatch = false) {
        auto* a = GameObject::Create("Row")->AddComponent<Achievement>();
        kind(*a);
        a->neededCount = needed;
        a->perMatch = perMatch;
        return a;
    }
};

TEST_F(AchievementGoal, APerRunGoalWantsOneGoodRunAndATotalGoalAddsRunsUp) {
    // Each case pairs a goal flag with the two setters that feed it: total for the sum over runs,
    // best for the highest single run. The lambdas capture nothing, so they convert to plain
    // function pointers.
    struct Case {
        const char* what;
        void (*kind)(Achievement&);
        void (*total)(int);
        void (*best)(int);
    } cases[] = {
        {"kills", [](Achievement& a) { a.killCount = true; }, AchievementData::set_KillCount,
         AchievementData::set_HighestKillCount},
        {"bosses", [](Achievement& a) { a.bossKillCount = true; }, AchievementData::set_BossKillCount,
         AchievementData::set_HighestBossKillCount},
        {"runes", [](Achievement& a) { a.runeCollectCount = true; }, AchievementData::set_RuneCount,
         AchievementData::set_HighestRuneCount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Achievement* perRun = Row(c.kind, 100, true);
        Achievement* total = Row(c.kind, 100, false);
        // Ten runs of ten.
        c.total(100);
        // The sum is now 100 but the best run only 10, so with a goal of 100 the two rows must
        // disagree.
        c.best(10);
        EXPECT_FALSE(perRun->IsAchieved());
        EXPECT_TRUE(total->IsAchieved());
        EXPECT_EQ(perRun->Progress(), 10);
        c.best(100);
        EXPECT_TRUE(perRun->IsAchieved());
        // A total can be set back down, unlike a record. At 99 the row is one short, and as the
        // best run still holds 100, a total row that read the wrong statistic would stay achieved.
        c.total(99);
        EXPECT_FALSE(total->IsAchieved());
    }
}

TEST_F(AchievementGoal, TheFirstKindSetWinsAndARowWithNoneWaitsForTheFlyingMachine) {
    AchievementData::set_KillCount(5);
    AchievementData::set_PlayTime(1);
    // Kills are 5 and play time is 1 against a goal of 5. The row is met, so the kill count
    // decides and the play time flag is passed over.
    Achievement* both = Row([](Achievement& a) { a.killCount = a.playTime = true; }, 5);
    EXPECT_TRUE(both->IsAchieved());
    Achievement* time = Row([](Achievement& a) { a.playTime = true; }, 5);
    EXPECT_FALSE(time->IsAchieved());

    // With a needed count of 0, any count comparison would be met at once. The row stays unmet,
    // which shows that the saved flag decides here and neededCount does not.
    Achievement* none = Row([](Achievement&) {}, 0);
    EXPECT_FALSE(none->IsAchieved());
    // The stored 5 counts as set, but Progress reports it as 1 so that it matches the fixed goal
    // of 1.
    SavedKeys::AchievementGarudaKill.SetInt(5);
    EXPECT_TRUE(none->IsAchieved());
    EXPECT_EQ(none->Progress(), 1);
    EXPECT_EQ(none->Goal(), 1);
}

// The shipped achievement screen.
class AchievementScreen : public VelkorProject::testing::MenuScreenFixture {
   protected:
    GameObject* Row(const std::string& name) { return At("Rows/" + name); }
    Button* Collect(const std::string& name) { return At<Button>("Rows/" + name + "/CollectButton"); }
    // Hides and shows the same screen object, with a frame after each change so that its
    // components can react. Pointers into the screen stay valid, unlike after DestroyImmediate and
    // Open.
    void Reopen() {
        screen->SetActive(false);
        rt.StepHeadless();
        screen->SetActive(true);
        rt.StepHeadless();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.StepHeadless();
    }
    // Gives the balance as displayed, which lags behind the saved balance while the icon flies.
    std::string Counter() { return At<Text>("RudraCounter/RudraText")->text(); }
};

TEST_F(AchievementScreen, CollectingPaysOnceAndTheCounterFollowsTheFlyingIcon) {
    AchievementData::set_KillCount(2);
    // A balance other than zero shows that the reward is added to it and does not replace it.
    SavedKeys::RudraCount.SetInt(7);
    Open("prefabs/achievements_screen");
    auto* row = Row("FirstHunt")->GetComponent<Achievement>();
    ASSERT_NE(row, nullptr);
    const int reward = row->rudraAmount;
    // With a reward of 0, the payment checks below would pass without any payment.
    ASSERT_GT(reward, 0);
    EXPECT_TRUE(Collect("FirstHunt")->interactable);
    EXPECT_EQ(At<Text>("Rows/FirstHunt/ProgressText")->text(), "2/2");
    EXPECT_FALSE(Collect("HundredFoes")->interactable);
    EXPECT_EQ(At<Text>("Rows/HundredFoes/ProgressText")->text(), "2/100");

    Click("Rows/FirstHunt/CollectButton");
    // The balance, the completion count and the collected mark are already saved while the icon is
    // still floating; only the displayed counter waits for it.
    EXPECT_EQ(SavedKeys::RudraCount.GetInt(), 7 + reward);
    EXPECT_EQ(AchievementData::CompleteCount(), 1);
    EXPECT_EQ(SavedKeys::AchievementCollected.GetInt("FirstHunt_collected"), 1);
    EXPECT_FALSE(At("Rows/FirstHunt/CollectButton")->activeSelf());
    EXPECT_TRUE(At("Rows/FirstHunt/CollectedText")->activeSelf());
    // The balance shows when the icon lands, not before.
    EXPECT_TRUE(row->isFloating());
    EXPECT_EQ(Counter(), "7");
    Frames(30);
    EXPECT_FALSE(row->isFloating());
    EXPECT_FALSE(row->floatIcon->activeSelf());
    EXPECT_EQ(Counter(), std::to_string(7 + reward));

    // Shown again and copied again (as after a restart): collected, and nothing more to collect.
    Reopen();
    EXPECT_FALSE(At("Rows/FirstHunt/CollectButton")->activeSelf());
    EXPECT_TRUE(At("Rows/FirstHunt/CollectedText")->activeSelf());
    // A new copy of the prefab carries over no state from the old one, so the collected look has
    // to come from the saved key. The row pointer belongs to the old copy and must not be used
    // from here on.
    rt.DestroyImmediate(screen);
    Open("prefabs/achievements_screen");
    EXPECT_FALSE(At("Rows/FirstHunt/CollectButton")->activeSelf());
    EXPECT_TRUE(At("Rows/FirstHunt/CollectedText")->activeSelf());
    // Neither showing the screen again nor building it anew may pay a second time.
    EXPECT_EQ(SavedKeys::RudraCount.GetInt(), 7 + reward);
    EXPECT_EQ(AchievementData::CompleteCount(), 1);
}

TEST_F(AchievementScreen, OnlyTheValueOneMarksARowCollected) {
    AchievementData::set_KillCount(2);
    // A key that merely exists, or is merely non-zero, must not count as collected: with 2 stored
    // the row still offers its reward.
    SavedKeys::AchievementCollected.SetInt("FirstHunt_collected", 2);
    Open("prefabs/achievements_screen");
    EXPECT_TRUE(At("Rows/FirstHunt/CollectButton")->activeSelf());
    EXPECT_TRUE(Collect("FirstHunt")->interactable);
    EXPECT_FALSE(At("Rows/FirstHunt/CollectedText")->activeSelf());
}

TEST_F(AchievementScreen, AMedalIsLitWhenCollectedAndTheBestMedalIsKept) {
    Open("prefabs/achievements_screen");
    EXPECT_EQ(SavedKeys::CurrentMedalIndex.GetInt(), 0);
    // A 0 from GetInt could also be a default, so this checks that the index really is stored.
    EXPECT_TRUE(SavedKeys::CurrentMedalIndex.HasKey());
    auto* best = At<Image>("Medals/BestMedal");
    EXPECT_EQ(best->sprite, "medal_0");
    // A row without a medal hides its holder; a row with one shows the medal's picture.
    EXPECT_FALSE(At("Rows/HundredFoes/MedalHolder")->activeSelf());
    auto* rampage = Row("Rampage")->GetComponent<Achievement>();
    ASSERT_TRUE(rampage->medal);
    // A medal's number is its position among its siblings. The saved index and the sprite name
    // both use it, so the medal at position 3 goes with index 3 and the picture medal_3.
    // Reordering the medals changes both.
    const int rampageMedal = rampage->medal->transform()->GetSiblingIndex();
    EXPECT_EQ(At<Image>("Rows/Rampage/MedalHolder")->sprite, "medal_" + std::to_string(rampageMedal));
    EXPECT_FALSE(rampage->medal->interactable);

    // A better medal is already held: collecting a lower one lights it but keeps the display.
    SavedKeys::CurrentMedalIndex.SetInt(rampageMedal + 1);
    // Only the best-run figure is raised, exactly to the needed count, and that is enough to
    // collect this row.
    AchievementData::set_HighestKillCount(rampage->neededCount);
    rt.DestroyImmediate(screen);
    Open("prefabs/achievements_screen");
    // The earlier row and image went with the destroyed screen, so both are looked up again.
    rampage = Row("Rampage")->GetComponent<Achievement>();
    best = At<Image>("Medals/BestMedal");
    const std::string held = "medal_" + std::to_string(rampageMedal + 1);
    EXPECT_EQ(best->sprite, held);
    Click("Rows/Rampage/CollectButton");
    // Lighting a medal and choosing the displayed one are separate steps: the lower medal lights
    // up while the saved index and the picture stay as they were.
    EXPECT_TRUE(rampage->medal->interactable);
    EXPECT_EQ(SavedKeys::CurrentMedalIndex.GetInt(), rampageMedal + 1);
    EXPECT_EQ(best->sprite, held);

    // A higher one moves the display up.
    auto* champion = Row("Champion")->GetComponent<Achievement>();
    ASSERT_TRUE(champion->medal);
    const int championMedal = champion->medal->transform()->GetSiblingIndex();
    // Champion's medal has to lie above the held one, or the display would have no reason to move.
    ASSERT_GT(championMedal, rampageMedal + 1);
    // This replaces whatever count the earlier collecting left. Reopen keeps the same screen
    // object, so best and champion stay usable below.
    AchievementData::set_CompleteCount(champion->neededCount);
    Reopen();
    Click("Rows/Champion/CollectButton");
    EXPECT_EQ(SavedKeys::CurrentMedalIndex.GetInt(), championMedal);
    EXPECT_EQ(best->sprite, "medal_" + std::to_string(championMedal));
}

}  // namespace
