#include "UiFixture.h"

using namespace velkor;
using namespace velkor::testing;

namespace {

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

class Layout : public UiFixture {};

TEST_F(Layout, MatchModeFollowsTheHeightByDefaultAndTheWidthWhenMatchIsZero) {
    struct Case {
        int w, h;
        float match;
        float scale;
    };
    const Case cases[] = {
        {1920, 1080, 1.0f, 1.0f},
        {1280, 720, 1.0f, 2.0f / 3.0f},
        {2560, 1440, 1.0f, 4.0f / 3.0f},
        {2400, 1080, 1.0f, 1.0f},
        {2400, 1080, 0.0f, 1.25f},
        {1440, 1080, 0.0f, 0.75f},
        {2400, 1080, 0.5f, std::sqrt(1.25f)},
    };
    GameObject* canvasObject = MakeCanvas();
    Canvas* canvas = canvasObject->GetComponent<Canvas>();
    canvas->screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    for (const Case& c : cases) {
        Screen::SetResolution(c.w, c.h);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f) << c.w << "x" << c.h << " match " << c.match;
        // The root canvas covers the screen whatever the scale.
        ExpectRect(canvasObject->GetComponent<RectTransform>()->GetScreenRect(), 0, 0,
                   static_cast<float>(c.w), static_cast<float>(c.h));
    }
}

// Expand fits the whole 1920x1080 layout on any window: a narrow window keeps the width and gets
// room above and below, a wide one keeps the height; Shrink fills the window and crops instead.
TEST_F(Layout, ExpandFitsTheWholeReferenceOnEveryWindowShape) {
    struct Case {
        int w, h;
        ScreenMatchMode mode;
        float scale;
    };
    const Case cases[] = {
        {1920, 1080, ScreenMatchMode::Expand, 1.0f},
        {1280, 720, ScreenMatchMode::Expand, 2.0f / 3.0f},
        {1024, 768, ScreenMatchMode::Expand, 0.5333333f},
        {2560, 1080, ScreenMatchMode::Expand, 1.0f},
        {800, 1280, ScreenMatchMode::Expand, 800.0f / 1920.0f},
        {1024, 768, ScreenMatchMode::Shrink, 768.0f / 1080.0f},
        {2560, 1080, ScreenMatchMode::Shrink, 2560.0f / 1920.0f},
    };
    GameObject* canvasObject = MakeCanvas();
    Canvas* canvas = canvasObject->GetComponent<Canvas>();
    // Set on purpose to the width: Expand and Shrink do not read it.
    canvas->matchWidthOrHeight = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Screen::SetResolution(c.w, c.h);
        canvas->screenMatchMode = c.mode;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
        const Rect r = canvas->canvasRect();
        if (c.mode == ScreenMatchMode::Expand) {
            EXPECT_GE(r.width, 1920.0f - 1e-2f);
            EXPECT_GE(r.height, 1080.0f - 1e-2f);
        } else {
            EXPECT_LE(r.width, 1920.0f + 1e-2f);
            EXPECT_LE(r.height, 1080.0f + 1e-2f);
        }
    }
}

