// Several pointers on several sticks at once: lifting one never freezes or resets another, whatever
// the order, whichever kinds of pointer (mouse 0, fingers from 1, virtual pointers of the desktop
// controls from 1000) and wherever the lifted one ends up.

#include <string>

#include "UiFixture.h"
#include "platform/ui/DynamicJoystick.h"
#include "platform/ui/FloatingJoystick.h"
#include "platform/ui/Joystick.h"

using namespace velkor;
using namespace velkor::testing;

namespace {

class MultiTouch : public UiFixture {
   protected:
    // A 600x600 area with its lower-left corner at `corner`, a 200x200 base and an 80x80 handle.
    template <typename T>
    T* MakeStick(const std::string& name, Vector2 corner) {
        if (!canvas_) canvas_ = MakeCanvas();
        auto* stick = MakeWidget<T>(canvas_, name, {corner, {600, 600}, {0, 0}, {0, 0}, {0, 0}});
        auto* base = MakeWidget<Image>(stick->gameObject(), "Background", {{0, 0}, {200, 200}});
        auto* knob = MakeWidget<Image>(base->gameObject(), "Handle", {{0, 0}, {80, 80}});
        stick->background = base->template GetComponent<RectTransform>();
        stick->handle = knob->template GetComponent<RectTransform>();
        return stick;
    }
    static void ExpectValues(const Joystick* s, Vector2 v, const std::string& what) {
        EXPECT_NEAR(s->Horizontal(), v.x, 1e-4f) << what;
        EXPECT_NEAR(s->Vertical(), v.y, 1e-4f) << what;
    }
    GameObject* canvas_ = nullptr;
};

TEST_F(MultiTouch, LiftingOnePointerLeavesTheOtherStickDriven) {
    struct Case {
        int first, second;  // pointer ids on the left and right stick
        bool liftFirst;     // which one lets go
        Vector2 liftAt;     // where the lifted pointer is when it lets go (screen pixels)
    };
    const Case cases[] = {
        {1, 2, true, {350, 300}},    // two fingers, the first lifts on its stick
        {1, 2, false, {1600, 350}},  // the second lifts
        {1, 2, true, {960, 900}},    // the first slid off over nothing before lifting
        {0, 1, true, {350, 300}},    // the mouse and a finger
        {0, 1, false, {1600, 350}},    {1, 1001, true, {350, 300}},  // a finger and a virtual pointer
        {1, 1001, false, {1600, 350}},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.first) + "/" + std::to_string(c.second) +
                                 (c.liftFirst ? " lift first" : " lift second");
        canvas_ = nullptr;
        auto* left = MakeStick<DynamicJoystick>("Move", {0, 0});
        auto* right = MakeStick<FloatingJoystick>("Attack", {1300, 0});
        Frame();
        Events().PointerDown(c.first, {300, 300});
        Events().PointerDown(c.second, {1600, 250});
        Events().PointerMove(c.first, {350, 300});
        Events().PointerMove(c.second, {1600, 350});
        Frame();
        ExpectValues(left, {0.5f, 0}, what);
        ExpectValues(right, {0, 1}, what);

        Joystick* lifted = c.liftFirst ? static_cast<Joystick*>(left) : right;
        Joystick* kept = c.liftFirst ? static_cast<Joystick*>(right) : left;
        const int liftedId = c.liftFirst ? c.first : c.second;
        const int keptId = c.liftFirst ? c.second : c.first;
        const Vector2 keptValue = c.liftFirst ? Vector2{0, 1} : Vector2{0.5f, 0};
        Events().PointerMove(liftedId, c.liftAt);
        Events().PointerUp(liftedId, c.liftAt);
        Frame();
        EXPECT_FALSE(lifted->isHeld()) << what;
        ExpectValues(lifted, {0, 0}, what);
        // The stick still held keeps its value through quiet frames and follows its pointer on.
        EXPECT_EQ(kept->pointerId(), keptId) << what;
        Frame();
        Frame();
        ExpectValues(kept, keptValue, what);
        const Vector2 keptCentre = c.liftFirst ? Vector2{1600, 250} : Vector2{300, 300};
        Events().PointerMove(keptId, keptCentre + Vector2{-50, 0});
        Frame();
        ExpectValues(kept, {-0.5f, 0}, what);
        Events().PointerUp(keptId, keptCentre);
        Frame();
        EXPECT_FALSE(kept->isHeld()) << what;
        left->gameObject()->transform()->parent()->gameObject()->SetActive(false);
    }
}

TEST_F(MultiTouch, APointerLiftedOnAnotherStickDoesNotReleaseIt) {
    auto* left = MakeStick<FloatingJoystick>("Move", {0, 0});
    auto* right = MakeStick<FloatingJoystick>("Attack", {1300, 0});
    Frame();
    Events().PointerDown(1, {300, 300});
    Events().PointerDown(2, {1600, 300});
    Events().PointerMove(2, {1650, 300});
    Frame();
    // Finger 1 slides over the other stick and lifts there.
    Events().PointerMove(1, {1550, 300});
    Events().PointerUp(1, {1550, 300});
    Frame();
    EXPECT_FALSE(left->isHeld());
    EXPECT_EQ(right->pointerId(), 2);
    ExpectValues(right, {0.5f, 0}, "the other finger's stick");
    // A new finger landing on the held stick does not take it over either.
    Events().PointerDown(3, {1600, 300});
    Events().PointerUp(3, {1600, 300});
    Frame();
    EXPECT_EQ(right->pointerId(), 2);
    ExpectValues(right, {0.5f, 0}, "after a stray tap");
}

}  // namespace
