/*
 * Drives on-screen joysticks through AutoplayInput and checks what the sticks themselves report,
 * not what the input object believes. Each test builds its sticks on one canvas, asks for a hold,
 * tap or release, steps a Frame and only then reads the stick. Release values are captured inside
 * the stick's pointer-up handler, because a released stick reads zero by the next check.
 */
#include <vector>

#include "game/autoplay/AutoplayInput.h"
#include "platform/ui/DynamicJoystick.h"
#include "platform/ui/FloatingJoystick.h"
#include "tests/platform/ui/UiFixture.h"

using namespace velkor;
using namespace velkor::testing;
using VelkorProject::AutoplayInput;

namespace {

// Records what an attack stick would send at each release.
class ReleaseRecorder : public FloatingJoystick {
   public:
    std::vector<Vector2> atRelease;
    void OnPointerUp(PointerEventData& e) override {
        // Read before the base handler runs, so the entry is the value at the moment of release
        // and not what the base leaves behind.
        atRelease.push_back(Direction());
        FloatingJoystick::OnPointerUp(e);
    }
};

class AutoplayInputTest : public UiFixture {
   protected:
    // A 600x600 stick area at `corner` with a 200x200 base (radius 100) and an 80x80 handle.
    template <typename T>
    T* MakeStick(const std::string& name, Vector2 corner) {
        // Made on first use and then shared, so sticks of one test lie on the same canvas.
        if (!canvas_) canvas_ = MakeCanvas();
        auto* stick = MakeWidget<T>(canvas_, name, {corner, {600, 600}, {0, 0}, {0, 0}, {0, 0}});
        auto* base = MakeWidget<Image>(stick->gameObject(), "Background", {{0, 0}, {200, 200}});
        auto* knob = MakeWidget<Image>(base->gameObject(), "Handle", {{0, 0}, {80, 80}});
        // The type of base depends on T, hence the template keyword before GetComponent.
        stick->background = base->template GetComponent<RectTransform>();
        stick->handle = knob->template GetComponent<RectTransform>();
        return stick;
    }
    static void ExpectReads(const Joystick& s, Vector2 value) {
        EXPECT_NEAR(s.Horizontal(), value.x, 1e-3f);
        EXPECT_NEAR(s.Vertical(), value.y, 1e-3f);
    }
    GameObject* canvas_ = nullptr;
    AutoplayInput input;
};

TEST_F(AutoplayInputTest, HeldDynamicStickReadsEachValueAskedFor) {
    auto* stick = MakeStick<DynamicJoystick>("Move", {0, 0});
    Frame();
    // No Release comes between the values, so from the second on the stick is already held and has
    // to follow to a new value, including a change of axis or sign.
    for (Vector2 value :
         {Vector2{0.9f, 0.0f}, Vector2{0.0f, -0.9f}, Vector2{-0.6f, 0.6f}, Vector2{0.3f, 0.1f}}) {
        input.Hold(*stick, value);
        Frame();
        ExpectReads(*stick, value);
    }
    input.Release(*stick);
    Frame();
    EXPECT_FALSE(stick->isHeld());
    ExpectReads(*stick, {0, 0});
}

TEST_F(AutoplayInputTest, TapReleasesAtTheCentreAndAHeldAimReleasesWithItsValue) {
    auto* stick = MakeStick<ReleaseRecorder>("Attack", {1300, 0});
    Frame();
    input.Tap(*stick);
    Frame();
    input.Hold(*stick, {0.0f, 0.9f});
    Frame();
    Frame();
    input.Release(*stick);
    Frame();
    // One entry from the tap and one from the hold; a third would mean the hold had been let go
    // along the way.
    ASSERT_EQ(stick->atRelease.size(), 2u);
    EXPECT_EQ(stick->atRelease[0], (Vector2{0, 0}));
    EXPECT_NEAR(stick->atRelease[1].y, 0.9f, 1e-3f);
    EXPECT_NEAR(stick->atRelease[1].x, 0.0f, 1e-3f);
}

TEST_F(AutoplayInputTest, EachHeldStickKeepsItsOwnFinger) {
    auto* move = MakeStick<DynamicJoystick>("Move", {0, 0});
    auto* aim = MakeStick<ReleaseRecorder>("Attack", {1300, 0});
    Frame();
    input.Hold(*move, {0.5f, 0.0f});
    input.Hold(*aim, {-0.7f, 0.0f});
    Frame();
    ExpectReads(*move, {0.5f, 0.0f});
    ExpectReads(*aim, {-0.7f, 0.0f});
    // One stick is released and the other moved before the same Frame, so mixed-up fingers would
    // show as a wrong value or the wrong stick let go.
    input.Release(*aim);
    input.Hold(*move, {0.0f, 0.8f});
    Frame();
    ExpectReads(*move, {0.0f, 0.8f});
    EXPECT_FALSE(aim->isHeld());
    ASSERT_EQ(aim->atRelease.size(), 1u);
    EXPECT_NEAR(aim->atRelease[0].x, -0.7f, 1e-3f);
}

TEST_F(AutoplayInputTest, FingerOnAStickThatIsGoneDoesNotBlockTheOthers) {
    std::vector<DynamicJoystick*> sticks;
    // As many sticks as there are fingers, each with a hold asked for, so the fresh stick below
    // depends on the destroyed stick's finger becoming usable again.
    for (int i = 0; i < AutoplayInput::kFingers; ++i) {
        sticks.push_back(MakeStick<DynamicJoystick>("Stick" + std::to_string(i), {0, 0}));
        input.Hold(*sticks.back(), {0.2f, 0.0f});
    }
    Frame();
    rt.DestroyImmediate(sticks.front()->gameObject());
    auto* fresh = MakeStick<DynamicJoystick>("Fresh", {1300, 0});
    Frame();
    EXPECT_TRUE(input.Hold(*fresh, {0.0f, 0.4f}));
    Frame();
    ExpectReads(*fresh, {0.0f, 0.4f});
}

}  // namespace
