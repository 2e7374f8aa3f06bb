// The hero's dive: a dash along the model's facing for diveTime seconds with the stick walk off,
// and the cases in which it is refused.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/controls/DiveButton.h"
#include "game/player/PlayerDive.h"
#include "game/player/PlayerMovement.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/SceneLoader.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "tests/game/player/HeroFixture.h"

namespace VelkorProject::playertest {
namespace {

using velkor::GameObject;
using velkor::Vector3;

class HeldStick : public velkor::Joystick {
   public:
    void Hold(float h, float v) { input_ = {h, v}; }
};

inline const char* kDivingController = R"({
  "parameters": [{"name": "Run", "type": "bool"}, {"name": "RunSpeed", "type": "float", "default": 1},
                 {"name": "Shoot", "type": "int"}, {"name": "IdleIndex", "type": "int"},
                 {"name": "Dead", "type": "trigger"}, {"name": "Revive", "type": "trigger"}],
  "layers": [{
    "name": "Base Layer",
    "states": [
      {"name": "Idle", "clip": {"length": 1, "loop": true}},
      {"name": "Dive", "clip": {"length": 0.8},
       "transitions": [{"destination": "Idle", "duration": 0, "hasExitTime": true, "exitTime": 1}]}
    ]
  }]
})";

class Diving : public Hero {
   protected:
    void SetUp() override {
        Hero::SetUp();
        auto parsed = velkor::anim::AnimationLoader::ParseController(kDivingController, "dive.json");
        ASSERT_TRUE(parsed.ok()) << parsed.Message();
        animator->controller =
            velkor::AnimatorControllerAsset::FromController(parsed.controller, "dive.json");
        stick = GameObject::Create("MoveStick")->AddComponent<HeldStick>();
        movement = player->gameObject()->AddComponent<PlayerMovement>();
        movement->joystick = stick;
        dive = player->gameObject()->AddComponent<PlayerDive>();
        Frames(1);
    }

    Vector3 HeroPosition() const { return player->transform()->position(); }
    // Runs frames until the dive ends (at most 3 seconds); the number of frames it took.
    int FramesUntilLanded() {
        int n = 0;
        while (dive->isDiving && n < 90) {
            Frames(1);
            ++n;
        }
        return n;
    }

    HeldStick* stick = nullptr;
    PlayerMovement* movement = nullptr;
    PlayerDive* dive = nullptr;
};

TEST_F(Diving, CreationFindsTheHeroAndHisWalk) {
    EXPECT_EQ(dive->player.get(), player);
    EXPECT_EQ(dive->playerMovement.get(), movement);
    EXPECT_FALSE(dive->isDiving);
}

