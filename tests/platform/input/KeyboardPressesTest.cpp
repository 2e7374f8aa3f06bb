// Press counts of the keyboard table: what a poller uses where no frame edges are kept.

#include <gtest/gtest.h>

#include "platform/input/Keyboard.h"

using namespace velkor;

namespace {

// Plays presses into the static keyboard table and reads back counts and held state under other
// spellings of the same key. Case and underscores make no difference to which key is meant, and
// only Reset takes a count back to 0. There is no fixture, so each test resets the table itself.
TEST(KeyboardPresses, CountEveryDownButNotRepeatsAndSurviveFrames) {
    Keyboard::Reset();
    Keyboard::Press("J");
    Keyboard::Release("j");
    Keyboard::Press("j");
    Keyboard::Press("j");  // auto-repeat
    EXPECT_EQ(Keyboard::Presses("j"), 2u);
    Keyboard::BeginFrame();
    EXPECT_EQ(Keyboard::Presses("J"), 2u) << "counts do not go with the frame's edges";
    Keyboard::ReleaseAll();
    EXPECT_EQ(Keyboard::Presses("j"), 2u);
    EXPECT_EQ(Keyboard::Presses("k"), 0u);
    Keyboard::Reset();
    EXPECT_EQ(Keyboard::Presses("j"), 0u);
}

TEST(KeyboardPresses, OneWordNamesReachKeysWithSpaces) {
    Keyboard::Reset();
    Keyboard::Press("Left_Shift");
    EXPECT_TRUE(Keyboard::IsHeld("left shift"));
    Keyboard::Release("LEFT SHIFT");
    EXPECT_FALSE(Keyboard::IsHeld("left_shift"));
    Keyboard::Reset();
}

}  // namespace