// An element anchored to a corner or an edge keeps its distance (in canvas units) to that corner on
// every screen; in pixels the distance scales with the canvas.
// The player's interface scale multiplies every root canvas's factor, in every match mode, and only
// within 0.75..1.5; a corner-pinned element keeps its margin in canvas units, so it grows with the
// scale and stays in its corner.
TEST_F(Layout, TheInterfaceScaleMultipliesEveryCanvasWithinItsRange) {
    state.AtExit([] { Canvas::SetUserScale(1.0f); });
    struct Case {
        int w, h;
        ScreenMatchMode mode;
        float user;
        float scale;
    };
    const Case cases[] = {
        {1920, 1080, ScreenMatchMode::Expand, 1.5f, 1.5f},
        {1280, 720, ScreenMatchMode::Expand, 1.5f, 1.0f},
        {1280, 720, ScreenMatchMode::Expand, 0.75f, 0.5f},
        {1024, 768, ScreenMatchMode::Shrink, 1.25f, 1.25f * 768.0f / 1080.0f},
        {1920, 1080, ScreenMatchMode::MatchWidthOrHeight, 3.0f, 1.5f},
        {1920, 1080, ScreenMatchMode::MatchWidthOrHeight, 0.1f, 0.75f},
    };
    GameObject* canvasObject = MakeCanvas();
    Canvas* canvas = canvasObject->GetComponent<Canvas>();
    GameObject* nested = MakeBox(canvasObject, "Nested");
    Canvas* inner = nested->AddComponent<Canvas>();
    GameObject* pause = MakeBox(canvasObject, "Pause", {{-20, -20}, {100, 100}, {1, 1}, {1, 1}, {1, 1}});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at " + std::to_string(c.user));
        Screen::SetResolution(c.w, c.h);
        canvas->screenMatchMode = c.mode;
        Canvas::SetUserScale(c.user);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
        EXPECT_NEAR(inner->scaleFactor(), c.scale, 1e-5f);
        const float w = static_cast<float>(c.w), h = static_cast<float>(c.h);
        ExpectRect(pause->GetComponent<RectTransform>()->GetScreenRect(), w - 120 * c.scale,
                   h - 120 * c.scale, 100 * c.scale, 100 * c.scale);
    }
}

