/*
 * Tests the score screen's conversion of a run into Rudra and stars. Activating the screen does
 * the lasting work at once: it credits the balance and adds the stars to the chest counter. The
 * presentation then plays over several frames, with the weight labels shown, flown into the
 * counter and the number counted up from the old balance. The tests set the static run counters,
 * activate the screen and step frames, checking that the saved values do not depend on how much of
 * the presentation is seen.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "game/GameTypes.h"
#include "game/progression/SavedKeys.h"
#include "game/rewards/Chest.h"
#include "game/rewards/RudraConversion.h"
#include "game/run/GameManager.h"
#include "platform/core/Application.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace velkor;
using namespace VelkorProject;

namespace {

// A score screen as the scene lays it out: the Rudra counter, three weight labels beside the score
// rows, the total, the bar and three stars; and the home screen's chest counter it feeds.
class ScoreScreenConversion : public ::testing::Test {
   protected:
    void SetUp() override {
        PlayerPrefs::Install(nullptr);
        PlayerPrefs::ResetMemoryStore();
        Application::isDevelopmentBuild = false;
        Application::targetFrameRate = 30;
        RegisterGameTypes();
        // The run counters are static and would otherwise carry over from an earlier test;
        // ShowScore sets them again for each opening.
        GameManager::enemyDeathCount = 0;
        GameManager::bossDeathCount = 0;
        GameManager::runeCollectCount = 0;
        GameManager::gamePlayTime = 0;

        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        screen = Element("Score", canvas->transform(), {0, 0});
        // Stays inactive until ShowScore, because activation is what credits the run; nothing may
        // be credited while the fields are still being set.
        screen->SetActive(false);
        rudra = Label("RudraText", screen, {0, -300});
        conversion = screen->AddComponent<RudraConversion>();
        conversion->rudraText = rudra;
        // The weight labels begin hidden, so a test can tell whether the conversion itself
        // switched them on.
        conversion->killsWeightFloatingText = Label("KillsWeight", screen, {500, 100}, false);
        conversion->bossKillsWeightFloatingText = Label("BossWeight", screen, {500, 10}, false);
        conversion->RuneWeightFloatingText = Label("RuneWeight", screen, {500, -80}, false);
        conversion->toatlRudraFloatingText = Label("Total", screen, {300, -300});
        bar = Element("Bar", screen->transform(), {0, -360})->AddComponent<Image>();
        conversion->rudraBarFill = bar;
        GameObject* starsParent = Element("Stars", screen->transform(), {0, 400});
        for (size_t i = 0; i < stars.size(); ++i) {
            GameObject* star = Element("Star", starsParent->transform(), {static_cast<float>(i) * 130.0f, 0});
            star->AddComponent<Image>();
            stars[i] = star->AddComponent<Button>();
        }
        conversion->starsParent = starsParent;

        GameObject* home = GameObject::Create("Home");
        chest = home->AddComponent<Chest>();
        GameObject* badge = GameObject::Create("Badge");
        badge->transform()->SetParent(home->transform(), false);
        chest->countText = Label("CountText", badge, {0, 0});
        chest->starFillText = Label("StarFill", home, {0, 0});
        chest->barFill = GameObject::Create("ChestBar")->AddComponent<Image>();
        // The home object is active from the start, so the counter's labels are attached after it
        // is added; this draws them from the saved stars.
        chest->RefreshData();
    }
    void TearDown() override {
        PlayerPrefs::ResetMemoryStore();
        Application::targetFrameRate = -1;
        Time::timeScale = 1.0f;
    }

    static GameObject* Element(const char* name, Transform* parent, Vector2 at) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent, false);
        auto* rect = go->AddComponent<RectTransform>();
        rect->anchoredPosition = at;
        return go;
    }
    static Text* Label(const char* name, GameObject* parent, Vector2 at, bool active = true) {
        // Anchored positions are relative to the parent. The weight labels and the Rudra counter
        // share one parent, which is what makes the distances between them meaningful.
        GameObject* go = Element(name, parent->transform(), at);
        go->SetActive(active);
        return go->AddComponent<Text>();
    }
    static Vector2 At(const Text* t) { return t->GetComponent<RectTransform>()->anchoredPosition; }

    void ShowScore(int kills, int bossKills, int runes, int playSeconds) {
        GameManager::enemyDeathCount = kills;
        GameManager::bossDeathCount = bossKills;
        GameManager::runeCollectCount = runes;
        GameManager::gamePlayTime = playSeconds;
        // The counters have to be in place before this line, since the credit is worked out during
        // activation. An open screen must be closed first, as activating it again would not start
        // a new conversion.
        screen->SetActive(true);
    }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(std::lround(s * 30.0f)); ++i) rt.StepHeadless();
    }

    Runtime rt;
    GameObject* screen = nullptr;
    RudraConversion* conversion = nullptr;
    Text* rudra = nullptr;
    Image* bar = nullptr;
    std::array<Button*, 3> stars{};
    Chest* chest = nullptr;
};

TEST_F(ScoreScreenConversion, CreditsTheRunAtOnceThenCountsUpFromTheOldBalance) {
    SavedKeys::RudraCount.SetInt(100);
    ShowScore(10, 1, 2, 60);

    // 2 x (10 + 3 x 1 + 5 x 2), saved before any of the presentation has run.
    EXPECT_EQ(SavedKeys::RudraCount.GetInt(), 146);
    EXPECT_EQ(conversion->rudraEarned, 46);
    EXPECT_EQ(conversion->initRudraCount, 100);
    EXPECT_EQ(conversion->toatlRudraFloatingText->text(), "+ 46");
    // The label still shows the old balance although the store already holds the new one; the gap
    // between them is what the count-up covers.
    EXPECT_EQ(rudra->text(), "100");

    rt.StepHeadless();
    EXPECT_EQ(conversion->killsWeightFloatingText->text(), "X 1");
    EXPECT_EQ(conversion->bossKillsWeightFloatingText->text(), "X 3");
    EXPECT_EQ(conversion->RuneWeightFloatingText->text(), "X 5");
    EXPECT_TRUE(conversion->killsWeightFloatingText->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.0f);

    // A second of showing, a fraction of one flying, then about a second of counting.
    Seconds(0.9f);
    EXPECT_EQ(rudra->text(), "100");
    Seconds(3.0f);
    EXPECT_FALSE(conversion->killsWeightFloatingText->gameObject()->activeSelf());
    EXPECT_FALSE(conversion->RuneWeightFloatingText->gameObject()->activeSelf());
    EXPECT_EQ(rudra->text(), "146");
    // The count-up changes the label alone. Crediting again at its end would give 192 here.
    EXPECT_EQ(SavedKeys::RudraCount.GetInt(), 146);
}

TEST_F(ScoreScreenConversion, LeavingDuringTheCountUpKeepsTheEarnings) {
    ShowScore(40, 0, 0, 10);
    // The kills label has 640 units to travel, from (500, 100) to (0, -300), which is 0.4 s at
    // 1600 a second. After the first second of showing, 1.5 s falls early in the count-up.
    Seconds(1.5f);
    screen->SetActive(false);
    // Enough time for the rest of the count-up, had closing the screen not stopped it. The 2 x 40
    // = 80 were saved on opening and stay.
    Seconds(3.0f);
    EXPECT_EQ(SavedKeys::RudraCount.GetInt(), 80);
    EXPECT_NE(rudra->text(), "80");
}

TEST_F(ScoreScreenConversion, ARunWithNothingCreditsNothingAndMovesNoLabel) {
    SavedKeys::RudraCount.SetInt(7);
    ShowScore(0, 0, 0, 30);
    rt.StepHeadless();
    EXPECT_EQ(conversion->toatlRudraFloatingText->text(), "+ 0");
    EXPECT_EQ(SavedKeys::RudraCount.GetInt(), 7);
    EXPECT_EQ(rudra->text(), "7");
    // With nothing earned the labels are not even switched on, and the counter keeps the old 7.
    EXPECT_FALSE(conversion->killsWeightFloatingText->gameObject()->activeSelf());
}

TEST_F(ScoreScreenConversion, StarsByPlayTimeLightTheFirstStarsAndFillTheChest) {
    struct Case {
        int seconds;
        int stars;
    };
    // Each pair sits on either side of a threshold. Exactly 120, 300 or 480 seconds does not yet
    // earn the next star; one second more does.
    for (const Case c :
         {Case{120, 0}, Case{121, 1}, Case{300, 1}, Case{301, 2}, Case{480, 2}, Case{481, 3}}) {
        SCOPED_TRACE(c.seconds);
        // Set back for each case so that stars do not add up between cases. Starting at 20, even
        // three stars give 23, below the 25 at which the remainder would wrap.
        SavedKeys::ChestCoin.SetInt(20);
        ShowScore(1, 0, 0, c.seconds);
        // A lit star is an interactable button, filled from the left: 301 seconds lights indices 0
        // and 1 and leaves 2 dark.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(stars[static_cast<size_t>(i)]->interactable, i < c.stars) << "star " << i;
        EXPECT_EQ(SavedKeys::ChestCoin.GetInt(), 20 + c.stars);
        EXPECT_EQ(chest->starFillText->text(), std::to_string(20 + c.stars) + "/25");
        // Closing lets the next case's activation start a fresh conversion.
        screen->SetActive(false);
    }
}

TEST_F(ScoreScreenConversion, NoStarStillWritesTheChestCounter) {
    // Guards the premise: the setup, including the counter's refresh, has to leave the key
    // unwritten, or the check after the run would prove nothing.
    ASSERT_FALSE(SavedKeys::ChestCoin.HasKey());
    ShowScore(3, 0, 0, 120);
    EXPECT_TRUE(SavedKeys::ChestCoin.HasKey());
    EXPECT_EQ(SavedKeys::ChestCoin.GetInt(), 0);
}

TEST_F(ScoreScreenConversion, FloatingLabelsStartFromTheirLayoutEveryTimeTheScreenOpens) {
    ShowScore(5, 0, 0, 10);
    // 1.2 s lies between the end of the showing at about 1 s and the kills label's arrival at
    // about 1.4 s.
    Seconds(1.2f);
    // Flying: the kills label has left its place beside the kills row.
    EXPECT_NE(At(conversion->killsWeightFloatingText).x, 500.0f);
    // Closed in mid-flight on purpose, so the labels are left away from their places and the next
    // opening has to put them back.
    screen->SetActive(false);

    ShowScore(5, 0, 0, 10);
    // Read before any frame runs, so the positions must be restored during activation and not by
    // the first step of the presentation.
    EXPECT_FLOAT_EQ(At(conversion->killsWeightFloatingText).x, 500.0f);
    EXPECT_FLOAT_EQ(At(conversion->killsWeightFloatingText).y, 100.0f);
    EXPECT_FLOAT_EQ(At(conversion->bossKillsWeightFloatingText).y, 10.0f);
    EXPECT_FLOAT_EQ(At(conversion->RuneWeightFloatingText).y, -80.0f);
}

TEST_F(ScoreScreenConversion, LabelsFlyIntoTheCounterBeforeItCounts) {
    ShowScore(5, 0, 0, 10);
    Seconds(1.0f);
    // Measured as the showing ends, so that the next 3 frames are flight.
    const float start = Vector2::Distance(At(conversion->killsWeightFloatingText), At(rudra));
    Seconds(0.1f);
    const float later = Vector2::Distance(At(conversion->killsWeightFloatingText), At(rudra));
    EXPECT_LT(later, start);
    // 1600 units a second over about 0.1 s.
    EXPECT_NEAR(start - later, 160.0f, 60.0f);
    // The 10 earned are already saved, but the counter waits for the labels to arrive.
    EXPECT_EQ(rudra->text(), "0");
}

}  // namespace
