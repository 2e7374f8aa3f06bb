// The interface scale setting: saved in steps of 25 % between 75 % and 150 % and applied to every
// canvas; and the limit a crowded screen puts on it, which keeps the screen covering its parent.

#include <gtest/gtest.h>

#include "game/GameTypes.h"
#include "game/progression/SavedKeys.h"
#include "game/ui/UiScaleLimit.h"
#include "game/ui/UiScaleSetting.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "tests/support/ProcessStateScope.h"

using namespace velkor;
using namespace VelkorProject;

namespace {

// The user scale and the screen size are process-wide, so the scope puts them back. `state` is
// declared before the runtime and so is destroyed after it, when no canvas is left to react.
class UiScale : public ::testing::Test {
   protected:
    void SetUp() override {
        RegisterGameTypes();
        state.AtExit([] {
            Canvas::SetUserScale(1.0f);
            Screen::Reset();
        });
    }
    velkor::testing::ProcessStateScope state;
    Runtime rt;
};

// Saving returns the value it kept, which must also be what the store holds and what the canvases
// use, as a fraction of 100.
TEST_F(UiScale, TheSettingKeepsToItsStepsAndReachesTheCanvases) {
    struct Case {
        int asked, kept;
    };
    // Values go to the nearest step and then into the range. The middle between 100 and 125 is
    // 112.5, so 112 falls to 100 and 113 rises to 125; 140 is past 137.5 and becomes 150. Values
    // outside, negative ones included, end at 75 or 150.
    for (const Case c : {Case{75, 75},
                         {100, 100},
                         {150, 150},
                         {112, 100},
                         {113, 125},
                         {140, 150},
                         {20, 75},
                         {400, 150},
                         {-5, 75}}) {
        SCOPED_TRACE(c.asked);
        EXPECT_EQ(UiScaleSetting::Save(c.asked), c.kept);
        EXPECT_EQ(SavedKeys::UiScale.GetInt(), c.kept);
        EXPECT_FLOAT_EQ(Canvas::userScale(), static_cast<float>(c.kept) / 100.0f);
    }
    // A value written by hand is read back snapped; applying it reaches a canvas made later.
    SavedKeys::UiScale.SetInt(133);
    // 133 is 8 away from 125 and 17 away from 150.
    EXPECT_EQ(UiScaleSetting::Load(), 125);
    // Put back to 1 so that the factor checked below can come only from ApplySaved.
    Canvas::SetUserScale(1.0f);
    UiScaleSetting::ApplySaved();
    Screen::SetResolution(1280, 720);
    GameObject* go = GameObject::Create("Canvas");
    go->AddComponent<RectTransform>();
    // At this resolution the canvas's own factor is 2/3, and the saved 125 % makes it about 0.833.
    EXPECT_NEAR(go->AddComponent<Canvas>()->scaleFactor(), 2.0f / 3.0f * 1.25f, 1e-5f);
}

TEST_F(UiScale, ALimitedScreenTakesTheScaleUpToItsLimitAndStillCoversItsParent) {
    Screen::SetResolution(1280, 720);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* screen = GameObject::Create("Shop");
    screen->transform()->SetParent(canvas->transform(), false);
    auto* screenRect = screen->AddComponent<RectTransform>();
    // Anchored to the parent's corners with no size of its own, so the screen fills the canvas.
    screenRect->anchorMin = {0, 0};
    screenRect->anchorMax = {1, 1};
    screenRect->sizeDelta = {0, 0};
    // A button pinned 20 units from the top-right corner.
    GameObject* button = GameObject::Create("Close");
    button->transform()->SetParent(screen->transform(), false);
    auto* buttonRect = button->AddComponent<RectTransform>();
    buttonRect->anchorMin = buttonRect->anchorMax = buttonRect->pivot = {1, 1};
    buttonRect->anchoredPosition = {-20, -20};
    buttonRect->sizeDelta = {100, 100};
    auto* limit = screen->AddComponent<UiScaleLimit>();
    limit->maxScale = 1.25f;

    struct Case {
        float user;
        float effective;  // canvas pixels per unit of the screen's children
    };
    // The limit only ever lowers the scale: 1.5 is held to 1.25, while 1.25, 1.0 and 0.75 pass
    // through.
    for (const Case c : {Case{1.5f, 1.25f}, {1.25f, 1.25f}, {1.0f, 1.0f}, {0.75f, 0.75f}}) {
        SCOPED_TRACE(c.user);
        Canvas::SetUserScale(c.user);
        rt.StepHeadless();
        // Pixels for one unit inside the screen. At a user scale of 1.5 this is 2/3 of 1.25, about
        // 0.833, so the button is 83.3 pixels wide and its right edge lies at 1263.3. At 0.75 it
        // is 0.5, giving 50 pixels and an edge at 1270.
        const float unit = 2.0f / 3.0f * c.effective;
        const Rect s = screenRect->GetScreenRect();
        EXPECT_NEAR(s.x, 0, 0.01f);
        EXPECT_NEAR(s.y, 0, 0.01f);
        EXPECT_NEAR(s.width, 1280, 0.01f);
        EXPECT_NEAR(s.height, 720, 0.01f);
        const Rect b = buttonRect->GetScreenRect();
        EXPECT_NEAR(b.width, 100 * unit, 0.01f);
        EXPECT_NEAR(b.x + b.width, 1280 - 20 * unit, 0.01f);
        EXPECT_NEAR(b.y + b.height, 720 - 20 * unit, 0.01f);
    }

    // A panel inside that fits at 140 % takes 140 % though the screen holds to 125 %.
    GameObject* panel = GameObject::Create("Panel");
    panel->transform()->SetParent(screen->transform(), false);
    auto* panelRect = panel->AddComponent<RectTransform>();
    panelRect->anchorMin = {0, 0};
    panelRect->anchorMax = {1, 1};
    panelRect->sizeDelta = {0, 0};
    panel->AddComponent<UiScaleLimit>()->maxScale = 1.4f;
    // The button keeps its anchors and offset, so its margin is now measured from the panel's
    // corner in the panel's units.
    button->transform()->SetParent(panel->transform(), false);
    Canvas::SetUserScale(1.5f);
    rt.StepHeadless();
    const Rect p = panelRect->GetScreenRect();
    EXPECT_NEAR(p.width, 1280, 0.01f);
    EXPECT_NEAR(p.height, 720, 0.01f);
    const Rect b = buttonRect->GetScreenRect();
    // One unit is now 2/3 of 1.4, about 0.933, so the button is 93.3 pixels wide. If the limits
    // were multiplied or the outer one won, it would be a different width.
    EXPECT_NEAR(b.width, 100 * 2.0f / 3.0f * 1.4f, 0.01f);
    EXPECT_NEAR(b.x + b.width, 1280 - 20 * 2.0f / 3.0f * 1.4f, 0.01f);
}

}  // namespace
