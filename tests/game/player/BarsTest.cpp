/*
 * Steps small scenes frame by frame to check a slider that eases towards fillValue and shows a
 * warning object at a quarter or less, bars that follow a world anchor's screen point, and a sign
 * that turns to the camera. Each fixture builds its scene in SetUp; a test then changes a public
 * field, runs frames and compares the outcome with a value worked out beside it. The easing
 * figures hold only at the fixture's 30 frames a second.
 */
#include "game/common/HUD.h"
#include "game/player/LookAtCamera.h"
#include "game/player/SliderSmoothFill.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "tests/game/player/PlayerTestSupport.h"

using namespace velkor;
using namespace VelkorProject;
using namespace VelkorProject::playertest;

namespace {

class EasedBar : public GameFixture {
   protected:
    void SetUp() override {
        GameFixture::SetUp();
        GameObject* go = GameObject::Create("HealthFill");
        slider = go->AddComponent<Slider>();
        slider->maxValue = 100.0f;
        slider->set_value(100.0f);
        fill = go->AddComponent<SliderSmoothFill>();
        warning = GameObject::Create("LowHealth");
        warning->SetActive(false);
        fill->blink = warning;
    }
    Slider* slider = nullptr;
    SliderSmoothFill* fill = nullptr;
    GameObject* warning = nullptr;
};

TEST_F(EasedBar, FindsTheSliderOnItsObject) {
    EXPECT_EQ(fill->slider.get(), slider);
}

TEST_F(EasedBar, EasesTowardsTheTargetAndWarnsFromAQuarterDown) {
    fill->fillValue = 20.0f;
    // The bar closes 2/30 of the remaining gap in each frame, so the first one takes it from 100
    // to about 94.67.
    const float factor = 2.0f / 30.0f;
    float expected = 100.0f;
    int framesToWarning = 0;
    for (int frame = 1; frame <= 120; ++frame) {
        Frames(1);
        expected += (20.0f - expected) * factor;
        ASSERT_NEAR(slider->value(), expected, 1e-3f) << "frame " << frame;
        ASSERT_EQ(warning->activeSelf(), slider->value() <= 25.0f) << "frame " << frame;
        // Keeps the first warning frame only. The gap to 20 has to shrink from 80 to 5, and 80 *
        // (14/15)^n first falls below 5 at n = 41.
        if (warning->activeSelf() && framesToWarning == 0) framesToWarning = frame;
    }
    EXPECT_GT(framesToWarning, 30);  // eased, not jumped
    EXPECT_NEAR(slider->value(), 20.0f, 0.1f);

    fill->fillValue = 100.0f;  // healed: the warning goes once the bar is back above 25
    Seconds(2.0f);
    EXPECT_GT(slider->value(), 25.0f);
    EXPECT_FALSE(warning->activeSelf());
}

// The ease alone would only near its target; the bar must come to rest exactly on it, going down
// and going up, and stay there.
TEST_F(EasedBar, ComesToRestExactlyOnItsTarget) {
    // The last step, 63.5 to 64, is only half a unit. It too must fall short of the target after
    // one frame, so any final snap has to be finer than that.
    for (float target : {20.0f, 100.0f, 0.0f, 63.5f, 64.0f}) {
        SCOPED_TRACE(target);
        fill->fillValue = target;
        Frames(1);
        EXPECT_NE(slider->value(), target) << "eased, not jumped";
        Seconds(6.0f);
        EXPECT_EQ(slider->value(), target);
        Frames(3);
        EXPECT_EQ(slider->value(), target);
    }
}

TEST_F(EasedBar, WithoutABlinkObjectOnlyTheBarMoves) {
    fill->blink = nullptr;
    fill->fillValue = 0.0f;
    // Thirty frames bring the bar from 100 to about 12.6, below the warning level, so the null
    // blink is met just where the object would be switched on.
    Seconds(1.0f);
    EXPECT_LT(slider->value(), 100.0f);
    EXPECT_FALSE(warning->activeSelf());
}

class FloatingBars : public GameFixture {
   protected:
    void SetUp() override {
        GameFixture::SetUp();
        GameObject* cam = GameObject::Create("Main Camera");
        // The tagged camera has to exist before the HUD is added: the first test expects mainCam
        // to be set before any frame has run.
        cam->set_tag("MainCamera");
        camera = cam->AddComponent<Camera>();
        GameObject* bars = GameObject::Create("Bars");
        rect = bars->AddComponent<RectTransform>();
        hud = bars->AddComponent<HUD>();
        anchor = GameObject::Create("Head")->transform();
        anchor->set_position({0, 0, 10});
    }
    Camera* camera = nullptr;
    RectTransform* rect = nullptr;
    HUD* hud = nullptr;
    Transform* anchor = nullptr;
};

TEST_F(FloatingBars, FollowTheAnchorsScreenPointPlusTheOffset) {
    EXPECT_EQ(hud->mainCam.get(), camera);
    hud->HUD_Position = anchor;
    Frames(1);
    const Vector3 centre = camera->WorldToScreenPoint(anchor->position());
    EXPECT_NEAR(rect->GetScreenPivot().x, centre.x, 1e-3f);
    EXPECT_NEAR(rect->GetScreenPivot().y, centre.y + 5.0f, 1e-3f);

    anchor->set_position({2, 1, 10});
    // This replaces the whole default offset, including the y of 5 seen above, so the bar must now
    // be level with the anchor's point.
    hud->offset = {10, 0, 0};
    Frames(1);
    const Vector3 moved = camera->WorldToScreenPoint(anchor->position());
    EXPECT_GT(moved.x, centre.x);
    EXPECT_NEAR(rect->GetScreenPivot().x, moved.x + 10.0f, 1e-3f);
    EXPECT_NEAR(rect->GetScreenPivot().y, moved.y, 1e-3f);
}

TEST_F(FloatingBars, StayWhereTheyAreWithoutAnAnchor) {
    const Vector2 before = rect->GetScreenPivot();
    Frames(2);
    EXPECT_EQ(rect->GetScreenPivot(), before);
}

TEST_F(FloatingBars, BillboardsFaceTheCamera) {
    GameObject* go = GameObject::Create("Sign");
    go->transform()->set_position({3, 0, 10});
    go->AddComponent<LookAtCamera>();
    Frames(1);
    const Vector3 toCamera = (camera->transform()->position() - go->transform()->position()).normalized();
    EXPECT_LT(Vector3::Distance(go->transform()->forward(), toCamera), 1e-4f);
}

}  // namespace
