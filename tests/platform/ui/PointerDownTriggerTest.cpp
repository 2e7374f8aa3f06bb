/*
 * Checks when a PointerDownTrigger fires by counting its callbacks while simulated pointers press,
 * drag and lift on it, on a button beside it and on bare canvas. The count is never reset, so each
 * expectation builds on the earlier presses.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/PointerDownTrigger.h"
#include "tests/platform/ui/UiFixture.h"

namespace velkor::testing {
namespace {

using PointerDownTriggers = UiFixture;

TEST_F(PointerDownTriggers, FireOnThePressNotTheReleaseAndOnlyForPressesOnThem) {
    GameObject* canvas = MakeCanvas();
    auto* area = MakeWidget<PointerDownTrigger>(canvas, "Area", {{-300, 0}, {200, 200}});
    auto* beside = MakeWidget<Button>(canvas, "Beside", {{300, 0}, {200, 200}});
    int presses = 0;
    int clicks = 0;
    area->onPointerDown.AddListener([&] { ++presses; });
    beside->onClick.AddListener([&] { ++clicks; });
    // Events take screen pixels but boxes use canvas units, so the offsets below match the layout
    // exactly only at one pixel per unit.
    const Vector2 centre{static_cast<float>(Screen::width) / 2, static_cast<float>(Screen::height) / 2};

    Events().PointerDown(1, centre + Vector2{-300, 0});
    Frame();
    EXPECT_EQ(presses, 1) << "the press itself must fire";
    // Ends 50 right and 40 up of the area's centre, inside its half-size of 100, so the release
    // still lands on the area.
    Events().PointerMove(1, centre + Vector2{-250, 40});
    Events().PointerUp(1, centre + Vector2{-250, 40});
    Frame();
    EXPECT_EQ(presses, 1) << "moves and the release do not fire again";

    Click(centre + Vector2{300, 0});
    Click(centre);  // empty canvas between them
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(clicks, 1);

    // A press on a child without handlers of its own reaches the area.
    MakeWidget<Image>(area->gameObject(), "Icon", {{0, 0}, {50, 50}});
    Events().PointerDown(2, centre + Vector2{-300, 0});
    Frame();
    EXPECT_EQ(presses, 2);
    Events().PointerUp(2, centre + Vector2{-300, 0});
    Frame();
}

}  // namespace
}  // namespace velkor::testing
