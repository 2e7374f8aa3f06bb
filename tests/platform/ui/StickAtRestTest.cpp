// Floating and dynamic sticks shown at rest (visibleAtRest): the base stays where the layout puts
// it while nobody holds the stick, jumps under the finger at a press and goes back at the release
// and when the stick is switched off mid-press. Without the flag the base hides at rest.

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/core/GameObject.h"
#include "platform/ui/DynamicJoystick.h"
#include "platform/ui/FloatingJoystick.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/StickScene.h"

using namespace velkor;
using namespace velkor::testing;

namespace {

template <typename T>
class StickAtRest : public UiFixture {
   protected:
    T* Make(bool visibleAtRest) {
        T* stick = sticks_.Make<T>("Stick", {0, 0});
        stick->visibleAtRest = visibleAtRest;
        // Laid out off-centre, so a base left under the finger is told from one put back.
        stick->background->anchoredPosition = {-120, 60};
        Frame();
        return stick;
    }
    static bool BaseShown(const Joystick* s) { return s->background->gameObject()->activeSelf(); }
    static Vector2 BasePlace(const Joystick* s) { return s->background->anchoredPosition; }
    StickBuilder sticks_;
};

using Kinds = ::testing::Types<FloatingJoystick, DynamicJoystick>;
TYPED_TEST_SUITE(StickAtRest, Kinds);

TYPED_TEST(StickAtRest, TheBaseWaitsAtItsPlaceAndFollowsAPress) {
    auto* stick = this->Make(true);
    ASSERT_TRUE(this->BaseShown(stick));
    EXPECT_EQ(this->BasePlace(stick), (Vector2{-120, 60}));

    Finger f;
    f.Press(stick);  // the area's centre, away from the base's place
    this->Frame();
    EXPECT_TRUE(this->BaseShown(stick));
    EXPECT_NEAR(stick->background->GetScreenPivot().x, f.at.x, 1e-3f);
    EXPECT_NEAR(stick->background->GetScreenPivot().y, f.at.y, 1e-3f);

    f.DragTo(stick, {0.5f, 0});
    this->Frame();
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-4f);  // measured from where the finger landed

    f.Lift();
    this->Frame();
    EXPECT_TRUE(this->BaseShown(stick));
    EXPECT_EQ(this->BasePlace(stick), (Vector2{-120, 60}));
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.0f);
}

TYPED_TEST(StickAtRest, SwitchedOffWhileHeldTheBaseGoesBack) {
    auto* stick = this->Make(true);
    Finger f;
    f.Press(stick);
    this->Frame();
    ASSERT_NE(this->BasePlace(stick), (Vector2{-120, 60}));
    stick->set_enabled(false);
    EXPECT_TRUE(this->BaseShown(stick));
    EXPECT_EQ(this->BasePlace(stick), (Vector2{-120, 60}));
}

TYPED_TEST(StickAtRest, WithoutTheFlagTheBaseHidesAtRest) {
    auto* stick = this->Make(false);
    EXPECT_FALSE(this->BaseShown(stick));
    Finger f;
    f.Press(stick);
    this->Frame();
    EXPECT_TRUE(this->BaseShown(stick));
    f.Lift();
    this->Frame();
    EXPECT_FALSE(this->BaseShown(stick));
}

}  // namespace
