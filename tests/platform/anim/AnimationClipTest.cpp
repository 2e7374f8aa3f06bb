/*
 * Checks the two things a clip does with time: reporting the events crossed between two moments
 * and sampling its tracks at one moment. Both run on a single two-second clip, built once as a
 * one-shot and once as a loop, so the results differ only by how the end is treated.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace velkor::anim {
namespace {

AnimationClip Clip(bool loop) {
    AnimationClip c;
    c.name = "swing";
    c.length = 2.0f;
    c.loop = loop;
    // Listed out of time order on purpose, so the expected orders hold only after SortEvents. "A"
    // and "End" sit on the two edges of the clip, where window rules matter.
    c.events = {{1.5f, "B", {}}, {0.0f, "A", {}}, {2.0f, "End", {}}};
    c.SortEvents();
    TransformTrack t;
    t.path = "Arm";
    // Y moves only in the first second and z only in the second, so a sample shows which pair of
    // keys was used.
    t.position = {{0.0f, {0, 0, 0}}, {1.0f, {0, 4, 0}}, {2.0f, {0, 4, 8}}};
    t.rotation = {{0.0f, {0, 0, 0}}, {2.0f, {0, 360, 0}}};
    c.tracks.push_back(t);
    return c;
}

std::vector<std::string> Crossed(const AnimationClip& c, double from, double to, bool inclusive,
                                 int maxCycles = 1000) {
    std::vector<std::string> out;
    c.ForEachEvent(
        from, to, inclusive, [&](const ClipEvent& e) { out.push_back(e.method); }, maxCycles);
    return out;
}

using Names = std::vector<std::string>;

TEST(AnimationClipTest, EventWindowsAreOpenAtTheStartUnlessEntering) {
    AnimationClip once = Clip(false);
    EXPECT_EQ(Crossed(once, 0.0, 1.5, true), (Names{"A", "B"}));
    EXPECT_EQ(Crossed(once, 0.0, 1.5, false), (Names{"B"}));
    EXPECT_EQ(Crossed(once, 1.5, 1.75, false), Names{});
    // The window runs past the 2 s length, yet End at 2.0 still fires, once.
    EXPECT_EQ(Crossed(once, 1.75, 9.0, false), (Names{"End"}));
    EXPECT_EQ(Crossed(once, 9.0, 20.0, false), Names{}) << "a finished one-shot clip fires nothing more";
}

TEST(AnimationClipTest, LoopsFireEveryCycleInTimeOrder) {
    AnimationClip loop = Clip(true);
    // 1.0 -> 4.5 crosses B(1.5) End(2) A(2) B(3.5) End(4) A(4): the end of a cycle comes before
    // the start of the next.
    EXPECT_EQ(Crossed(loop, 1.0, 4.5, false), (Names{"B", "End", "A", "B", "End", "A"}));
    // The moment 2.0 is both the end of one cycle and the start of the next, so both events fire
    // here. The next window opens at 2.0 and must not repeat them.
    EXPECT_EQ(Crossed(loop, 1.9, 2.0, false), (Names{"End", "A"}));
    EXPECT_EQ(Crossed(loop, 2.0, 2.1, false), Names{});
}

TEST(AnimationClipTest, ARunawayStepIsCappedInCycles) {
    AnimationClip loop = Clip(true);
    // Five cycles of three events, not half a million.
    EXPECT_EQ(Crossed(loop, 0.0, 1e6, true, 5).size(), 5u * 3u);
}

TEST(AnimationClipTest, SamplesKeysLinearlyAndHoldsOrWrapsAtTheEnd) {
    std::vector<TrackPose> pose;
    AnimationClip once = Clip(false);
    once.Sample(0.5, pose);
    ASSERT_EQ(pose.size(), 1u);
    EXPECT_EQ(pose[0].path, "Arm");
    EXPECT_EQ(pose[0].channels, kPosePosition | kPoseRotation);
    // Halfway between y = 0 at 0 s and y = 4 at 1 s.
    EXPECT_NEAR(pose[0].position.y, 2.0f, 1e-5f);
    once.Sample(1.5, pose);
    EXPECT_NEAR(pose[0].position.z, 4.0f, 1e-5f);
    // Euler keys interpolate per component: 270 degrees three quarters into a 0 -> 360 spin.
    EXPECT_NEAR(Quaternion::Angle(pose[0].rotation, Quaternion::Euler(0, 270, 0)), 0.0f, 0.05f);
    once.Sample(7.0, pose);
    EXPECT_NEAR(pose[0].position.z, 8.0f, 1e-5f) << "a one-shot clip holds its last key";

    AnimationClip loop = Clip(true);
    // 2.5 s wraps to 0.5 s in the second cycle, giving y = 2 again.
    loop.Sample(2.5, pose);
    EXPECT_NEAR(pose[0].position.y, 2.0f, 1e-5f);
    EXPECT_NEAR(pose[0].position.z, 0.0f, 1e-5f);
    // Plain wrapping would turn 4.0 into 0 and show z = 0.
    loop.Sample(4.0, pose);
    EXPECT_NEAR(pose[0].position.z, 8.0f, 1e-5f) << "the end of a cycle shows the last key";
}

}  // namespace
}  // namespace velkor::anim
