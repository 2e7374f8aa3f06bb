// The hero's walk under the movement stick, the speed boost and its mana drain, the stick's
// direction display and the idle-variation hook.

#include <gtest/gtest.h>

#include <set>

#include "game/player/JoystickInputDisplay.h"
#include "game/player/PlayerMovement.h"
#include "game/player/Player_IdleSelection.h"
#include "game/progression/AbilityDataController.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Random.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "tests/game/controls/SticksFixture.h"
#include "tests/game/player/HeroFixture.h"

namespace VelkorProject::playertest {
namespace {

using velkor::GameObject;
using velkor::Vector2;
using velkor::Vector3;

// A movement stick held at a chosen value, as a finger would hold it.
class HeldStick : public velkor::Joystick {
   public:
    void Hold(float h, float v) { input_ = {h, v}; }
};

inline const char* kWalkingController = R"({
  "parameters": [{"name": "Run", "type": "bool"}, {"name": "RunSpeed", "type": "float", "default": 1},
                 {"name": "Shoot", "type": "int"}, {"name": "IdleIndex", "type": "int"},
                 {"name": "Dead", "type": "trigger"}, {"name": "Revive", "type": "trigger"}],
  "layers": [{
    "name": "Base Layer",
    "states": [
      {"name": "Idle", "clip": {"length": 1, "loop": true}, "behaviours": ["Player_IdleSelection"],
       "transitions": [{"destination": "Run", "duration": 0,
                        "conditions": [{"parameter": "Run", "mode": "If"}]}]},
      {"name": "Run", "clip": {"length": 1, "loop": true},
       "transitions": [{"destination": "Idle", "duration": 0,
                        "conditions": [{"parameter": "Run", "mode": "IfNot"}]}]}
    ]
  }]
})";

class Walking : public Hero {
   protected:
    void SetUp() override {
        Hero::SetUp();
        state.Keep(AbilityDataController::maxSpeedBoostSpeed);
        auto parsed = velkor::anim::AnimationLoader::ParseController(kWalkingController, "walk.json");
        ASSERT_TRUE(parsed.ok()) << parsed.Message();
        animator->controller =
            velkor::AnimatorControllerAsset::FromController(parsed.controller, "walk.json");
        stick = GameObject::Create("MoveStick")->AddComponent<HeldStick>();
        trail = GameObject::Create("Trail");
        // The walk is added the way the hero prefab lists it: its fields are set before creation.
        movement = player->gameObject()->AddComponent<PlayerMovement>();
        movement->joystick = stick;
        Frames(1);
    }

    // A boost switch whose change notification drives SetSpeedBoost, as the play screen binds it.
    velkor::Toggle* BoundSwitch() {
        auto* toggle = GameObject::Create("BoostToggle")->AddComponent<velkor::Toggle>();
        toggle->SetIsOnWithoutNotify(false);
        toggle->onValueChanged.AddListener([this](bool on) { movement->SetSpeedBoost(on); });
        movement->boostToggle = toggle;
        return toggle;
    }

    Vector3 HeroPosition() const { return player->transform()->position(); }
    Vector3 Facing() const { return player->character->forward(); }
    bool Running() const { return animator->GetBool("Run"); }

    HeldStick* stick = nullptr;
    PlayerMovement* movement = nullptr;
    GameObject* trail = nullptr;
};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(Walking, CreationKeepsTheSceneSpeedAndHidesTheTrail) {
    GameObject* go = GameObject::Create("Walker");
    GameObject* hidden = GameObject::Create("Trail2");
    go->SetActive(false);
    auto* walk = go->AddComponent<PlayerMovement>();
    walk->speed = 4.0f;
    walk->trail = hidden;
    go->SetActive(true);
    EXPECT_FLOAT_EQ(walk->defaultSpeed, 4.0f);
    EXPECT_FLOAT_EQ(walk->boostSpeed, 6.0f);
    EXPECT_FALSE(hidden->activeSelf());
}

