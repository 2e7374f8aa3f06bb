// The mouse table: position, the three buttons, press counting and where a press happened.

#include <gtest/gtest.h>

#include "platform/input/Mouse.h"

using namespace velkor;

namespace {

// Presses, moves and releases buttons in the static mouse table, then reads back what it keeps: a
// held state, a press count and a press position per button, and one pointer position shared by
// them. The fixture resets the table around each test.
class MouseState : public ::testing::Test {
   protected:
    void SetUp() override { Mouse::Reset(); }
    void TearDown() override { Mouse::Reset(); }
};

TEST_F(MouseState, ButtonsAreHeldAndCountedOnTheirOwn) {
    Mouse::Press(MouseButton::Right, {100, 200});
    // The pointer still moves to (150, 200), but the count stays 1 and the press position stays
    // (100, 200) until a release and a new press.
    Mouse::Press(MouseButton::Right, {150, 200});  // a second down of a held button
    EXPECT_TRUE(Mouse::IsHeld(MouseButton::Right));
    EXPECT_FALSE(Mouse::IsHeld(MouseButton::Left));
    EXPECT_EQ(Mouse::Presses(MouseButton::Right), 1u);
    EXPECT_EQ(Mouse::PressPosition(MouseButton::Right), (Vector2{100, 200}));
    EXPECT_EQ(Mouse::position(), (Vector2{150, 200}));
    Mouse::Release(MouseButton::Right, {300, 50});
    EXPECT_FALSE(Mouse::IsHeld(MouseButton::Right));
    EXPECT_EQ(Mouse::position(), (Vector2{300, 50}));
    Mouse::Press(MouseButton::Right, {10, 10});
    EXPECT_EQ(Mouse::Presses(MouseButton::Right), 2u);
    EXPECT_EQ(Mouse::PressPosition(MouseButton::Right), (Vector2{10, 10}));
    EXPECT_EQ(Mouse::Presses(MouseButton::Middle), 0u);
}

TEST_F(MouseState, ReleaseAllLetsGoWhereThePointerIs) {
    Mouse::Press(MouseButton::Left, {1, 2});
    Mouse::Press(MouseButton::Middle, {1, 2});
    // ReleaseAll takes no position, so the pointer must stay at this last move and not return to
    // the presses at (1, 2).
    Mouse::MoveTo({40, 50});
    Mouse::ReleaseAll();
    EXPECT_FALSE(Mouse::IsHeld(MouseButton::Left));
    EXPECT_FALSE(Mouse::IsHeld(MouseButton::Middle));
    EXPECT_EQ(Mouse::position(), (Vector2{40, 50}));
    EXPECT_EQ(Mouse::Presses(MouseButton::Left), 1u);
}

}  // namespace
