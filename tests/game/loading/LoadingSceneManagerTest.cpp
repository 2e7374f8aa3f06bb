/*
 * Drives whole passes through the loading screen and checks which scene they reach, how the bar
 * moves, which tip is shown and what is logged. A pass requests a scene, steps one frame to open
 * the loading screen, then steps until a scene with an index above 0 is active. The stored
 * FirstRun value decides whether the pass is diverted to the welcome scene, so tests about other
 * matters set it to "true" before loading.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/progression/SavedKeys.h"
#include "platform/core/Random.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/game/loading/LoadingFixture.h"

using namespace velkor;
using frontdoor_testing::LoadingFixture;
using VelkorProject::SavedKeys::FirstRun;

namespace {

class LoadingScreen : public LoadingFixture {
   protected:
    LoadingSceneManager* Manager() const { return FindObjectOfType<LoadingSceneManager>(); }
};

TEST_F(LoadingScreen, TheFirstPassAfterInstallingOpensTheWelcomeThenTheAskedScene) {
    ASSERT_FALSE(FirstRun.HasKey());
    // The pass asks for 2 but stops at the welcome. That same pass stores "true", which is why the
    // identical request below gets through to 2.
    EXPECT_EQ(Pass(2), LoadingSceneManager::kFirstRunIndex);
    EXPECT_EQ(PlayerPrefs::GetString("FirstRun", ""), "true");
    EXPECT_EQ(Pass(2), 2);
    EXPECT_EQ(Pass(1), 1);
    EXPECT_EQ(PlayerPrefs::GetString("FirstRun", ""), "true");
}

TEST_F(LoadingScreen, WithNothingAskedTheLaunchGoesToTheLobbyOnceInstalled) {
    FirstRun.SetString("true");
    // Starting the game opens the launch scene directly, as velkor does at start-up.
    SceneManager::LoadSceneNow(*SceneManager::FindBuildEntry(0));
    // Nothing called Load here, so sceneToLoad still holds the lobby index that ResetStatics gave
    // it.
    EXPECT_EQ(RunUntilLeft(), LoadingSceneManager::kLobbyIndex);
}

TEST_F(LoadingScreen, AFirstRunValueOtherThanFalseIsNotAFirstRun) {
    // Only the exact "false" (or no key) counts as a fresh install.
    FirstRun.SetString("no");
    EXPECT_EQ(Pass(4), 4);
    EXPECT_EQ(PlayerPrefs::GetString("FirstRun", ""), "no");
}

// The bar's value at every frame of one pass, and the game time at which each frame ended.
struct BarTrace {
    // The two lists run in parallel: times[i] belongs to values[i], and the timing checks depend
    // on that.
    std::vector<float> values;
    std::vector<double> times;
    int reached = -1;
};

// Reads the bar after each frame's updates and routines, as it is then drawn.
class BarProbe : public Component {
   public:
    // Borrowed from the local in Trace, and must be set before the first LateUpdate. The test
    // steps no frames after Trace returns, so the pointer is not used past the life of that local.
    BarTrace* trace = nullptr;
    void LateUpdate() override {
        // The map scene has no slider, so sampling stops by itself once the loading screen is
        // gone.
        if (Slider* bar = FindObjectOfType<Slider>()) {
            trace->values.push_back(bar->value());
            trace->times.push_back(Time::time);
        }
    }
};

class BarProgress : public LoadingScreen, public ::testing::WithParamInterface<float> {
   protected:
    BarTrace Trace(int sceneIndex) {
        FirstRun.SetString("true");
        // The starting value is part of the scene file, so it has to be written before the load
        // reads that file.
        WriteLoadingScene(GetParam());
        LoadingSceneManager::Load(sceneIndex);
        // This frame opens the loading screen. The probe is created only afterwards, so its
        // samples begin with the screen's first active frame.
        rt.StepHeadless();
        BarTrace t;
        GameObject::Create("Probe")->AddComponent<BarProbe>()->trace = &t;
        t.reached = RunUntilLeft();
        return t;
    }
};

TEST_P(BarProgress, NeverGoesBackCreepsTo0_9AndOpensTheSceneATenthOfASecondAfter0_95) {
    const BarTrace t = Trace(2);
    EXPECT_EQ(t.reached, 2);
    ASSERT_FALSE(t.values.empty());
    // A bar that the scene leaves at 0.93 must not be pulled down to the load's own lower
    // progress.
    EXPECT_GE(t.values.front(), GetParam() - 1e-6f);
    for (size_t i = 1; i < t.values.size(); ++i) {
        EXPECT_GE(t.values[i], t.values[i - 1]) << "the bar went back at frame " << i;
        // The limit of 0.1 a frame covers values up to 0.9 only; the last moves, to 0.95 and to 1,
        // are judged separately below.
        if (t.values[i] < 0.9f + 1e-6f) {
            EXPECT_LE(t.values[i] - t.values[i - 1], 0.1f + 1e-6f) << "frame " << i;
        }
    }
    EXPECT_FLOAT_EQ(t.values.back(), 1.0f);
    // The bar shows 0.95 for the tenth of a second before the scene opens, and nothing between
    // 0.95 and 1.
    const auto first95 =
        std::find_if(t.values.begin(), t.values.end(), [](float v) { return v >= 0.95f - 1e-6f; });
    ASSERT_NE(first95, t.values.end());
    const size_t at95 = static_cast<size_t>(first95 - t.values.begin());
    for (size_t i = at95; i < t.values.size(); ++i)
        EXPECT_TRUE(std::abs(t.values[i] - 0.95f) < 1e-6f || t.values[i] == 1.0f) << t.values[i];
    // Measured from the first frame at 0.95 to the last sample. The upper bound allows two frames
    // of rounding at 60 a second, so about 0.133 s in all.
    const double shownFor = t.times.back() - t.times[at95];
    EXPECT_GE(shownFor, 0.1 - 1e-4);
    EXPECT_LE(shownFor, 0.1 + 2.0 / 60.0);
}

// A bar that starts empty, one the scene leaves half full, and one already past 0.9.
INSTANTIATE_TEST_SUITE_P(StartingAt, BarProgress, ::testing::Values(0.0f, 0.5f, 0.93f));

TEST_F(LoadingScreen, TheLoadWaitsHalfASecondBeforeItStarts) {
    FirstRun.SetString("true");
    LoadingSceneManager::Load(2);
    rt.StepHeadless();
    const double opened = Time::time;
    RunUntilLeft();
    // The half second of waiting plus the tenth at 0.95 give a floor of 0.6 s, counted from the
    // frame that opened the screen. There is no upper bound.
    EXPECT_GE(Time::time - opened, 0.5 + 0.1);
}

TEST_F(LoadingScreen, ASceneThatDoesNotBuildIsLoggedAndTheLobbyOpensInstead) {
    FirstRun.SetString("true");
    // The file of scene 3 has a trailing comma, so it fails to parse and the pass must end in the
    // lobby rather than hang on the loading screen.
    EXPECT_EQ(Pass(3), LoadingSceneManager::kLobbyIndex);
    bool named = false;
    // The broken file is a single line, hence ":1:"; the column is left open. One matching error
    // among all the lines is enough.
    for (const LogLine& line : Debug::TakeLines())
        named =
            named || (line.level == LogLevel::Error && line.text.find("broken.json:1:") != std::string::npos);
    EXPECT_TRUE(named) << "the broken scene's file and position are not in the log";
}

TEST_F(LoadingScreen, ShowsOneTipOfTheResourceChosenAtRandom) {
    FirstRun.SetString("true");
    const std::set<std::string> all{"Shoot first.", "Dive away.", "Mind the traps."};
    std::set<std::string> shown;
    // Fixed seeds make the outcome repeatable. With an even choice among three tips, 24 passes
    // would miss one of them only about once in 5,600 tries.
    for (std::uint32_t seed = 1; seed <= 24; ++seed) {
        Random::InitState(seed);
        LoadingSceneManager::Load(1);
        rt.StepHeadless();
        rt.StepHeadless();  // first active: the tip is chosen
        LoadingSceneManager* manager = Manager();
        ASSERT_NE(manager, nullptr);
        // Compared as sets, so the order of the tips does not matter here.
        EXPECT_EQ(std::set<std::string>(manager->tips.begin(), manager->tips.end()), all);
        const std::string tip = FindObjectOfType<Text>()->text();
        EXPECT_TRUE(all.count(tip)) << "\"" << tip << "\" is not a tip of the file";
        shown.insert(tip);
        // Finishes the pass, so that the next round opens the loading screen afresh and chooses
        // again.
        RunUntilLeft();
    }
    EXPECT_EQ(shown, all) << "24 passes never showed every one of three tips";
}

TEST_F(LoadingScreen, ABrokenTipsFileIsReportedWithItsPositionAndTheLoadGoesOn) {
    FirstRun.SetString("true");
    // On the second line the bracket is at column 11, "one" starts at 12 and the number 2 stands
    // at 19. Tips count from zero, so the number is tip 1.
    Write("resources/Tips.json", "{\n  \"Tips\": [\"one\", 2]\n}\n");
    EXPECT_EQ(Pass(2), 2);
    bool reported = false;
    for (const LogLine& line : Debug::TakeLines())
        reported = reported || line.text.find("Tips.json:2:19: tip 1 is not a string") != std::string::npos;
    EXPECT_TRUE(reported);
}

}  // namespace
