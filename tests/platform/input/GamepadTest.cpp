// The controller table: the sticks' dead zone, the triggers as buttons, press counting and letting
// go when the controller or the focus goes away.

#include <gtest/gtest.h>

#include "platform/input/Gamepad.h"

using namespace velkor;

namespace {

class GamepadState : public ::testing::Test {
   protected:
    void SetUp() override { Gamepad::Reset(); }
    void TearDown() override { Gamepad::Reset(); }
};

TEST_F(GamepadState, DeadZoneIgnoresSmallDeflectionsAndStretchesTheRest) {
    struct Case {
        Vector2 raw;
        float zone;
        Vector2 expected;
    };
    const Case cases[] = {
        {{0.1f, 0.1f}, 0.2f, {0, 0}},              // inside: rest
        {{0.2f, 0.0f}, 0.2f, {0, 0}},              // on the edge: rest
        {{0.6f, 0.0f}, 0.2f, {0.5f, 0}},           // half-way through the live travel
        {{0.0f, -1.0f}, 0.2f, {0, -1}},            // full deflection stays full
        {{0.8f, 0.8f}, 0.2f, {0.7071f, 0.7071f}},  // a corner is no longer than 1
        {{0.15f, 0.0f}, 0.0f, {0.15f, 0}},         // no dead zone: untouched
    };
    for (const Case& c : cases) {
        const Vector2 v = Gamepad::ApplyDeadZone(c.raw, c.zone);
        EXPECT_NEAR(v.x, c.expected.x, 1e-4f) << c.raw.x << "," << c.raw.y;
        EXPECT_NEAR(v.y, c.expected.y, 1e-4f) << c.raw.x << "," << c.raw.y;
    }
    // The sticks read through the table's own dead zone.
    Gamepad::SetAxis(GamepadAxis::LeftX, 0.15f);
    Gamepad::SetAxis(GamepadAxis::RightY, 0.6f);
    EXPECT_EQ(Gamepad::LeftStick(), (Vector2{0, 0}));
    EXPECT_NEAR(Gamepad::RightStick().y, 0.5f, 1e-4f);
    EXPECT_NEAR(Gamepad::Axis(GamepadAxis::LeftX), 0.15f, 1e-6f) << "the raw axis is kept";
    Gamepad::deadZone = 0.1f;
    EXPECT_GT(Gamepad::LeftStick().x, 0.0f);
}

TEST_F(GamepadState, RawAxesAreClampedAndScaled) {
    EXPECT_NEAR(Gamepad::FromRawAxis(32767), 1.0f, 1e-6f);
    EXPECT_NEAR(Gamepad::FromRawAxis(-32768), -1.0f, 1e-6f);
    EXPECT_NEAR(Gamepad::FromRawAxis(0), 0.0f, 1e-6f);
    Gamepad::SetAxis(GamepadAxis::LeftY, -3.0f);
    EXPECT_EQ(Gamepad::Axis(GamepadAxis::LeftY), -1.0f);
    Gamepad::SetAxis(GamepadAxis::LeftTrigger, -0.5f);
    EXPECT_EQ(Gamepad::Axis(GamepadAxis::LeftTrigger), 0.0f) << "a trigger never reads below rest";
}

TEST_F(GamepadState, TriggersAreButtonsWithHysteresis) {
    Gamepad::SetAxis(GamepadAxis::RightTrigger, 0.45f);
    EXPECT_FALSE(Gamepad::IsHeld(GamepadButton::RightTrigger));
    Gamepad::SetAxis(GamepadAxis::RightTrigger, 0.5f);
    EXPECT_TRUE(Gamepad::IsHeld(GamepadButton::RightTrigger));
    EXPECT_EQ(Gamepad::Presses(GamepadButton::RightTrigger), 1u);
    // Wobbling just under the press point does not let go and press again.
    Gamepad::SetAxis(GamepadAxis::RightTrigger, 0.42f);
    Gamepad::SetAxis(GamepadAxis::RightTrigger, 0.55f);
    EXPECT_TRUE(Gamepad::IsHeld(GamepadButton::RightTrigger));
    EXPECT_EQ(Gamepad::Presses(GamepadButton::RightTrigger), 1u);
    Gamepad::SetAxis(GamepadAxis::RightTrigger, 0.3f);
    EXPECT_FALSE(Gamepad::IsHeld(GamepadButton::RightTrigger));
    // The trigger buttons cannot be set apart from their axes.
    Gamepad::SetButton(GamepadButton::LeftTrigger, true);
    EXPECT_FALSE(Gamepad::IsHeld(GamepadButton::LeftTrigger));
}

TEST_F(GamepadState, PressesCountDownsAndUnpluggingLetsGo) {
    Gamepad::SetConnected(true);
    Gamepad::SetButton(GamepadButton::A, true);
    Gamepad::SetButton(GamepadButton::A, true);  // no up in between: the same press
    Gamepad::SetButton(GamepadButton::A, false);
    Gamepad::SetButton(GamepadButton::A, true);
    EXPECT_EQ(Gamepad::Presses(GamepadButton::A), 2u);
    Gamepad::SetAxis(GamepadAxis::LeftX, 1.0f);
    Gamepad::SetConnected(false);
    EXPECT_FALSE(Gamepad::IsConnected());
    EXPECT_FALSE(Gamepad::IsHeld(GamepadButton::A));
    EXPECT_EQ(Gamepad::LeftStick(), (Vector2{0, 0}));
    EXPECT_EQ(Gamepad::Presses(GamepadButton::A), 2u) << "letting go is not a press";
    Gamepad::Reset();
    EXPECT_EQ(Gamepad::Presses(GamepadButton::A), 0u);
}

}  // namespace