// 8 units per second for 0.8 s: about 6.4 units (plus at most one frame's worth) along the facing,
// with the stick walk switched off for the whole dash.
TEST_F(Diving, DashesAlongTheFacingWithTheWalkOff) {
    player->character->set_forward(Vector3(1, 0, 1).normalized());
    const Vector3 start = HeroPosition();
    stick->Hold(0, -1);  // pushing the stick elsewhere changes nothing during the dash
    dive->Dive();
    EXPECT_TRUE(dive->isDiving);
    EXPECT_FALSE(movement->enabled());
    Frames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Dive"));

    const int frames = FramesUntilLanded();
    EXPECT_GE(frames, 22);
    EXPECT_LE(frames, 25);
    EXPECT_FALSE(dive->isDiving);
    EXPECT_TRUE(movement->enabled());

    const Vector3 moved = HeroPosition() - start;
    EXPECT_GE(moved.magnitude(), 6.4f - 1e-3f);
    EXPECT_LE(moved.magnitude(), 6.4f + 8.0f / 30.0f + 1e-3f);
    const Vector3 way = moved.normalized();
    EXPECT_NEAR(way.x, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(way.z, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(moved.y, 0.0f, 1e-5f);

    // Back on the stick once landed.
    const Vector3 landed = HeroPosition();
    Frames(1);
    EXPECT_NEAR((HeroPosition() - landed).z, -0.2f, 1e-4f);
}

TEST_F(Diving, SceneValuesSetTheDashLength) {
    dive->diveDistance = 3.0f;
    dive->diveTime = 2.0f;
    const Vector3 start = HeroPosition();
    dive->Dive();
    FramesUntilLanded();
    const float moved = (HeroPosition() - start).z;  // the model faces +z at rest
    EXPECT_GE(moved, 6.0f - 1e-3f);
    EXPECT_LE(moved, 6.0f + 0.1f + 1e-3f);
}

// A dive is refused while diving, during a boss arrival and while dead, changing nothing.
TEST_F(Diving, RefusalsChangeNothing) {
    struct Case {
        const char* name;
        bool bossEntry;
        bool dead;
    };
    for (Case c : {Case{"boss arriving", true, false}, Case{"dead", false, true}}) {
        SCOPED_TRACE(c.name);
        manager->bossEntry = c.bossEntry;
        player->isDead = c.dead;
        const Vector3 at = HeroPosition();
        dive->Dive();
        EXPECT_FALSE(dive->isDiving);
        EXPECT_TRUE(movement->enabled());
        Frames(10);
        EXPECT_NEAR((HeroPosition() - at).magnitude(), 0.0f, 1e-5f);
        EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(0).IsName("Dive"));
    }
    // Once the arrival is over and the hero alive, he dives as usual.
    manager->bossEntry = false;
    player->isDead = false;
    dive->Dive();
    EXPECT_TRUE(dive->isDiving);
}

TEST_F(Diving, ASecondPressDuringTheDashNeitherRestartsNorLengthensIt) {
    const Vector3 start = HeroPosition();
    dive->Dive();
    Frames(10);
    player->character->set_forward({1, 0, 0});
    dive->Dive();
    FramesUntilLanded();
    const Vector3 moved = HeroPosition() - start;
    EXPECT_NEAR(moved.x, 0.0f, 1e-4f);
    EXPECT_LE(moved.z, 6.4f + 8.0f / 30.0f + 1e-3f);
    EXPECT_GE(moved.z, 6.4f - 1e-3f);
}

// A hero switched off mid-dash (a journey, a cut-scene) comes back ready to walk and dive.
TEST_F(Diving, SwitchingTheHeroOffMidDashEndsTheDash) {
    dive->Dive();
    Frames(5);
    player->gameObject()->SetActive(false);
    EXPECT_FALSE(dive->isDiving);
    player->gameObject()->SetActive(true);
    EXPECT_TRUE(movement->enabled());
    const Vector3 at = HeroPosition();
    Frames(5);
    EXPECT_NEAR((HeroPosition() - at).magnitude(), 0.0f, 1e-5f);  // the old dash is over
    dive->Dive();
    EXPECT_TRUE(dive->isDiving);
}

// A dash at a wall (the "Obstacle" layer) ends against it, never in it or beyond it.
TEST_F(Diving, AWallStopsTheDash) {
    velkor::AssetDatabase::SetRoot(std::string(VELKOR_SOURCE_DIR) + "/assets");
    std::string error;
    ASSERT_TRUE(velkor::LayerMask::LoadNames(&error)) << error;
    GameObject* wall = GameObject::Create("Wall");
    wall->set_layer(velkor::LayerMask::NameToLayer("Obstacle"));
    wall->transform()->set_position({0, 0.75f, 3.5f});  // its near face 3 ahead, 1 thick
    wall->AddComponent<velkor::BoxCollider>()->size = {100, 1.5f, 1};
    Frames(1);
    player->character->set_forward({0, 0, 1});
    dive->Dive();
    FramesUntilLanded();
    velkor::AssetDatabase::SetRoot("assets");
    EXPECT_FALSE(dive->isDiving);
    EXPECT_LT(HeroPosition().z, 3.0f - 0.3f) << "in or through the wall";
    // A dash step that would reach into the wall is not taken: it ends within one step (0.27).
    EXPECT_GT(HeroPosition().z, 3.0f - 0.35f - 8.0f / 30.0f - 1e-3f) << "stopped short of it";
}

// The dive button: its cool-down fill is what is left of the dive under way, frame by frame, and
// the button is disabled exactly while a press would be refused.
TEST_F(Diving, TheButtonsCooldownTracksTheDive) {
    GameObject* go = GameObject::Create("DiveButton");
    auto* button = go->AddComponent<velkor::Button>();
    auto* look = go->AddComponent<DiveButton>();
    auto* fill = GameObject::Create("Cooldown")->AddComponent<velkor::Image>();
    fill->type = velkor::ImageType::Filled;
    fill->fillMethod = velkor::FillMethod::Radial360;
    look->cooldownFill = fill;
    Frames(1);
    EXPECT_EQ(look->dive.get(), dive) << "the hero's, found without being set";
    EXPECT_EQ(look->button.get(), button);
    EXPECT_EQ(fill->fillAmount(), 0.0f);
    EXPECT_TRUE(button->interactable);

    dive->Dive();
    const float step = (1.0f / 30.0f) / dive->diveTime;
    float last = 1.0f;
    int frames = 0;
    for (; dive->isDiving && frames < 60; ++frames) {
        Frames(1);
        if (!dive->isDiving) break;
        SCOPED_TRACE(frames);
        EXPECT_NEAR(fill->fillAmount(), 1.0f - (frames + 2) * step, 1e-4f);
        EXPECT_LT(fill->fillAmount(), last);
        last = fill->fillAmount();
        EXPECT_FALSE(button->interactable);
    }
    EXPECT_FALSE(dive->isDiving);
    EXPECT_EQ(fill->fillAmount(), 0.0f);
    EXPECT_TRUE(button->interactable) << "ready in the frame the dive ends";

    manager->bossEntry = true;
    Frames(1);
    EXPECT_FALSE(button->interactable);
    manager->bossEntry = false;
    Frames(1);
    EXPECT_TRUE(button->interactable);
    player->UpdateHealth(-player->health, "");
    Frames(1);
    EXPECT_FALSE(button->interactable);
}

}  // namespace
}  // namespace VelkorProject::playertest