// The speed never depends on how far the stick is pushed: 6 units per second is 0.2 per frame at
// 30 frames per second, along the stick's direction, and the model turns to face that way.
TEST_F(Walking, EveryDeflectionWalksAtTheSameSpeedAndFacesTheWay) {
    struct Case {
        float h, v;
    };
    for (Case c : {Case{1, 0}, Case{0.5f, 0}, Case{0, -0.2f}, Case{0.3f, 0.3f}, Case{-1, 0.01f}}) {
        SCOPED_TRACE(testing::Message() << "stick " << c.h << ", " << c.v);
        const Vector3 way = Vector3(c.h, 0, c.v).normalized();
        stick->Hold(c.h, c.v);
        const Vector3 before = HeroPosition();
        Frames(1);
        ExpectNear(HeroPosition() - before, way * 0.2f);
        ExpectNear(movement->movement, way * 0.2f);
        ExpectNear(Facing(), way);
        EXPECT_TRUE(Running());
    }
}

// Without a stick of its own the walk follows the play screen's movement stick under the finger.
TEST_F(Walking, WithoutItsOwnStickTheWalkReadsThePlayScreensStick) {
    controlstest::StickBuilder sticks;
    auto* screenStick = sticks.Make<MovementJoystick>("MoveStick", {0, 0});
    movement->joystick = nullptr;
    Frames(1);
    controlstest::Finger finger;
    finger.Press(screenStick);
    finger.DragTo(screenStick, {-0.5f, 0.0f});
    Frames(1);  // the finger's events are handled before the walk of this frame
    const Vector3 before = HeroPosition();
    Frames(1);
    ExpectNear(HeroPosition() - before, {-0.2f, 0, 0});
    // A stick set on the component still wins.
    movement->joystick = stick;
    stick->Hold(0, 1);
    const Vector3 held = HeroPosition();
    Frames(1);
    ExpectNear(HeroPosition() - held, {0, 0, 0.2f});
    finger.Lift();
    velkor::Screen::Reset();
}

TEST_F(Walking, ReleasingTheStickStopsTheRunAndKeepsTheFacing) {
    stick->Hold(0, 1);
    Frames(3);
    const Vector3 at = HeroPosition();
    stick->Hold(0, 0);
    Frames(2);
    EXPECT_FALSE(Running());
    ExpectNear(HeroPosition(), at);
    ExpectNear(Facing(), {0, 0, 1});
}

// A shot under way holds the hero where he is, facing the shot, and "Run" keeps its value.
TEST_F(Walking, AShotUnderWayHoldsTheHero) {
    for (bool wasRunning : {true, false}) {
        SCOPED_TRACE(wasRunning ? "running before the shot" : "standing before the shot");
        animator->SetInteger("Shoot", 0);
        stick->Hold(wasRunning ? 1.0f : 0.0f, 0);
        Frames(1);
        player->character->set_forward({0, 0, 1});  // the shot's direction
        animator->SetInteger("Shoot", 2);
        const Vector3 at = HeroPosition();
        stick->Hold(-1, 0);
        Frames(5);
        ExpectNear(HeroPosition(), at);
        ExpectNear(Facing(), {0, 0, 1});
        EXPECT_EQ(Running(), wasRunning);
    }
    animator->SetInteger("Shoot", 0);
    Frames(1);
    ExpectNear(Facing(), {-1, 0, 0});
}

TEST_F(Walking, ABossArrivalHoldsTheHeroUntilItEnds) {
    stick->Hold(1, 0);
    Frames(1);
    ASSERT_TRUE(Running());
    manager->bossEntry = true;
    const Vector3 at = HeroPosition();
    Frames(10);
    EXPECT_FALSE(Running());
    ExpectNear(HeroPosition(), at);
    manager->bossEntry = false;
    Frames(1);
    EXPECT_TRUE(Running());
    ExpectNear(HeroPosition(), at + Vector3(0.2f, 0, 0));
}

TEST_F(Walking, TheDeadHeroDoesNotWalk) {
    player->isDead = true;
    stick->Hold(1, 0);
    const Vector3 at = HeroPosition();
    Frames(5);
    ExpectNear(HeroPosition(), at);
    EXPECT_FALSE(Running());
}

