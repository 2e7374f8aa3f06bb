// The desktop window's size, place and mode kept in the save store from one run to the next.

#include <gtest/gtest.h>

#include "game/ui/WindowPrefs.h"
#include "platform/store/PlayerPrefs.h"
#include "tests/support/ProcessStateScope.h"

namespace VelkorProject {
namespace {

using velkor::PlayerPrefs;
using velkor::WindowPlacement;

class WindowPrefsTest : public ::testing::Test {
   protected:
    velkor::testing::ProcessStateScope state;
};

TEST_F(WindowPrefsTest, NothingIsRememberedOnAFreshStore) {
    EXPECT_FALSE(WindowPrefs::Load());
}

TEST_F(WindowPrefsTest, WhatIsSavedComesBack) {
    WindowPlacement windowed;
    windowed.width = 1600;
    windowed.height = 900;
    windowed.x = -1200;  // on a screen left of the main one
    windowed.y = 40;
    WindowPlacement fullscreen = windowed;
    fullscreen.fullscreen = true;
    for (const WindowPlacement& p : {fullscreen, windowed}) {
        ASSERT_TRUE(WindowPrefs::Save(p));
        EXPECT_EQ(WindowPrefs::Load(), p);
    }
    // Under plain keys a player or a support person can read.
    EXPECT_EQ(PlayerPrefs::GetInt("Window.Width"), 1600);
    EXPECT_EQ(PlayerPrefs::GetInt("Window.Height"), 900);
    EXPECT_EQ(PlayerPrefs::GetInt("Window.X"), -1200);
    EXPECT_EQ(PlayerPrefs::GetInt("Window.Y"), 40);
    EXPECT_EQ(PlayerPrefs::GetInt("Window.Fullscreen"), 0);
}

TEST_F(WindowPrefsTest, ACentredWindowHasNoPositionToRemember) {
    WindowPlacement centred;
    centred.width = 1024;
    centred.height = 600;
    ASSERT_TRUE(WindowPrefs::Save(centred));
    const auto loaded = WindowPrefs::Load();
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(loaded->x);
    EXPECT_FALSE(loaded->y);
    EXPECT_FALSE(PlayerPrefs::HasKey("Window.X"));
}

TEST_F(WindowPrefsTest, BrokenSizesCountAsNothingSaved) {
    for (auto [w, h] : {std::pair{0, 720}, std::pair{1280, -5}}) {
        PlayerPrefs::SetInt("Window.Width", w);
        PlayerPrefs::SetInt("Window.Height", h);
        EXPECT_FALSE(WindowPrefs::Load()) << w << "x" << h;
    }
    // A value of another type reads as absent, as every saved key does.
    PlayerPrefs::SetString("Window.Width", "1280");
    PlayerPrefs::SetInt("Window.Height", 720);
    EXPECT_FALSE(WindowPrefs::Load());
}

}  // namespace
}  // namespace VelkorProject
