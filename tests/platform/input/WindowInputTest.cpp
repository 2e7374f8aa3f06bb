// The window layer's input and pacing pieces, which work without a window.

#include <gtest/gtest.h>

#include "platform/input/FramePacer.h"
#include "platform/input/Keyboard.h"
#include "platform/input/PointerMapper.h"

using namespace velkor;

namespace {

TEST(PointerMapping, WindowPointsBecomeDrawablePixelsFromTheBottomLeft) {
    PointerMapper m;
    m.SetSizes(1280, 720, 1280, 720);
    EXPECT_EQ(m.FromWindowPoint(0, 0), (Vector2{0, 720}));
    EXPECT_EQ(m.FromWindowPoint(1280, 720), (Vector2{1280, 0}));
    EXPECT_EQ(m.FromWindowPoint(100, 20), (Vector2{100, 700}));
    // High DPI: one point is two pixels.
    m.SetSizes(1280, 720, 2560, 1440);
    EXPECT_EQ(m.FromWindowPoint(100, 20), (Vector2{200, 1400}));
    EXPECT_EQ(m.FromNormalised(0.25f, 0.25f), (Vector2{640, 1080}));
}

TEST(PointerMapping, EachFingerKeepsItsOwnSmallIdUntilItLifts) {
    PointerMapper m;
    const std::int64_t a = 987654321, b = 42, c = -7;
    EXPECT_EQ(m.FingerDown(a), 1);
    EXPECT_EQ(m.FingerDown(b), 2);
    EXPECT_EQ(m.FingerDown(a), 1) << "a second down of the same finger keeps its id";
    EXPECT_EQ(m.FingerId(b), 2);
    EXPECT_EQ(m.FingerUp(a), 1);
    EXPECT_EQ(m.FingerId(a), -1);
    EXPECT_EQ(m.FingerDown(c), 1) << "the lowest free id is used again";
    EXPECT_EQ(m.FingerId(b), 2) << "the finger still down is not renumbered";
    EXPECT_EQ(m.FingerUp(12345), -1);
    EXPECT_EQ(m.fingersDown(), 2);
}

TEST(KeyboardState, HeldKeysAndPerFrameEdges) {
    Keyboard::Reset();
    Keyboard::Press("Space");
    EXPECT_TRUE(Keyboard::IsHeld("space"));
    EXPECT_TRUE(Keyboard::WasPressed("SPACE"));
    Keyboard::BeginFrame();
    EXPECT_TRUE(Keyboard::IsHeld("space"));
    EXPECT_FALSE(Keyboard::WasPressed("space"));
    Keyboard::Press("space");  // auto-repeat
    EXPECT_FALSE(Keyboard::WasPressed("space")) << "a repeat is not a new press";
    Keyboard::Release("space");
    EXPECT_FALSE(Keyboard::IsHeld("space"));
    EXPECT_TRUE(Keyboard::WasReleased("space"));
    Keyboard::Release("q");
    EXPECT_FALSE(Keyboard::WasReleased("q")) << "a key that was not held cannot be released";

    Keyboard::BeginFrame();
    Keyboard::Press("w");
    Keyboard::Press("left shift");
    Keyboard::ReleaseAll();
    EXPECT_FALSE(Keyboard::IsHeld("w"));
    EXPECT_TRUE(Keyboard::WasReleased("left shift"));
    Keyboard::Reset();
}

TEST(FramePacing, SleepsTowardsOneFramePeriodWithoutDriftOrCatchUpRaces) {
    FramePacer p;
    const double period = 1.0 / 60.0;
    p.Start(0.0);
    // Frames that take 4 ms wait out the rest of their period.
    EXPECT_NEAR(p.WaitAfterFrame(0.004, 60), period - 0.004, 1e-9);
    // A frame that ended 2 ms late waits less next time, so the average stays at 60 per second.
    EXPECT_NEAR(p.WaitAfterFrame(2 * period + 0.002, 60), 0.0, 1e-9);
    EXPECT_NEAR(p.WaitAfterFrame(2 * period + 0.004, 60), period - 0.004, 1e-9);
    // A stall of a second starts a fresh schedule instead of running frames back to back.
    const double stalled = 1.5;
    EXPECT_NEAR(p.WaitAfterFrame(stalled, 60), 0.0, 1e-9);
    EXPECT_NEAR(p.WaitAfterFrame(stalled + 0.001, 60), period - 0.001, 1e-9);
    // The rate follows the target; unset means 60.
    FramePacer q;
    q.Start(0.0);
    EXPECT_NEAR(q.WaitAfterFrame(0.0, 30), 1.0 / 30.0, 1e-9);
    EXPECT_EQ(FramePacer::EffectiveFrameRate(-1), 60);
    EXPECT_EQ(FramePacer::EffectiveFrameRate(0), 60);
    EXPECT_EQ(FramePacer::EffectiveFrameRate(144), 144);
}

}  // namespace