TEST_F(Walking, TheBoostAddsHalfTheSpeedAndTheAbilityBonus) {
    movement->trail = trail;
    AbilityDataController::maxSpeedBoostSpeed = 0.0f;  // no ability bonus at any level
    movement->SetSpeedBoost(true);
    EXPECT_FLOAT_EQ(movement->speed, 9.0f);
    EXPECT_FLOAT_EQ(animator->GetFloat("RunSpeed"), 1.5f);
    EXPECT_TRUE(trail->activeSelf());
    stick->Hold(0, 0.4f);
    const Vector3 before = HeroPosition();
    Frames(1);
    ExpectNear(HeroPosition() - before, {0, 0, 0.3f});

    movement->SetSpeedBoost(false);
    EXPECT_FLOAT_EQ(movement->speed, 6.0f);
    EXPECT_FLOAT_EQ(animator->GetFloat("RunSpeed"), 1.0f);
    EXPECT_FALSE(trail->activeSelf());

    // The bonus is read at every switch: at the top level it is the whole 1.2.
    AbilityDataController::maxSpeedBoostSpeed = 1.2f;
    AbilityDataController::Increase_SB_Level(AbilityDataController::Max_SB_Level);
    movement->SetSpeedBoost(true);
    EXPECT_FLOAT_EQ(movement->boostSpeed, 10.2f);
    EXPECT_FLOAT_EQ(movement->speed, 10.2f);
}

TEST_F(Walking, BoostedRunningCostsManaPerSecondAndStandingCostsNothing) {
    movement->SetSpeedBoost(true);
    stick->Hold(1, 0);
    Seconds(2.1f);
    EXPECT_EQ(player->mana, 90);
    stick->Hold(0, 0);
    Seconds(3.0f);
    EXPECT_EQ(player->mana, 90);
    // Without the boost running is free, and the partial second does not carry over.
    movement->SetSpeedBoost(false);
    stick->Hold(1, 0);
    Seconds(3.0f);
    EXPECT_EQ(player->mana, 90);
    EXPECT_FLOAT_EQ(movement->t, 0.0f);
}

TEST_F(Walking, RunningOutOfManaSwitchesTheBoostOff) {
    velkor::Toggle* toggle = BoundSwitch();
    movement->trail = trail;
    toggle->set_isOn(true);
    ASSERT_FLOAT_EQ(movement->speed, movement->boostSpeed);
    player->mana = 3;
    stick->Hold(1, 0);
    int frames = 0;
    while (player->mana > 0 && frames < 60) {
        Frames(1);
        ++frames;
    }
    // The payment falls due once a second of running has gone by (30 or 31 frames of float time).
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 31);
    EXPECT_EQ(player->mana, 0);
    EXPECT_TRUE(toggle->isOn());
    Frames(1);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FLOAT_EQ(movement->speed, 6.0f);
    EXPECT_FLOAT_EQ(animator->GetFloat("RunSpeed"), 1.0f);
    EXPECT_FALSE(trail->activeSelf());
}

// Without a switch (or with one nobody bound) an empty mana bar still ends the boost.
TEST_F(Walking, AnUnboundBoostEndsAtZeroManaAsWell) {
    movement->SetSpeedBoost(true);
    player->mana = 0;
    Frames(1);
    EXPECT_FLOAT_EQ(movement->speed, 6.0f);
}

// The stick's direction display on the play screen.
class DirectionDisplay : public GameFixture {
   protected:
    void SetUp() override {
        GameFixture::SetUp();
        stick = GameObject::Create("MoveStick")->AddComponent<HeldStick>();
        GameObject* ring = GameObject::Create("Ring");
        GameObject* knob = GameObject::Create("Knob");
        knob->transform()->SetParent(ring->transform(), false);
        display = ring->AddComponent<JoystickInputDisplay>();
        display->background = ring->AddComponent<velkor::RectTransform>();
        display->handle = knob->AddComponent<velkor::RectTransform>();
        display->radius = 40.0f;
        display->joystick = stick;
    }
    Vector2 Knob() const { return display->handle->anchoredPosition; }

    HeldStick* stick = nullptr;
    JoystickInputDisplay* display = nullptr;
};

TEST_F(DirectionDisplay, TheKnobJumpsOutThenTurnsGraduallyAndReturnsOnRelease) {
    Frames(1);
    EXPECT_FLOAT_EQ(Knob().magnitude(), 0.0f);

    stick->Hold(0.3f, 0);  // from the centre straight onto the circle, whatever the deflection
    Frames(1);
    EXPECT_NEAR(Knob().x, 40.0f, 1e-3f);
    EXPECT_NEAR(Knob().y, 0.0f, 1e-3f);

    stick->Hold(0, 1);  // a quarter turn: 5 % of the way per frame, then back onto the circle
    Frames(1);
    const Vector3 blended = Vector3::Lerp({1, 0, 0}, {0, 1, 0}, 0.05f).normalized() * 40.0f;
    EXPECT_NEAR(Knob().x, blended.x, 1e-3f);
    EXPECT_NEAR(Knob().y, blended.y, 1e-3f);
    EXPECT_NEAR(Knob().magnitude(), 40.0f, 1e-3f);
    Frames(200);
    EXPECT_NEAR(Knob().x, 0.0f, 0.05f);
    EXPECT_NEAR(Knob().y, 40.0f, 1e-3f);

    stick->Hold(0, 0);
    Frames(1);
    EXPECT_FLOAT_EQ(Knob().magnitude(), 0.0f);
    EXPECT_FLOAT_EQ(display->background->anchoredPosition.magnitude(), 0.0f);
}

