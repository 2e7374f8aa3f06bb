/*
 * Builds UI vertices in memory and checks their positions, colours and batches without opening a
 * window. The radial test feeds boxes straight to UiGeometry; the others assemble a canvas with
 * Box and MakeImage, and Build then turns the live objects into triangles using the loaded font
 * and an optional sprite lookup. Positions are screen pixels with y pointing up. Area and
 * AllInside work as a pair: the first catches a wrong size or winding, the second a wrong place.
 * The fixture starts at 1920x1080, where one canvas unit is one pixel, and tests that change the
 * resolution must build again to see the effect.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/UiGeometry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTypes.h"

using namespace velkor;

namespace {

// Signed area of the triangles of a vertex range (positive: counter-clockwise on screen).
float Area(const std::vector<UiVertex>& v, size_t first, size_t count) {
    float a = 0.0f;
    // Reads three vertices per triangle. (0,0), (100,0), (0,100) adds 5000 and the same corners in
    // reverse order subtract 5000, so one flipped triangle spoils the total. An incomplete triple
    // at the end is ignored.
    for (size_t i = first; i + 2 < first + count; i += 3) {
        const Vector2 p = v[i].position, q = v[i + 1].position, r = v[i + 2].position;
        a += 0.5f * ((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y));
    }
    return a;
}

// Edges count as inside, with a little tolerance for rounding. An empty list passes too, so
// callers pair this with a vertex count or an area.
bool AllInside(const std::vector<UiVertex>& v, Rect r) {
    for (const UiVertex& x : v)
        if (x.position.x < r.x - 1e-3f || x.position.x > r.x + r.width + 1e-3f ||
            x.position.y < r.y - 1e-3f || x.position.y > r.y + r.height + 1e-3f)
            return false;
    return true;
}

TEST(UiRadialFill, SweepsTheRightShareOfTheBoxFromItsOrigin) {
    const Rect box{0, 0, 100, 100};  // centre (50, 50)
    // The sweep is cut off by the box, not by a circle. An eighth of a turn from the top covers
    // the triangle (50,50), (50,100), (100,100), which is 0.5 * 50 * 50 = 1250.
    const struct {
        float start;  // degrees, counter-clockwise from +x
        float fraction;
        bool clockwise;
        float area;   // of the 100 x 100 box
        Rect within;  // where every vertex must lie
    } cases[] = {
        {90, 0.25f, true, 2500, {50, 50, 50, 50}},   // from the top, clockwise: the top-right quarter
        {90, 0.25f, false, 2500, {0, 50, 50, 50}},   // counter-clockwise: the top-left quarter
        {-90, 0.5f, true, 5000, {0, 0, 50, 100}},    // from the bottom, clockwise: the left half
        {90, 0.125f, true, 1250, {50, 50, 50, 50}},  // up to the top-right corner
        {0, 1.0f, true, 10000, box},                 // full
        {180, 0.75f, false, 7500, box},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.fraction << " " << c.clockwise);
        UiGeometry g;
        g.AddRadial(box, c.start, c.fraction, c.clockwise, Color::white(), "", {0.1f, 0.1f});
        ASSERT_EQ(g.batches().size(), 1u);
        // The expected area is positive for both sweep directions, so a clockwise fill must still
        // emit counter-clockwise triangles.
        EXPECT_NEAR(Area(g.vertices(), 0, g.vertices().size()), c.area, 1.0f);
        EXPECT_TRUE(AllInside(g.vertices(), c.within));
    }
    UiGeometry empty;
    // A fraction of zero has to yield no vertices at all, not triangles of zero area.
    empty.AddRadial(box, 0, 0.0f, true, Color::white(), "", {});
    EXPECT_TRUE(empty.vertices().empty());
}

class UiGeometryBuild : public ::testing::Test {
   protected:
    void SetUp() override {
        RegisterUiTypes();
        Screen::SetResolution(1920, 1080);
        Debug::SetEcho(false);
        std::string error;
        // Skipping returns from SetUp, so canvas stays null, but the test body does not run then.
        // TearDown still does, and puts the screen and the echo back.
        if (!font.Load(FontAtlas::kDefaultFont, &error)) GTEST_SKIP() << error;
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
    }
    void TearDown() override {
        Screen::Reset();
        Debug::SetEcho(true);
    }
    GameObject* Box(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        // This rt hides the fixture's Runtime of the same name inside the function.
        auto* rt = go->AddComponent<RectTransform>();
        // With anchors and pivot at the bottom-left, pos is the box's lower-left corner measured
        // from the parent's: {50, 50} with size {100, 100} covers 50 to 150 on both axes.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return go;
    }
    Image* MakeImage(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, Color color) {
        auto* img = Box(parent, name, pos, size)->AddComponent<Image>();
        img->color = color;
        return img;
    }
    // Replaces the previous geometry instead of adding to it; tests that build repeatedly rely on
    // that for their vertex counts.
    void Build(const UiGeometry::SpriteLookup& sprites = {}) { geometry.Build(font, sprites); }

    Runtime rt;
    FontAtlas font;
    UiGeometry geometry;
    GameObject* canvas = nullptr;
};

TEST_F(UiGeometryBuild, DrawsImagesBackToFrontAndSkipsWhatIsHiddenOrDisabled) {
    MakeImage(canvas, "Back", {0, 0}, {100, 100}, Color::red());
    MakeImage(canvas, "Front", {50, 50}, {100, 100}, Color::blue());
    MakeImage(canvas, "Invisible", {0, 0}, {300, 300}, Color::clear());  // a stick's touch area
    Image* off = MakeImage(canvas, "Off", {0, 0}, {10, 10}, Color::green());
    off->set_enabled(false);
    GameObject* hidden = Box(canvas, "Hidden", {0, 0}, {10, 10});
    MakeImage(hidden, "Child", {0, 0}, {10, 10}, Color::green());
    hidden->SetActive(false);
    Build();

    // Two quads of six vertices remain: the clear image, the disabled one and the child of an
    // inactive parent add nothing. Back was created first and so fills 0 to 5, with Front after it
    // at 6 to 11.
    ASSERT_EQ(geometry.vertices().size(), 12u);
    EXPECT_EQ(geometry.vertices()[0].color, Color::red());
    EXPECT_EQ(geometry.vertices()[6].color, Color::blue());
    EXPECT_NEAR(Area(geometry.vertices(), 0, 6), 100 * 100, 0.5f);
    EXPECT_TRUE(AllInside({geometry.vertices().begin() + 6, geometry.vertices().end()}, {50, 50, 100, 100}));
    // Plain boxes and text share the font atlas: one batch.
    ASSERT_EQ(geometry.batches().size(), 1u);
    EXPECT_TRUE(geometry.batches()[0].sprite.empty());
}

TEST_F(UiGeometryBuild, FollowsTheCanvasScaleGroupsAlphaAndButtonLooks) {
    Screen::SetResolution(1280, 720);  // two thirds of the reference
    GameObject* panel = Box(canvas, "Panel", {0, 0}, {1920, 1080});
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* bar = MakeImage(panel, "Bar", {300, 150}, {600, 300}, {1, 1, 1, 0.8f});
    auto* button = bar->gameObject()->AddComponent<Button>();
    button->interactable = false;
    rt.StepHeadless();  // the button tints its graphic in its late update
    Build();

    ASSERT_EQ(geometry.vertices().size(), 6u);
    // The canvas scale is 1280 / 1920 = 2/3, which takes 300, 150 to 200, 100 and 600 x 300 to 400
    // x 200.
    EXPECT_TRUE(AllInside(geometry.vertices(), {200, 100, 400, 200}));
    EXPECT_NEAR(Area(geometry.vertices(), 0, 6), 400 * 200, 1.0f);
    const Color c = geometry.vertices()[0].color;
    const Color disabled = button->colors.disabledColor;
    EXPECT_NEAR(c.r, disabled.r, 1e-4f);
    // Three alphas multiply: the image's 0.8, the button's disabled tint and the group's 0.5. A
    // tint alpha of 0.5, say, would leave 0.2.
    EXPECT_NEAR(c.a, 0.8f * disabled.a * 0.5f, 1e-4f);
}

TEST_F(UiGeometryBuild, FilledBarsDrawTheirFilledPartOnly) {
    const struct {
        FillMethod method;
        // A plain integer, because its meaning depends on the method: the horizontal and vertical
        // origins are separate enums.
        int origin;
        Rect expected;
    } cases[] = {
        {FillMethod::Horizontal, static_cast<int>(OriginHorizontal::Left), {100, 100, 50, 40}},
        {FillMethod::Horizontal, static_cast<int>(OriginHorizontal::Right), {250, 100, 50, 40}},
        {FillMethod::Vertical, static_cast<int>(OriginVertical::Bottom), {100, 100, 200, 10}},
        {FillMethod::Vertical, static_cast<int>(OriginVertical::Top), {100, 130, 200, 10}},
    };
    Image* img = MakeImage(canvas, "Health", {100, 100}, {200, 40}, Color::red());
    img->type = ImageType::Filled;
    // A quarter of the 200 x 40 bar is 50 wide or 10 high. Filling from the right therefore starts
    // at x = 300 - 50 = 250, and from the top at y = 140 - 10 = 130.
    img->set_fillAmount(0.25f);
    for (const auto& c : cases) {
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        Build();
        ASSERT_EQ(geometry.vertices().size(), 6u);
        EXPECT_TRUE(AllInside(geometry.vertices(), c.expected))
            << static_cast<int>(c.method) << "/" << c.origin;
        EXPECT_NEAR(Area(geometry.vertices(), 0, 6), c.expected.width * c.expected.height, 0.5f);
    }
    img->set_fillAmount(0.0f);
    Build();
    EXPECT_TRUE(geometry.vertices().empty());
}

TEST_F(UiGeometryBuild, SpritesGetTheirOwnBatchAndMissingOnesDrawPlain) {
    Image* icon = MakeImage(canvas, "Icon", {0, 0}, {200, 100}, Color::white());
    icon->sprite = "coin";
    icon->preserveAspect = true;
    Image* broken = MakeImage(canvas, "Broken", {300, 0}, {50, 50}, Color::white());
    broken->sprite = "missing";
    // The lookup answers with a sprite's size, or with nothing when the name is unknown; the image
    // is then drawn as a plain box in the batch without a sprite.
    Build([](const std::string& name) -> std::optional<Vector2> {
        if (name == "coin") return Vector2{64, 64};
        return std::nullopt;
    });
    ASSERT_EQ(geometry.batches().size(), 2u);
    EXPECT_EQ(geometry.batches()[0].sprite, "coin");
    EXPECT_TRUE(geometry.batches()[1].sprite.empty());
    // Square sprite in a 200 x 100 box keeps its shape, centred.
    EXPECT_TRUE(AllInside({geometry.vertices().begin(), geometry.vertices().begin() + 6}, {50, 0, 100, 100}));
    // The 64 x 64 sprite grows by the smaller of 200 / 64 and 100 / 64, giving 100 x 100 and
    // leaving (200 - 100) / 2 = 50 free on either side.
    EXPECT_NEAR(Area(geometry.vertices(), 0, 6), 100 * 100, 0.5f);
    // The whole sprite is mapped: top-left texel (0, 0) at the top-left corner.
    bool sawTopLeft = false;
    for (size_t i = 0; i < 6; ++i) {
        const UiVertex& v = geometry.vertices()[i];
        // Positions run upwards but texture coordinates run downwards, so the top-left corner is
        // at y = 100 and v = 0.
        if (std::fabs(v.position.x - 50) < 1e-3f && std::fabs(v.position.y - 100) < 1e-3f) {
            sawTopLeft = true;
            EXPECT_EQ(v.uv, (Vector2{0, 0}));
        }
    }
    // Without this the test would also pass if no vertex lay on that corner and the comparison
    // inside the loop never ran.
    EXPECT_TRUE(sawTopLeft);
}

TEST_F(UiGeometryBuild, TextIsSizedByTheCanvasAndTintedByItsColour) {
    auto* text = Box(canvas, "Kills", {0, 0}, {800, 200})->AddComponent<Text>();
    text->set_text("KILLS 12");
    text->fontSize = 60;
    text->color = {1.0f, 0.8f, 0.1f, 1.0f};
    Build();
    const size_t fullSize = geometry.vertices().size();
    EXPECT_EQ(fullSize, 7u * 6u);  // seven glyphs with ink, the space has none
    float height1080 = 0.0f;
    for (const UiVertex& v : geometry.vertices()) {
        EXPECT_EQ(v.color, text->color);
        height1080 = std::max(height1080, v.position.y);
    }
    Screen::SetResolution(960, 540);
    Build();
    float height540 = 0.0f, lowest540 = 1e9f;
    for (const UiVertex& v : geometry.vertices()) {
        height540 = std::max(height540, v.position.y);
        lowest540 = std::min(lowest540, v.position.y);
    }
    // Top-left aligned in a box at the bottom-left: the block hangs from the box's top, 200 units up.
    EXPECT_NEAR(height1080, 200, 20);
    // Half the resolution halves the box's top from 200 to 100. Size 60 becomes 30 pixels, still
    // above the minimum height, so plain scaling applies.
    EXPECT_NEAR(height540, 100, 10);
    // Keeps the text in the upper half of the 100 pixel box, which a block aligned to the bottom
    // would fail.
    EXPECT_GT(lowest540, 50);
}

// Glyphs are never drawn below Text::kMinPixelHeight screen pixels, however small the canvas: a
// small label and a label just at the minimum come out the same height, a larger one stays larger.
// An element's own scale (a pop-up growing in) still shrinks the text below it.
TEST_F(UiGeometryBuild, TextNeverDrawsBelowTheMinimumHeightButPopUpsStillShrinkIt) {
    Screen::SetResolution(960, 540);  // half the reference: 24 units would be 12 pixels
    GameObject* box = Box(canvas, "Count", {0, 0}, {800, 200});
    auto* text = box->AddComponent<Text>();
    text->set_text("HH");
    // Sets the size, rebuilds and measures from the lowest to the highest vertex.
    auto inkHeight = [&](int fontSize) {
        text->fontSize = fontSize;
        Build();
        float top = -1e9f, bottom = 1e9f;
        for (const UiVertex& v : geometry.vertices()) {
            top = std::max(top, v.position.y);
            bottom = std::min(bottom, v.position.y);
        }
        // With no vertices the starting values would give -2e9, so an empty result is reported as
        // 0.
        return geometry.vertices().empty() ? 0.0f : top - bottom;
    };
    // At half scale, twice the minimum in canvas units comes out at exactly the minimum in pixels,
    // which makes it the yardstick for the rest.
    const float atMinimum = inkHeight(static_cast<int>(2 * Text::kMinPixelHeight));
    // Stops here if nothing was drawn, since the comparisons below would otherwise hold as 0
    // against 0.
    ASSERT_GT(atMinimum, 0.0f);
    EXPECT_NEAR(inkHeight(24), atMinimum, 0.01f);
    // Unclamped, 8 units would be 4 pixels, a third of what 24 units give; equal heights show that
    // both were raised to the minimum.
    EXPECT_NEAR(inkHeight(8), atMinimum, 0.01f);
    EXPECT_GT(inkHeight(60), atMinimum * 1.8f);
    box->transform()->set_localScale({0.5f, 0.5f, 1.0f});
    // The element's own scale acts after the minimum: 24 units are first raised to it and then
    // halved. Clamping last would return the full height.
    EXPECT_NEAR(inkHeight(24), atMinimum * 0.5f, 0.5f);
    // A text of no size draws nothing.
    box->transform()->set_localScale({1, 1, 1});
    // Size 0 must be sorted out before the minimum applies, or it would be raised to a readable
    // height.
    EXPECT_EQ(inkHeight(0), 0.0f);
}

}  // namespace
