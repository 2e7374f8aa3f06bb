/*
 * Checks that a ProcessStateScope puts process-wide state back when it goes out of scope. Tests
 * change state inside an inner block and assert after its closing brace, because the restoring
 * happens in the destructor. The two globals are shared between tests, so a test that leaves one
 * altered has to reset it itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "tests/support/ProcessStateScope.h"

using velkor::testing::ProcessStateScope;

namespace {

int gCounter = 7;
std::string gName = "start";

TEST(ProcessStateScope, PutsTheFrameRateAndTimeScaleBack) {
    const int rate = velkor::Application::targetFrameRate;
    const float scale = velkor::Time::timeScale;
    {
        ProcessStateScope state;
        // An offset from the current rate differs from it whatever that rate is, so the later
        // check can't pass by chance.
        velkor::Application::targetFrameRate = rate + 17;
        velkor::Time::timeScale = 0.0f;
    }
    EXPECT_EQ(velkor::Application::targetFrameRate, rate);
    EXPECT_EQ(velkor::Time::timeScale, scale);
}

TEST(ProcessStateScope, KeptAndSetVariablesComeBackEvenWhenChangedAgain) {
    {
        ProcessStateScope state;
        state.Keep(gCounter);
        state.Set(gName, "during");
        EXPECT_EQ(gName, "during");
        gCounter = 99;
        gName = "changed again";
    }
    EXPECT_EQ(gCounter, 7);
    EXPECT_EQ(gName, "start");
}

TEST(ProcessStateScope, RestorationsRunInReverseOrder) {
    std::vector<int> order;
    {
        ProcessStateScope state;
        state.AtExit([&] { order.push_back(1); });
        state.AtExit([&] { order.push_back(2); });
        // Two keeps of one variable: the first value is what remains.
        gCounter = 1;
        state.Keep(gCounter);
        gCounter = 2;
        // This second keep records 2. Undone in reverse, 2 is written back first and then 1.
        state.Keep(gCounter);
        gCounter = 3;
    }
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
    EXPECT_EQ(gCounter, 1);
    // The scope gave back 1, the value at the first Keep, while another test expects to find 7
    // here.
    gCounter = 7;
}

TEST(ProcessStateScope, EachScopeStartsWithAnEmptyStoreAndLeavesNoneBehind) {
    {
        ProcessStateScope state;
        EXPECT_FALSE(velkor::PlayerPrefs::HasKey("scope.key"));
        velkor::PlayerPrefs::SetInt("scope.key", 3);
    }
    ProcessStateScope next;
    EXPECT_FALSE(velkor::PlayerPrefs::HasKey("scope.key"));
}

TEST(ProcessStateScope, ASeededScopeLeavesTheGeneratorInOneKnownState) {
    {
        ProcessStateScope state;
        state.Seed(11);
        (void)velkor::Random::NextUInt();
    }
    // Drawn after the scope has closed, so it shows the state the scope left and not the sequence
    // of seed 11. The second scope uses another seed and five draws instead of one, yet must end
    // in the same state.
    const std::uint32_t afterFirst = velkor::Random::NextUInt();
    {
        ProcessStateScope state;
        state.Seed(12345);
        for (int i = 0; i < 5; ++i) (void)velkor::Random::NextUInt();
    }
    EXPECT_EQ(velkor::Random::NextUInt(), afterFirst);
}

}  // namespace