// The idle hook picks a variation after waitTime seconds in the idle state.
TEST_F(Walking, IdlingPicksAVariationEveryFourSecondsAndEnteringResetsIt) {
    std::set<int> picked;
    for (int seed = 1; seed <= 12; ++seed) {
        velkor::Random::InitState(seed);
        stick->Hold(1, 0);
        Frames(2);
        stick->Hold(0, 0);
        Frames(2);
        EXPECT_EQ(animator->GetInteger("IdleIndex"), 0);
        Seconds(3.8f);
        EXPECT_EQ(animator->GetInteger("IdleIndex"), 0);
        Seconds(0.4f);
        const int index = animator->GetInteger("IdleIndex");
        EXPECT_TRUE(index == 1 || index == 2) << index;
        picked.insert(index);
    }
    EXPECT_EQ(picked, (std::set<int>{1, 2}));
}

// The arena's walls and pillars (the "Obstacle" layer) stop the walk. The hero carries the capsule
// of his prefab, so the physics step's own push against the wall is in play as in a battle.
class WalkingByAWall : public Walking {
   protected:
    void SetUp() override {
        velkor::AssetDatabase::SetRoot(std::string(VELKOR_SOURCE_DIR) + "/assets");
        std::string error;
        ASSERT_TRUE(velkor::LayerMask::LoadNames(&error)) << error;
        Walking::SetUp();
        auto* capsule = player->gameObject()->AddComponent<velkor::CapsuleCollider>();
        capsule->center = {0, 1, 0};
        capsule->radius = 0.4f;
        capsule->height = 2.0f;
        // A wall like the arena's north wall: 1 thick, 1.5 high, its near face 3 ahead of the hero.
        GameObject* wall = GameObject::Create("Wall");
        wall->set_tag("Terrain");
        wall->set_layer(velkor::LayerMask::NameToLayer("Obstacle"));
        wall->transform()->set_position({0, 0.75f, 3.5f});
        wall->AddComponent<velkor::BoxCollider>()->size = {100, 1.5f, 1};
        Frames(1);
    }
    void TearDown() override {
        Walking::TearDown();
        velkor::AssetDatabase::SetRoot("assets");
    }
};

TEST_F(WalkingByAWall, HeldIntoAWallTheHeroStopsAtItsFace) {
    stick->Hold(0, 1);
    Frames(150);  // five seconds of pushing: room for 30 units
    const Vector3 at = HeroPosition();
    EXPECT_LT(at.z, 3.0f - 0.3f) << "in or through the wall";
    EXPECT_GT(at.z, 3.0f - 0.5f) << "stopped short of it";
    EXPECT_NEAR(at.x, 0.0f, 1e-3f);
    EXPECT_TRUE(Running());
}

TEST_F(WalkingByAWall, AlongTheWallTheHeroSlides) {
    stick->Hold(1, 1);
    Frames(150);
    const Vector3 at = HeroPosition();
    EXPECT_LT(at.z, 3.0f - 0.3f);
    // Five seconds at 6 along the diagonal: the sideways share alone (about 21) less the first
    // steps spent reaching the wall.
    EXPECT_GT(at.x, 15.0f) << "held by the wall instead of sliding along it";
}

TEST_F(WalkingByAWall, AwayFromTheWallTheWalkIsWhole) {
    stick->Hold(0, 1);
    Frames(60);
    const Vector3 at = HeroPosition();
    stick->Hold(0, -1);
    Frames(1);
    ExpectNear(HeroPosition() - at, {0, 0, -6.0f * velkor::Time::deltaTime}, 1e-3f);
}

}  // namespace
}  // namespace VelkorProject::playertest
