/*
 * Drives a clip player in fixed time slices and checks its pose, its clock and the events it
 * reports. Before each test the fixture registers a one-shot clip and a looping one. Time moves
 * only through Step, which passes the same recording listener to each Update, so the log builds up
 * over a whole test.
 */
#include <gtest/gtest.h>

#include "platform/anim/LegacyClipPlayer.h"
#include "tests/platform/anim/AnimTestSupport.h"

namespace velkor::anim {
namespace {

using test::RecordingListener;

class LegacyClipPlayerTest : public ::testing::Test {
   protected:
    void SetUp() override {
        AnimationClip pop;
        pop.name = "Pop";
        pop.length = 0.5f;
        // Events sit at both ends of the clip, so the tests cover times 0 and length; the integer
        // argument shows up in the log as "event PopEnd 1".
        pop.events = {{0.0f, "PopStart", {}}, {0.5f, "PopEnd", EventArgument::Int(1)}};
        TransformTrack grow;
        grow.path = "";
        grow.scale = {{0.0f, {1, 1, 1}}, {0.5f, {2, 2, 2}}};
        pop.tracks.push_back(grow);
        player.AddClip(pop);

        AnimationClip pulse;
        pulse.name = "Pulse";
        pulse.length = 1.0f;
        pulse.loop = true;
        pulse.events = {{0.5f, "Beat", {}}};
        player.AddClip(pulse);
    }
    void Step(float dt, int times = 1) {
        for (int i = 0; i < times; ++i) player.Update(dt, listener);
    }

    LegacyClipPlayer player;
    RecordingListener listener;
};

TEST_F(LegacyClipPlayerTest, OneShotPlaysToItsEndThenStops) {
    EXPECT_FALSE(player.IsPlaying());
    ASSERT_TRUE(player.Play("Pop"));
    EXPECT_TRUE(player.IsPlaying("Pop"));
    EXPECT_FALSE(player.IsPlaying("Pulse"));
    Step(0.25f);
    // Halfway through the 0.5 s ramp from 1 to 2, scale is 1.5.
    EXPECT_NEAR(player.Pose()[0].scale.x, 1.5f, 1e-5f);
    Step(0.25f);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"event PopStart", "event PopEnd 1"}));
    EXPECT_FLOAT_EQ(player.GetTime(), 0.5f);
    EXPECT_NEAR(player.Pose()[0].scale.x, 2.0f, 1e-5f) << "holds the last frame";
    // Stepping on after the end must not fire PopEnd again.
    Step(1.0f, 3);
    EXPECT_EQ(listener.calls.size(), 2u);
}

TEST_F(LegacyClipPlayerTest, PlayRestartsAndReplacesTheClipPlaying) {
    player.Play("Pop");
    Step(0.25f);
    player.Play("Pop");
    EXPECT_FLOAT_EQ(player.GetTime(), 0.0f);
    Step(0.125f);
    // One PopStart comes from the first step after each Play, since restarting returns the clock
    // to 0.
    EXPECT_EQ(listener.Count("event PopStart"), 2);
    player.Play("Pulse");
    EXPECT_FALSE(player.IsPlaying("Pop"));
    EXPECT_EQ(player.CurrentClip(), "Pulse");
    // A failed Play must leave the current clip running.
    EXPECT_FALSE(player.Play("Missing"));
    EXPECT_TRUE(player.IsPlaying("Pulse"));
}

TEST_F(LegacyClipPlayerTest, LoopsFireEachCycleAndSpeedScales) {
    player.Play("Pulse");
    player.speed = 2.0f;
    Step(1.0f);  // two cycles
    // At speed 2 the step covers 2.0 s of clip time, passing Beat at 0.5 and 1.5 in a single
    // Update.
    EXPECT_EQ(listener.Count("event Beat"), 2);
    EXPECT_TRUE(player.IsPlaying("Pulse"));
    // Normalized time counts finished cycles instead of wrapping to 0.
    EXPECT_FLOAT_EQ(player.GetNormalizedTime(), 2.0f);
    player.speed = 0.0f;
    Step(1.0f, 5);
    EXPECT_EQ(listener.Count("event Beat"), 2);
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FLOAT_EQ(player.GetTime(), 0.0f);
}

TEST_F(LegacyClipPlayerTest, DefaultClipPlaysAutomaticallyOnlyWhenAsked) {
    player.defaultClip = "Pulse";
    player.Start();
    EXPECT_FALSE(player.IsPlaying());
    player.playAutomatically = true;
    player.Start();
    EXPECT_TRUE(player.IsPlaying("Pulse"));
    player.Stop("Pop");  // not the one playing
    EXPECT_TRUE(player.IsPlaying("Pulse"));
    player.Stop("Pulse");
    EXPECT_FALSE(player.IsPlaying());
    // Without a name, Play falls back to defaultClip.
    EXPECT_TRUE(player.Play());
    EXPECT_TRUE(player.IsPlaying("Pulse"));
}

TEST_F(LegacyClipPlayerTest, SetTimeJumpsWithoutFiringWhatItSkips) {
    player.Play("Pulse");
    player.SetTime(0.75f);
    Step(0.5f);  // 0.75 -> 1.25: crosses no Beat
    EXPECT_EQ(listener.Count("event Beat"), 0);
    // 1.25 -> 1.5 lands exactly on the second cycle's Beat, so a step includes its end time.
    Step(0.25f);
    EXPECT_EQ(listener.Count("event Beat"), 1);
}

}  // namespace
}  // namespace velkor::anim
