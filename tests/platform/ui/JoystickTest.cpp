#include <vector>

#include "UiFixture.h"
#include "platform/ui/DynamicJoystick.h"
#include "platform/ui/FloatingJoystick.h"
#include "platform/ui/Joystick.h"
#include "tests/support/StickScene.h"

using namespace velkor;
using namespace velkor::testing;

namespace {

// A game stick: it fires with the values of the moment of release, as an attack stick does.
class ReleaseProbe : public FloatingJoystick {
   public:
    std::vector<Vector2> atRelease;  // seen by the override before the base release handling
    std::vector<Vector2> afterBase;  // seen after it
    int presses = 0;
    void OnPointerDown(PointerEventData& e) override {
        FloatingJoystick::OnPointerDown(e);
        ++presses;
    }
    void OnPointerUp(PointerEventData& e) override {
        atRelease.push_back(Direction());
        FloatingJoystick::OnPointerUp(e);
        afterBase.push_back(Direction());
    }
};

class Sticks : public UiFixture {
   protected:
    // A stick whose area is a 600x600 box at `corner` (lower-left anchored), with a 200x200 base
    // (radius 100) centred in it and an 80x80 handle.
    template <typename T>
    T* MakeStick(const std::string& name, Vector2 corner) {
        return sticks_.Make<T>(name, corner);
    }
    static void ExpectValues(const Joystick* s, float h, float v) {
        EXPECT_NEAR(s->Horizontal(), h, 1e-4f);
        EXPECT_NEAR(s->Vertical(), v, 1e-4f);
    }
    StickBuilder sticks_;
};

TEST_F(Sticks, TwoFingersDriveTwoSticksIndependently) {
    auto* left = MakeStick<FloatingJoystick>("Move", {0, 0});
    auto* right = MakeStick<FloatingJoystick>("Attack", {1300, 0});
    Frame();  // Start hides the bases
    EXPECT_FALSE(left->background->gameObject()->activeSelf());

    Events().PointerDown(1, {300, 300});
    Events().PointerDown(2, {1600, 250});
    Events().PointerMove(1, {350, 300});
    Events().PointerMove(2, {1600, 350});
    Frame();
    ExpectValues(left, 0.5f, 0);
    ExpectValues(right, 0, 1);
    EXPECT_EQ(left->pointerId(), 1);
    EXPECT_EQ(right->pointerId(), 2);
    // The base appeared where the finger landed.
    EXPECT_TRUE(right->background->gameObject()->activeSelf());
    EXPECT_NEAR(right->background->GetScreenPivot().x, 1600, 1e-3f);
    EXPECT_NEAR(right->background->GetScreenPivot().y, 250, 1e-3f);

    // A third finger on a held stick changes nothing there.
    Events().PointerDown(3, {200, 200});
    Events().PointerMove(3, {100, 100});
    Frame();
    ExpectValues(left, 0.5f, 0);
    EXPECT_EQ(left->pointerId(), 1);

    // Lifting one finger releases its stick only; the other keeps following its finger.
    Events().PointerUp(1, {350, 300});
    Events().PointerMove(2, {1550, 250});
    Frame();
    ExpectValues(left, 0, 0);
    EXPECT_FALSE(left->isHeld());
    EXPECT_FALSE(left->background->gameObject()->activeSelf());
    ExpectValues(right, -0.5f, 0);
    // The finger refused earlier does not take the stick over once it is free.
    Events().PointerMove(3, {150, 150});
    Frame();
    ExpectValues(left, 0, 0);
    Events().PointerUp(2, {1550, 250});
    Frame();
    ExpectValues(right, 0, 0);
}

TEST_F(Sticks, DeadZoneAxisOptionsAndSnapping) {
    auto* stick = MakeStick<Joystick>("Fixed", {0, 0});
    stick->deadZone = 0.2f;
    Frame();
    const Vector2 c = stick->background->GetScreenPivot();  // (300, 300)
    struct Case {
        const char* name;
        AxisOptions axes;
        bool snapX, snapY;
        Vector2 offset;  // pixels from the base centre
        float h, v;
    };
    const Case cases[] = {
        {"inside the dead zone", AxisOptions::Both, false, false, {12, -12}, 0, 0},
        {"just outside it", AxisOptions::Both, false, false, {30, 0}, 0.3f, 0},
        {"in range", AxisOptions::Both, false, false, {60, -80}, 0.6f, -0.8f},
        {"beyond the rim reads the unit vector", AxisOptions::Both, false, false, {300, 400}, 0.6f, 0.8f},
        {"horizontal only", AxisOptions::Horizontal, false, false, {50, 80}, 0.5f, 0},
        {"vertical only", AxisOptions::Vertical, false, false, {50, 80}, 0, 0.8f},
        {"snapped, mostly sideways", AxisOptions::Both, true, true, {80, 20}, 1, 0},
        {"snapped, diagonal", AxisOptions::Both, true, true, {-50, 50}, -1, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        stick->axisOptions = k.axes;
        stick->snapX = k.snapX;
        stick->snapY = k.snapY;
        Events().PointerDown(1, c);
        Events().PointerMove(1, c + k.offset);
        Frame();
        ExpectValues(stick, k.h, k.v);
        Events().PointerUp(1, c + k.offset);
        Frame();
        ExpectValues(stick, 0, 0);
    }
}

TEST_F(Sticks, TheHandleShowsTheValueWithinTheBase) {
    auto* stick = MakeStick<Joystick>("Fixed", {0, 0});
    stick->handleRange = 0.5f;
    Frame();
    Events().PointerDown(1, {300, 300});
    Events().PointerMove(1, {500, 300});  // two radii out: reads 1
    Frame();
    EXPECT_NEAR(stick->handle->anchoredPosition.x, 50.0f, 1e-3f);  // value 1 x radius 100 x range 0.5
    Events().PointerUp(1, {500, 300});
    Frame();
    EXPECT_EQ(stick->handle->anchoredPosition, Vector2{});
}

TEST_F(Sticks, TheReleaseNotificationStillSeesTheLastValues) {
    auto* stick = MakeStick<ReleaseProbe>("Attack", {0, 0});
    std::vector<Vector2> fromEvent;
    stick->released.Add([&] { fromEvent.push_back(stick->Direction()); });
    int pressedEvents = 0;
    stick->pressed.Add([&] { ++pressedEvents; });
    Frame();
    Events().PointerDown(1, {300, 300});
    Events().PointerMove(1, {300, 370});
    Events().PointerUp(1, {300, 370});
    Frame();
    ASSERT_EQ(stick->atRelease.size(), 1u);
    EXPECT_NEAR(stick->atRelease[0].y, 0.7f, 1e-4f);
    ASSERT_EQ(fromEvent.size(), 1u);
    EXPECT_NEAR(fromEvent[0].y, 0.7f, 1e-4f);
    EXPECT_EQ(stick->afterBase[0], Vector2{});
    EXPECT_EQ(stick->presses, 1);
    EXPECT_EQ(pressedEvents, 1);
}

TEST_F(Sticks, ADisabledStickGetsNoNotificationsAndLetsGoSilently) {
    auto* stick = MakeStick<ReleaseProbe>("Triple", {0, 0});
    Frame();
    stick->set_enabled(false);
    Events().PointerDown(1, {300, 300});
    Events().PointerMove(1, {350, 300});
    Events().PointerUp(1, {350, 300});
    Frame();
    EXPECT_EQ(stick->presses, 0);
    EXPECT_TRUE(stick->atRelease.empty());
    // Disabled while held: the values drop to 0 and no release fires, now or when the finger lifts.
    stick->set_enabled(true);
    Events().PointerDown(2, {300, 300});
    Events().PointerMove(2, {350, 300});
    Frame();
    ExpectValues(stick, 0.5f, 0);
    stick->set_enabled(false);
    ExpectValues(stick, 0, 0);
    stick->set_enabled(true);
    Events().PointerUp(2, {350, 300});
    Frame();
    EXPECT_TRUE(stick->atRelease.empty());
}

TEST_F(Sticks, DynamicStickBaseFollowsTheFingerBeyondTheThreshold) {
    auto* stick = MakeStick<DynamicJoystick>("Move", {0, 0});
    Frame();
    Events().PointerDown(1, {300, 300});
    Events().PointerMove(1, {380, 300});  // within the threshold: the base stays
    Frame();
    ExpectValues(stick, 0.8f, 0);
    EXPECT_NEAR(stick->background->GetScreenPivot().x, 300, 1e-3f);
    Events().PointerMove(1, {550, 300});  // 2.5 radii out: the base moves 1.5 radii along
    Frame();
    ExpectValues(stick, 1, 0);
    EXPECT_NEAR(stick->background->GetScreenPivot().x, 450, 1e-3f);
    Events().PointerMove(1, {450, 350});  // now measured from the moved base
    Frame();
    ExpectValues(stick, 0, 0.5f);
}

TEST_F(Sticks, GesturesHoldTheStickAtTheAskedValueOnAnyScreen) {
    Screen::SetResolution(1280, 720);
    auto* floating = MakeStick<FloatingJoystick>("Floating", {0, 0});
    auto* fixed = MakeStick<Joystick>("Fixed", {1300, 0});
    Frame();
    int finger = 1;
    for (Joystick* s : {static_cast<Joystick*>(floating), static_cast<Joystick*>(fixed)}) {
        SCOPED_TRACE(s->gameObject()->name());
        const StickGesture g = s->GestureFor({0.3f, -0.4f});
        Events().PointerDown(finger, g.press);
        Events().PointerMove(finger, g.hold);
        Frame();
        ExpectValues(s, 0.3f, -0.4f);
        ++finger;
    }
}

}  // namespace
