// A remembered window placement made to fit the displays there are now.

#include <gtest/gtest.h>

#include "platform/input/WindowPlacement.h"

using namespace velkor;

namespace {

// A nullopt coordinate stands for no stored position on that axis. The two are optional
// separately, so a case can also give just one of them.
WindowPlacement At(int w, int h, std::optional<int> x, std::optional<int> y, bool fullscreen = false) {
    WindowPlacement p;
    p.width = w;
    p.height = h;
    p.x = x;
    p.y = y;
    p.fullscreen = fullscreen;
    return p;
}

// An area is given as left, top, width and height, with y growing downwards, so a negative y lies
// above this screen.
const std::vector<DisplayArea> kOneScreen = {{0, 0, 1920, 1080}};
// A laptop screen with a larger one to its right.
const std::vector<DisplayArea> kTwoScreens = {{0, 0, 1366, 768}, {1366, 0, 2560, 1440}};

struct FitCase {
    const char* name;
    WindowPlacement remembered;
    std::vector<DisplayArea> displays;
    WindowPlacement expected;
};

class Fit : public ::testing::TestWithParam<FitCase> {};

TEST_P(Fit, KeepsWhatStillFits) {
    EXPECT_EQ(GetParam().remembered.FitTo(GetParam().displays), GetParam().expected);
}

// Size and position are settled separately. At 200 by 720 just the width is under the minimum,
// giving 480 by 720, and 4000 by 3000 comes down to 2560 by 1440 while its position 0, 0 stays on
// the smaller screen. A position is dropped as a pair: x at -900 leaves 380 of 1280 columns in
// view and both coordinates become nullopt, whereas x at 1280 leaves 640 columns and is kept. With
// no displays the position goes too, but the minimum size still applies.
INSTANTIATE_TEST_SUITE_P(
    Placements, Fit,
    ::testing::Values(
        FitCase{"as_left", At(1280, 720, 100, 80), kOneScreen, At(1280, 720, 100, 80)},
        FitCase{"fullscreen_kept", At(1280, 720, 100, 80, true), kOneScreen, At(1280, 720, 100, 80, true)},
        FitCase{"no_position_stays_centred", At(1600, 900, std::nullopt, std::nullopt), kOneScreen,
                At(1600, 900, std::nullopt, std::nullopt)},
        FitCase{"half_a_position_is_none", At(1280, 720, 100, std::nullopt), kOneScreen,
                At(1280, 720, std::nullopt, std::nullopt)},
        FitCase{"too_small_grows", At(100, 50, 10, 10), kOneScreen, At(480, 270, 10, 10)},
        FitCase{"larger_than_any_screen_shrinks", At(4000, 3000, 0, 0), kTwoScreens, At(2560, 1440, 0, 0)},
        FitCase{"on_the_second_screen", At(1280, 720, 2000, 300), kTwoScreens, At(1280, 720, 2000, 300)},
        FitCase{"that_screen_unplugged", At(1280, 720, 2000, 300), kOneScreen,
                At(1280, 720, std::nullopt, std::nullopt)},
        FitCase{"title_strip_above_the_top", At(1280, 720, 100, -60), kOneScreen,
                At(1280, 720, std::nullopt, std::nullopt)},
        FitCase{"mostly_off_the_left", At(1280, 720, -900, 100), kOneScreen,
                At(1280, 720, std::nullopt, std::nullopt)},
        FitCase{"half_off_the_right_still_reachable", At(1280, 720, 1280, 100), kOneScreen,
                At(1280, 720, 1280, 100)},
        FitCase{"no_displays_known", At(200, 720, 5, 5), {}, At(480, 720, std::nullopt, std::nullopt)}),
    [](const ::testing::TestParamInfo<FitCase>& p) { return p.param.name; });

}  // namespace
