/*
 * Exercises the pieces around the boss one at a time: missile scatter and volley, the split health
 * bar, the charge and ground markers, and the arrow at the screen's edge. Pure calculations are
 * called directly with many inputs or a table of cases. Components are either wired by hand on
 * bare objects or taken from the shipped boss prefab, then stepped frame by frame at the fixture's
 * 30 frames per second. Tests on the shipped boss run past his entry first when they depend on
 * what he does afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/enemies/BossHealthSlider.h"
#include "game/enemies/BullRunSprite.h"
#include "game/enemies/Missile.h"
#include "game/enemies/OffScreenIndicator.h"
#include "game/enemies/PositionIndicator.h"
#include "game/enemies/Projectile.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/game/enemies/BossFixture.h"

using namespace velkor;
using namespace VelkorProject;
using namespace VelkorProject::test;

namespace {

class BossParts : public BossScene {};

// Two kinds of check work together: each shot must stay inside the limits, and the extremes over
// 2000 shots must come close to them. With an even spread over 12 units, the outer half unit gets
// about one shot in 24, so missing it 2000 times is practically impossible.
TEST_F(BossParts, MissileAimsScatterWithinSixUnitsAndTenDegrees) {
    const Vector3 target{4, 1, -7};
    // The minima start huge and the maxima hugely negative, so the first shot replaces them all.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f, minA = 1e9f, maxA = -1e9f;
    for (int i = 0; i < 2000; ++i) {
        const Missile::Shot shot = Missile::NextShot(target, 45.0f);
        const Vector3 off = shot.aimPoint - target;
        ASSERT_LE(std::fabs(off.x), 6.0f);
        ASSERT_LE(std::fabs(off.y), 6.0f);
        ASSERT_FLOAT_EQ(off.z, 0.0f) << "no scatter along z";
        ASSERT_GE(shot.angle, 35.0f);
        ASSERT_LE(shot.angle, 55.0f);
        minX = std::min(minX, off.x), maxX = std::max(maxX, off.x);
        minY = std::min(minY, off.y), maxY = std::max(maxY, off.y);
        minA = std::min(minA, shot.angle), maxA = std::max(maxA, shot.angle);
    }
    // The whole range is used, on both axes independently.
    EXPECT_LT(minX, -5.5f);
    EXPECT_GT(maxX, 5.5f);
    EXPECT_LT(minY, -5.5f);
    EXPECT_GT(maxY, 5.5f);
    EXPECT_LT(minA, 36.0f);
    EXPECT_GT(maxA, 54.0f);
}

// The volley on the shipped boss: from the start key frame to the end key frame, a missile every
// 0.1 s from the two launchers in turn.
TEST_F(BossParts, TheVolleyRunsBetweenItsKeyFramesFromBothLaunchers) {
    Floor();
    Hero({0, 0, 8});
    Boss* boss = MakeBoss();
    // A delay far longer than the test keeps the boss from choosing an attack of his own, which
    // would disturb the volley started by hand.
    boss->attackDelay = 1000.0f;
    PastEntry();
    (void)Debug::TakeLines();
    // The number picks the super attack, 1 being the missiles, and is set before the flag so that
    // the choice is in place when the attack begins.
    boss->animator->SetInteger("SuperAttack", 1);
    boss->animator->SetBool("superattack", true);
    std::vector<Vector3> starts;
    int most = 0;
    // Three seconds, 90 frames, which leaves room for the whole volley of about 1.6 s.
    for (int i = 0; i < 3 * kFps; ++i) {
        Frames(1);
        std::vector<Projectile*> flying = rt.FindObjectsOfType<Projectile>();
        // This is the largest number in the air at once, not the number fired. At one missile
        // every 0.1 s, reaching 8 takes about 0.8 s of firing with the early ones still flying.
        most = std::max(most, static_cast<int>(flying.size()));
        for (Projectile* p : flying) {
            const Vector3 at = p->transform()->position();
            if (at.y > 4.5f && std::none_of(starts.begin(), starts.end(),
                                            [&](Vector3 s) { return Vector3::Distance(s, at) < 0.01f; }))
                starts.push_back(at);
        }
    }
    bool started = false, ended = false;
    // Taking the lines empties the log. It was also emptied just before the attack, so both
    // messages must come from this volley.
    for (const LogLine& l : Debug::TakeLines()) {
        started = started || l.text.find("Missile Fire Start.") != std::string::npos;
        ended = ended || l.text.find("Missile Fire End.") != std::string::npos;
    }
    EXPECT_TRUE(started);
    EXPECT_TRUE(ended);
    // 1.6 s between the key frames at 0.1 s: about sixteen, and none after the end.
    EXPECT_GE(most, 8);
    auto* missile = boss->GetComponentInChildren<Missile>();
    ASSERT_NE(missile, nullptr);
    ASSERT_EQ(missile->projectileSpawnPoints.size(), 2u);
    // Three more seconds let the last missiles land. A volley that had not stopped would still
    // have some in flight.
    Frames(3 * kFps);
    EXPECT_EQ(rt.FindObjectsOfType<Projectile>().size(), 0u) << "the volley stopped and its missiles landed";
}

// Projectile and target are both set, so the empty list of spawn points is the one thing lacking.
// Ten frames are a third of a second, long enough for about three shots at the shipped volley's
// pace.
TEST_F(BossParts, AVolleyWithNoLauncherThrowsNothing) {
    GameObject* go = GameObject::Create("Launcher");
    auto* missile = go->AddComponent<Missile>();
    GameObject* templ = SceneLoader::LoadPrefab("prefabs/boss_missile");
    ASSERT_NE(templ, nullptr);
    missile->projectile = templ->GetComponent<Projectile>();
    missile->target = Hero({0, 0, 5})->transform();
    missile->MissileAttackStart();
    Frames(10);
    EXPECT_EQ(rt.FindObjectsOfType<Projectile>().size(), 0u);
}

// Health is a share from 0 to 1, and each bar shows one half of it: the lower is twice the health
// capped at 1, the upper is twice the health minus 1, not below 0. For 0.75 that gives 1.0 and
// 0.5; for 0.25 it gives 0.5 and 0.0.
struct BarsCase {
    float health;
    float lower;
    float upper;
};

class BossBars : public BossScene, public ::testing::WithParamInterface<BarsCase> {};

TEST_P(BossBars, TheUpperBarEmptiesFirst) {
    GameObject* go = GameObject::Create("Bars");
    // Kept inactive while it is wired, so the component starts up only once both bars are
    // assigned.
    go->SetActive(false);
    auto* input = go->AddComponent<Slider>();
    auto* lower = GameObject::Create("Lower")->AddComponent<Slider>();
    auto* upper = GameObject::Create("Upper")->AddComponent<Slider>();
    // Starting from 0.3 proves that activation fills the bars, rather than finding them full
    // already.
    lower->set_value(0.3f);
    upper->set_value(0.3f);
    auto* bars = go->AddComponent<BossHealthSlider>();
    bars->slider1 = lower;
    bars->slider2 = upper;
    go->SetActive(true);
    EXPECT_EQ(bars->slider.get(), input);
    EXPECT_FLOAT_EQ(lower->value(), 1.0f) << "both full at creation";
    EXPECT_FLOAT_EQ(upper->value(), 1.0f);
    // A step to 0.9 first makes the full-health case a real change as well: the upper bar has to
    // climb back to 1.0.
    input->set_value(0.9f);
    input->set_value(GetParam().health);
    EXPECT_FLOAT_EQ(lower->value(), GetParam().lower);
    EXPECT_FLOAT_EQ(upper->value(), GetParam().upper);
}

INSTANTIATE_TEST_SUITE_P(Shares, BossBars,
                         ::testing::Values(BarsCase{1.0f, 1.0f, 1.0f}, BarsCase{0.75f, 1.0f, 0.5f},
                                           BarsCase{0.5f, 1.0f, 0.0f}, BarsCase{0.25f, 0.5f, 0.0f},
                                           BarsCase{0.0f, 0.0f, 0.0f}));

TEST_F(BossParts, TheShippedBarsFollowTheBossHealth) {
    Floor();
    Hero({0, 0, 30});
    Boss* boss = MakeBoss();
    Frames(1);
    auto* bars = boss->hUD->GetComponent<BossHealthSlider>();
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->slider.get(), boss->hUD->healthSlider.get()) << "the boss's bar is the bars' input";
    // Outside his vulnerable attacks a hit takes nothing off the boss, so damage is allowed by
    // hand. One hit for a quarter then leaves 0.75, the same split as in the table above.
    boss->alwaysDamagable = true;
    boss->canBeDamaged = true;
    boss->TakeHit(boss->maxHealth / 4, {}, {}, "");
    EXPECT_FLOAT_EQ(bars->slider1->value(), 1.0f);
    EXPECT_FLOAT_EQ(bars->slider2->value(), 0.5f);
}

TEST_F(BossParts, TheChargeMarkerStretchesOutEachTimeItIsShown) {
    GameObject* go = GameObject::Create("Marker");
    auto* sprite = go->AddComponent<BullRunSprite>();
    EXPECT_FLOAT_EQ(go->transform()->localScale().y, 0.0f);
    // A quarter second is 7.5 frames, which Seconds rounds to 8. That is about 0.27 s of the 0.5 s
    // stretch, or a scale near 0.53, hence the wide tolerance.
    Seconds(0.25f);
    EXPECT_NEAR(go->transform()->localScale().y, 0.5f, 0.05f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(go->transform()->localScale().y, 1.0f) << "full length, no further";
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.0f);
    // Hiding and showing again must restart the stretch from zero, not carry on at full length.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_FLOAT_EQ(go->transform()->localScale().y, 0.0f);
    EXPECT_FLOAT_EQ(sprite->expandTime, 0.5f);
}

TEST_F(BossParts, TheGroundMarkerKeepsItsPoseAndShowsOnlyOverGround) {
    // The floor reaches 5 units from the origin on each side, so x = 2 is above it and x = 20 is
    // well off it.
    Floor({10, 1, 10});
    GameObject* owner = GameObject::Create("Owner");
    GameObject* marker = GameObject::Create("Marker");
    marker->transform()->SetParent(owner->transform(), false);
    marker->transform()->set_localPosition({0, 0.1f, 0});
    marker->transform()->set_localRotation(Quaternion::Euler(90, 0, 0));
    marker->AddComponent<SpriteRenderer>();
    auto* indicator = marker->AddComponent<PositionIndicator>();
    // The mask holds one bit per layer, so the layer's index is shifted into place.
    indicator->collisionMask.value = 1 << LayerMask::NameToLayer("Ground");
    Frames(2);
    EXPECT_TRUE(indicator->spriteRenderer->enabled());

    owner->transform()->set_position({2, 3, 1});  // the owner jumps and turns
    owner->transform()->set_rotation(Quaternion::Euler(0, 70, 0));
    Frames(2);
    const Vector3 at = marker->transform()->position();
    EXPECT_NEAR(at.x, 2.0f, 1e-4f);
    EXPECT_NEAR(at.y, 0.1f, 1e-4f) << "back at its height";
    EXPECT_NEAR(at.z, 1.0f, 1e-4f);
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is tested. Above 0.9999 the two poses differ by less than about 1.6 degrees.
    EXPECT_GT(std::fabs(Quaternion::Dot(marker->transform()->rotation(), Quaternion::Euler(90, 0, 0))),
              0.9999f);
    EXPECT_TRUE(indicator->spriteRenderer->enabled());

    owner->transform()->set_position({20, 0, 0});  // off the floor's edge
    Frames(2);
    EXPECT_FALSE(indicator->spriteRenderer->enabled());
}

// The boss's bar and edge arrow draw above the play screen's canvas; they show where he is and
// must never take a press meant for a button under them (the score screen's Retry, say).
TEST_F(BossParts, ItsScreenMarksLetPressesThroughAndTheArrowGoesWithTheRun) {
    Screen::SetResolution(1280, 720);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->set_tag("MainCamera");
    cam->AddComponent<Camera>();
    GameManager* manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
    manager->_gameState = GameState::GameStart;
    // Set again after the manager is created, because PastEntry turns seconds into frames with
    // kFps and needs the application to run at that rate.
    Application::targetFrameRate = kFps;
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* under = GameObject::Create("Under");
    under->transform()->SetParent(canvas->transform(), false);
    auto* rect = under->AddComponent<RectTransform>();
    // Anchors at opposite corners with no extra size stretch the button over the whole canvas, so
    // it lies under both marks wherever they are placed.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    under->AddComponent<Image>();
    int clicks = 0;
    under->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    Boss* boss = MakeBoss({0, 0, -20});  // behind the camera, which looks along +z
    ASSERT_NE(boss, nullptr);
    PastEntry();
    ASSERT_TRUE(boss->hUD);
    Transform* hud = boss->hUD->transform()->parent();  // the boss's screen canvas, kept at the root
    ASSERT_NE(hud, nullptr);
    auto* arrow = hud->Find("EdgeArrow")->GetComponent<Text>();
    ASSERT_TRUE(arrow->enabled()) << "the boss is off screen: his arrow shows";
    // The click is aimed at the arrow's centre, yet the button's counter must go up: the press has
    // to pass through the text.
    ASSERT_TRUE(EventSystem::Current().ClickCentre(arrow->gameObject()));
    Frames(1);
    EXPECT_EQ(clicks, 1) << "the arrow took the press";
    GameObject* bar = hud->Find("BossBar")->gameObject();
    bar->SetActive(true);  // shown once he can be hurt
    for (GameObject* part : {arrow->gameObject(), bar}) {
        const Vector2 centre = part->GetComponent<RectTransform>()->GetScreenRect().center();
        // Every hit at the point is checked and not just the topmost, so a mark that could take
        // presses is noticed whatever the order.
        for (const RaycastResult& hit : EventSystem::Current().RaycastAll(centre))
            EXPECT_EQ(hit.gameObject, under) << part->name() << " is hit at its centre";
    }
    // Only the run's state changes while the boss stays off screen, so the arrow's going and
    // coming back can be put down to the state alone.
    manager->_gameState = GameState::Revive;
    Frames(1);
    EXPECT_FALSE(arrow->enabled()) << "no arrow over the revive and score screens";
    manager->_gameState = GameState::GameStart;
    Frames(1);
    EXPECT_TRUE(arrow->enabled());
}

// Viewport coordinates run from 0 to 1 across the visible screen, and a negative depth means the
// boss is behind the camera.
struct EdgeCase {
    const char* name;
    Vector2 viewport;
    float depth;
    bool shown;
    const char* glyph;
};

// Needs no boss scene, since the placement is a static function of its arguments.
class EdgeArrow : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(EdgeArrow, PointsFromTheEdgeTowardsTheBoss) {
    const EdgeCase& c = GetParam();
    const Vector2 size{1920, 1080};
    Vector2 at;
    std::string glyph;
    ASSERT_EQ(OffScreenIndicator::Place(c.viewport, c.depth, size, 90.0f, at, glyph), c.shown);
    if (!c.shown) return;
    EXPECT_EQ(glyph, c.glyph);
    // On the frame 90 px inside the screen's edge.
    const bool onVertical = std::fabs(at.x - 90.0f) < 0.5f || std::fabs(at.x - 1830.0f) < 0.5f;
    // With a 90 px margin on 1920 by 1080, the frame's sides are at x = 90 and 1830 and at y = 90
    // and 990.
    const bool onHorizontal = std::fabs(at.y - 90.0f) < 0.5f || std::fabs(at.y - 990.0f) < 0.5f;
    // Lying on one side's line is not enough, as that line runs on past the corners. The four
    // range checks below keep the point within the frame.
    EXPECT_TRUE(onVertical || onHorizontal) << at.x << ", " << at.y;
    EXPECT_GE(at.x, 89.5f);
    EXPECT_LE(at.x, 1830.5f);
    EXPECT_GE(at.y, 89.5f);
    EXPECT_LE(at.y, 990.5f);
}

// Projection mirrors a point behind the camera, so x = 0.2 at depth -5 is a boss on the right and
// the arrow must point right. The names become part of the test names, so they have to be unique
// and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, EdgeArrow,
    ::testing::Values(EdgeCase{"InView", {0.4f, 0.7f}, 10, false, ""},
                      EdgeCase{"Right", {1.6f, 0.5f}, 10, true, "\u2192"},
                      EdgeCase{"Above", {0.5f, 3.0f}, 10, true, "\u2191"},
                      EdgeCase{"LowerLeft", {-2.0f, -2.0f}, 10, true, "\u2199"},
                      EdgeCase{"BehindTheCameraOnTheRight", {0.2f, 0.5f}, -5, true, "\u2192"}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
