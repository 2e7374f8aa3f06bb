// The player's layout of the on-screen controls: left-handed mirrors each control to the other side,
// a button's badge with it (the sticks still take a finger where they now are), the size scales them, and
// going back to the defaults puts everything exactly where the scene had it, however often the layout
// changed.

#include <gtest/gtest.h>

#include <vector>

#include "game/controls/DiveButton.h"
#include "game/controls/PlayControlsLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "tests/game/controls/SticksFixture.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace VelkorProject::controlstest {
namespace {

using velkor::GameObject;
using velkor::Rect;
using velkor::RectTransform;
using velkor::Vector2;

class PlayControlsLayoutTest : public playertest::GameFixture {
   protected:
    void SetUp() override {
        GameFixture::SetUp();
        ResetStickStatics();
        state.AtExit([] { ResetStickStatics(); });
        move = sticks.Make<MovementJoystick>("Move", {40, 40});
        normal = sticks.Make<AttackJoystick>("Attack", {1280, 40});
        // The dive button as the play screen has it: pinned to the bottom-right corner.
        GameObject* dive = GameObject::Create("Dive");
        dive->transform()->SetParent(move->transform()->parent(), false);
        auto* r = dive->AddComponent<RectTransform>();
        r->anchorMin = r->anchorMax = {1, 0};
        r->pivot = {0.5f, 0.5f};
        r->anchoredPosition = {-520, 430};
        r->sizeDelta = {150, 150};
        dive->AddComponent<velkor::Image>();
        dive->AddComponent<velkor::Button>();
        dive->AddComponent<DiveButton>();
        diveRect = r;
        // A badge in the button's lower-right corner, as the item buttons have their counts.
        GameObject* badge = GameObject::Create("Badge");
        badge->transform()->SetParent(dive->transform(), false);
        badgeRect = badge->AddComponent<RectTransform>();
        badgeRect->anchorMin = badgeRect->anchorMax = {1, 0};
        badgeRect->anchoredPosition = {-20, 14};
        badgeRect->sizeDelta = {54, 54};
        badge->AddComponent<velkor::Image>();
        layout = GameObject::Create("Layout")->AddComponent<PlayControlsLayout>();
        Frames(1);
        authored = Rects();
    }
    std::vector<Rect> Rects() const { return {Box(move), Box(normal), diveRect->GetScreenRect()}; }
    static Rect Box(const velkor::Component* c) { return c->GetComponent<RectTransform>()->GetScreenRect(); }
    static void ExpectRect(const Rect& got, const Rect& want) {
        EXPECT_NEAR(got.x, want.x, 0.01f);
        EXPECT_NEAR(got.y, want.y, 0.01f);
        EXPECT_NEAR(got.width, want.width, 0.01f);
        EXPECT_NEAR(got.height, want.height, 0.01f);
    }
    void Apply(PlayControlsLayout::Settings s) {
        PlayControlsLayout::Save(s);
        Frames(1);
    }

    StickBuilder sticks;
    MovementJoystick* move = nullptr;
    AttackJoystick* normal = nullptr;
    RectTransform* diveRect = nullptr;
    RectTransform* badgeRect = nullptr;
    PlayControlsLayout* layout = nullptr;
    std::vector<Rect> authored;
};

TEST_F(PlayControlsLayoutTest, LeftHandedMirrorsEveryControlAndTheSticksStillTakeAFinger) {
    Apply({100, true});
    const float w = static_cast<float>(velkor::Screen::width);
    const std::vector<Rect> now = Rects();
    for (size_t i = 0; i < now.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectRect(now[i], {w - authored[i].x - authored[i].width, authored[i].y, authored[i].width,
                            authored[i].height});
    }
    // The walk is under the right thumb now: a finger there moves the hero.
    EXPECT_GT(now[0].center().x, w / 2);
    EXPECT_LT(now[1].center().x, w / 2);
    Finger finger{1};
    finger.Press(move);
    finger.DragTo(move, {0.5f, 0});
    Frames(1);
    EXPECT_TRUE(move->isHeld());
    EXPECT_NEAR(move->Horizontal(), 0.5f, 1e-3f);
    finger.Lift();
    Frames(1);
}

TEST_F(PlayControlsLayoutTest, TheSizeScalesEachControlAboutItsPivotWithinTheRange) {
    struct Case {
        int saved;
        float scale;
    };
    for (const Case c : {Case{90, 0.9f}, Case{70, 0.7f}, Case{300, 1.0f}, Case{10, 0.7f}}) {
        SCOPED_TRACE(c.saved);
        Apply({c.saved, false});
        const std::vector<Rect> now = Rects();
        // The sticks are pinned by their lower-left corner, the dive button by its centre.
        for (size_t i = 0; i < 2; ++i) {
            ExpectRect(now[i], {authored[i].x, authored[i].y, authored[i].width * c.scale,
                                authored[i].height * c.scale});
        }
        EXPECT_NEAR(now[2].center().x, authored[2].center().x, 0.01f);
        EXPECT_NEAR(now[2].width, authored[2].width * c.scale, 0.01f);
    }
}

TEST_F(PlayControlsLayoutTest, BackToTheDefaultsRestoresTheSceneExactly) {
    for (const PlayControlsLayout::Settings s :
         {PlayControlsLayout::Settings{120, true}, {80, false}, {110, true}, {120, true}, {100, false}}) {
        Apply(s);
    }
    const std::vector<Rect> now = Rects();
    for (size_t i = 0; i < now.size(); ++i) ExpectRect(now[i], authored[i]);
    EXPECT_EQ(PlayControlsLayout::Load(), PlayControlsLayout::Settings{});
}

}  // namespace
}  // namespace VelkorProject::controlstest