TEST_F(Layout, AnchoredElementsKeepTheirPlaceAcrossScreenSizes) {
    GameObject* canvas = MakeCanvas();
    // Pause button: 20 units from the right edge, 30 from the top.
    auto* topRight = MakeBox(canvas, "TopRight", {{-20, -30}, {100, 50}, {1, 1}, {1, 1}, {1, 1}})
                         ->GetComponent<RectTransform>();
    // A stick area in the lower-left quarter.
    auto* lowerLeft = MakeBox(canvas, "LowerLeft", {{40, 40}, {300, 300}, {0, 0}, {0, 0}, {0, 0}})
                          ->GetComponent<RectTransform>();
    // A bar stretched along the bottom with 10 units of margin left and right.
    auto* bottomBar =
        MakeBox(canvas, "Bar", {{0, 0}, {-20, 60}, {0, 0}, {1, 0}, {0.5f, 0}})->GetComponent<RectTransform>();

    for (auto [w, h] :
         {std::pair{1920, 1080}, std::pair{1280, 720}, std::pair{2560, 1440}, std::pair{2400, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Screen::SetResolution(w, h);
        const float s = static_cast<float>(h) / 1080.0f;  // matched by height
        const float W = static_cast<float>(w), H = static_cast<float>(h);
        const Rect tr = topRight->GetScreenRect();
        EXPECT_NEAR(W - tr.max().x, 20 * s, 1e-3f);
        EXPECT_NEAR(H - tr.max().y, 30 * s, 1e-3f);
        EXPECT_NEAR(tr.width, 100 * s, 1e-3f);
        ExpectRect(topRight->GetCanvasRect(), W / s - 120, H / s - 80, 100, 50);
        ExpectRect(lowerLeft->GetScreenRect(), 40 * s, 40 * s, 300 * s, 300 * s);
        ExpectRect(bottomBar->GetScreenRect(), 10 * s, 0, W - 20 * s, 60 * s);
    }
}

TEST_F(Layout, ChildrenArePlacedInTheirParentsBoxWithPivotAndScale) {
    GameObject* canvas = MakeCanvas();
    // A 400x200 panel centred on the screen.
    GameObject* panel = MakeBox(canvas, "Panel", {{0, 0}, {400, 200}});
    ExpectRect(panel->GetComponent<RectTransform>()->GetCanvasRect(), 760, 440, 400, 200);
    // Anchored to the panel's top-left, pivot at its own top-left, 10 units in.
    auto* icon =
        MakeBox(panel, "Icon", {{10, -10}, {50, 40}, {0, 1}, {0, 1}, {0, 1}})->GetComponent<RectTransform>();
    ExpectRect(icon->GetCanvasRect(), 770, 590, 50, 40);
    // A child stretched over the icon's right half.
    auto* half = MakeBox(icon->gameObject(), "Half", {{0, 0}, {0, 0}, {0.5f, 0}, {1, 1}})
                     ->GetComponent<RectTransform>();
    ExpectRect(half->GetCanvasRect(), 795, 590, 25, 40);
    EXPECT_FLOAT_EQ(half->rect().width, 25);
    // Scaling the panel by 2 about its centre scales everything inside it.
    panel->transform()->set_localScale({2, 2, 1});
    ExpectRect(panel->GetComponent<RectTransform>()->GetCanvasRect(), 560, 340, 800, 400);
    ExpectRect(icon->GetCanvasRect(), 580, 640, 100, 80);
    ExpectRect(half->GetCanvasRect(), 630, 640, 50, 80);
    // An object without a RectTransform in between passes its parent's box through.
    GameObject* plain = GameObject::Create("Plain");
    plain->transform()->SetParent(canvas->transform(), false);
    auto* inPlain =
        MakeBox(plain, "InPlain", {{0, 0}, {10, 10}, {1, 1}, {1, 1}, {1, 1}})->GetComponent<RectTransform>();
    ExpectRect(inPlain->GetCanvasRect(), 1910, 1070, 10, 10);
}

TEST_F(Layout, ScreenPointsConvertToLocalPointsAndPivotsCanBeMovedToThem) {
    Screen::SetResolution(1280, 720);
    GameObject* canvas = MakeCanvas();
    GameObject* area = MakeBox(canvas, "Area", {{100, 100}, {600, 400}, {0, 0}, {0, 0}, {0, 0}});
    auto* knob =
        MakeBox(area, "Knob", {{0, 0}, {50, 50}, {0.5f, 0.5f}, {0.5f, 0.5f}})->GetComponent<RectTransform>();
    const Vector2 target{300, 250};
    knob->SetScreenPivot(target);
    const Vector2 pivot = knob->GetScreenPivot();
    EXPECT_NEAR(pivot.x, target.x, 1e-3f);
    EXPECT_NEAR(pivot.y, target.y, 1e-3f);
    // Script positions in reference pixels land on the same spot of the smaller screen.
    EXPECT_EQ(Screen::FromReference({1920, 540}), (Vector2{1280, 360}));
    EXPECT_EQ(Screen::ToReference({320, 720}), (Vector2{480, 1080}));
    Vector2 local;
    ASSERT_TRUE(knob->ScreenPointToLocal(target + Vector2{20, -10}, local));
    // 20 pixels at 2/3 pixel per unit are 30 units.
    EXPECT_NEAR(local.x, 30, 1e-3f);
    EXPECT_NEAR(local.y, -15, 1e-3f);
}

TEST_F(Layout, NestedCanvasesFollowTheirParentAndSortOnlyWhenOverriding) {
    GameObject* root = MakeCanvas("Root", 5);
    GameObject* inner = MakeBox(root, "Inner", {{0, 0}, {200, 200}, {0, 0}, {0, 0}, {0, 0}});
    auto* innerCanvas = inner->AddComponent<Canvas>();
    innerCanvas->sortingOrder = 50;
    EXPECT_EQ(innerCanvas->rootCanvas(), root->GetComponent<Canvas>());
    EXPECT_EQ(innerCanvas->renderOrder(), 5);
    ExpectRect(inner->GetComponent<RectTransform>()->GetCanvasRect(), 0, 0, 200, 200);
    innerCanvas->overrideSorting = true;
    EXPECT_EQ(innerCanvas->renderOrder(), 50);
}

}  // namespace
