// The three attack modes on the shipped hero, driven through the play screen's sticks as fingers
// drive them: taps at the nearest enemy, aimed releases, cancels, one shot at a time, the mana
// gating of the sticks, and releases that must be ignored.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/controls/Handheld.h"
#include "game/enemies/Enemy.h"
#include "game/player/AimLine.h"
#include "game/player/Arrow.h"
#include "game/player/Bow.h"
#include "game/player/Player.h"
#include "game/player/PlayerAttack.h"
#include "game/player/PlayerPowerAttack.h"
#include "game/player/PlayerTripleAttack.h"
#include "game/run/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"
#include "tests/game/controls/SticksFixture.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace VelkorProject::playertest {
namespace {

using controlstest::Finger;
using velkor::GameObject;
using velkor::Vector2;
using velkor::Vector3;

// An opponent that stands still.
class Dummy : public Enemy {};

void ExpectDirection(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The shipped hero prefab at the origin, the run controller and the three attack sticks.
class Archer : public GameFixture {
   protected:
    void SetUp() override {
        GameFixture::SetUp();
        controlstest::ResetStickStatics();
        velkor::AssetDatabase::SetRoot(std::string(VELKOR_SOURCE_DIR) + "/assets");
        std::string error;
        ASSERT_TRUE(velkor::LayerMask::LoadNames(&error)) << error;

        manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
        power = sticks.Make<PowerAttackJoystick>("PowerStick", {100, 0});
        triple = sticks.Make<TripleAttackJoystick>("TripleStick", {700, 0});
        normal = sticks.Make<AttackJoystick>("AttackStick", {1300, 0});

        GameObject* hero =
            velkor::Runtime::Current().Instantiate(velkor::SceneLoader::LoadPrefab("prefabs/hero"),
                                                   Vector3::zero(), velkor::Quaternion::identity(), nullptr);
        player = hero->GetComponent<Player>();
        ASSERT_NE(player, nullptr);
        player->rigidbody->useGravity = false;
        bow = player->bow.get();
        ASSERT_NE(bow, nullptr);
        animator = player->animator.get();
        ASSERT_NE(animator, nullptr);
        Frames(1);
    }
    void TearDown() override {
        controlstest::ResetStickStatics();
        velkor::AssetDatabase::SetRoot("assets");
        velkor::LayerMask::ResetNames();
        GameFixture::TearDown();
    }

    // Runs frames and writes down every arrow that appeared meanwhile.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            for (Arrow* a : velkor::FindObjectsOfType<Arrow>()) {
                const bool known = std::any_of(arrows.begin(), arrows.end(),
                                               [a](const velkor::Ref<Arrow>& r) { return r.get() == a; });
                if (!known) {
                    arrows.emplace_back(a);
                    headings.push_back(a->transform()->forward());
                }
            }
        }
    }
    // A finger presses and lifts within one frame.
    void Tap(const velkor::Joystick* stick) {
        Finger f;
        f.Press(stick);
        f.Lift();
        Run(1);
    }
    int Shoot() const { return animator->GetInteger("Shoot"); }
    template <typename Stick>
    static bool Greyed(const Stick* stick) {
        const velkor::Color c = stick->handleImage->color;
        return c.r == c.g && c.g == c.b;
    }
    Vector3 Facing() const { return player->character->forward(); }

    controlstest::StickBuilder sticks;
    GameManager* manager = nullptr;
    AttackJoystick* normal = nullptr;
    TripleAttackJoystick* triple = nullptr;
    PowerAttackJoystick* power = nullptr;
    Player* player = nullptr;
    Bow* bow = nullptr;
    velkor::Animator* animator = nullptr;
    std::vector<velkor::Ref<Arrow>> arrows;  // every arrow seen so far
    std::vector<Vector3> headings;           // their directions when first seen
};

TEST_F(Archer, TheShippedHeroCarriesTheModesAndTheirAimLines) {
    EXPECT_NE(player->GetComponent<PlayerAttack>(), nullptr);
    EXPECT_NE(player->GetComponent<PlayerTripleAttack>(), nullptr);
    EXPECT_NE(player->GetComponent<PlayerPowerAttack>(), nullptr);
    const velkor::Transform* t = player->transform();
    EXPECT_EQ(player->normalArrowAimLine.get(), t->GetChild(1)->GetComponent<AimLine>());
    EXPECT_EQ(player->tripleArrowAimLine.get(), t->GetChild(2)->GetComponent<AimLine>());
    EXPECT_EQ(player->powerArrowAimLine.get(), t->GetChild(3)->GetComponent<AimLine>());
    for (AimLine* line : {player->normalArrowAimLine.get(), player->tripleArrowAimLine.get(),
                          player->powerArrowAimLine.get()}) {
        ASSERT_NE(line, nullptr);
        EXPECT_FALSE(line->gameObject()->activeSelf()) << "hidden until the stick is dragged";
        EXPECT_EQ(line->collisionMask.value, velkor::LayerMask::GetMask({"Obstacle", "Enemy"}));
        EXPECT_NE(line->lineRenderer.get(), nullptr);
    }
}

// The tap turns the model level towards the nearest enemy, pays at once and looses the arrow after
// the draw delay; the shooting animation then ends the shot.
TEST_F(Archer, TapFiresAtTheNearestEnemy) {
    bow->normalArrowManaCost = 5;
    const float d = 5.0f / std::sqrt(2.0f);
    GameObject::Create("Near")->AddComponent<Dummy>()->transform()->set_position({d, 2.0f, d});
    GameObject::Create("Far")->AddComponent<Dummy>()->transform()->set_position({0, 0, -9});
    Run(1);

    Tap(normal);
    const Vector3 diagonal = Vector3(1, 0, 1).normalized();
    ExpectDirection(Facing(), diagonal);
    EXPECT_EQ(Shoot(), 1);
    EXPECT_EQ(player->mana, 95);
    Run(7);  // 0.233 s
    EXPECT_TRUE(arrows.empty());
    Run(1);  // 0.267 s
    ASSERT_EQ(arrows.size(), 1u);
    ExpectDirection(headings[0], diagonal);
    Run(15);
    EXPECT_EQ(Shoot(), 0);
    EXPECT_EQ(arrows.size(), 1u);
    EXPECT_EQ(player->mana, 95);
}

TEST_F(Archer, TapWithoutEnemiesShootsTheWayTheHeroFaces) {
    player->character->set_forward({-1, 0, 0});
    Tap(power);
    EXPECT_EQ(Shoot(), 3);
    EXPECT_EQ(player->mana, 50);
    Run(23);
    EXPECT_TRUE(arrows.empty());
    Run(2);
    ASSERT_EQ(arrows.size(), 1u);
    ExpectDirection(headings[0], {-1, 0, 0});
}

// A drag needs two frames to be aimed: the physics step of a frame runs before its input.

// The finger moves up and lifts between two physics steps: the shot keeps the last aimed direction.
TEST_F(Archer, AimedReleaseFiresAlongTheLastAimedDirection) {
    auto* mode = player->GetComponent<PlayerTripleAttack>();
    AimLine* line = player->tripleArrowAimLine.get();
    Finger f;
    f.Press(triple);
    f.DragTo(triple, {1.0f, 0.0f});
    Run(2);
    EXPECT_TRUE(mode->isAimingModeInitialized);
    EXPECT_TRUE(line->gameObject()->activeSelf());
    ExpectDirection(line->transform()->forward(), {1, 0, 0});
    EXPECT_FLOAT_EQ(line->range, bow->tripleArrowRange);
    EXPECT_EQ(line->lineRenderer->startColor, line->normalColor);
    EXPECT_EQ(player->mana, 100) << "aiming costs nothing";

    f.DragTo(triple, {0.0f, 1.0f});
    f.Lift();
    Run(1);
    EXPECT_EQ(Shoot(), 2);
    EXPECT_EQ(player->mana, 80);
    ExpectDirection(Facing(), {1, 0, 0});
    EXPECT_FALSE(mode->isAimingModeInitialized);
    Run(1);
    EXPECT_FALSE(line->gameObject()->activeSelf()) << "the stick is back at rest";
    Run(15);  // 16 frames (0.533 s) after the release
    EXPECT_TRUE(arrows.empty());
    Run(3);
    ASSERT_EQ(arrows.size(), 3u);
    for (Vector3 heading : headings) EXPECT_GT(heading.x, 0.99f);
}

TEST_F(Archer, ReleaseBackAtTheCentreCancelsWithAVibration) {
    auto* mode = player->GetComponent<PlayerPowerAttack>();
    AimLine* line = player->powerArrowAimLine.get();
    Finger f;
    f.Press(power);
    f.DragTo(power, {0.0f, 1.0f});
    Run(2);
    EXPECT_TRUE(line->gameObject()->activeSelf());
    f.DragTo(power, {0.0f, 0.0f});
    Run(2);
    EXPECT_FALSE(line->gameObject()->activeSelf());
    EXPECT_TRUE(mode->isAimingModeInitialized) << "returning to the centre keeps the aim";
    f.Lift();
    Run(1);
    EXPECT_EQ(Handheld::vibrationCount, 1);
    EXPECT_FALSE(mode->isAimingModeInitialized);
    EXPECT_EQ(Shoot(), 0);
    EXPECT_EQ(player->mana, 100);
    Run(30);
    EXPECT_TRUE(arrows.empty());
}

// While a shot is under way the other sticks aim with a dimmed line and their releases are dropped.
TEST_F(Archer, OneShotAtATime) {
    auto* tripleMode = player->GetComponent<PlayerTripleAttack>();
    AimLine* line = player->tripleArrowAimLine.get();
    Tap(normal);
    ASSERT_EQ(Shoot(), 1);
    Finger f(2);
    f.Press(triple);
    f.DragTo(triple, {-1.0f, 0.0f});
    Run(2);
    EXPECT_EQ(line->lineRenderer->startColor, line->inactiveColor);
    f.Lift();
    Run(1);
    EXPECT_EQ(Shoot(), 1);
    EXPECT_EQ(player->mana, 100);
    EXPECT_FALSE(tripleMode->isAimingModeInitialized);
    Tap(power);  // a tap is dropped too
    EXPECT_EQ(Shoot(), 1);
    EXPECT_EQ(player->mana, 100);
    Run(40);
    EXPECT_EQ(arrows.size(), 1u);
    EXPECT_EQ(Shoot(), 0);
    // Once the shot is over the next one goes.
    Tap(triple);
    EXPECT_EQ(Shoot(), 2);
    EXPECT_EQ(player->mana, 80);
}

TEST_F(Archer, SticksFollowTheManaAgainstTheBowsCosts) {
    struct Case {
        int mana;
        bool tripleOn, powerOn;
    };
    for (Case c : {Case{0, false, false}, Case{19, false, false}, Case{20, true, false},
                   Case{49, true, false}, Case{50, true, true}, Case{100, true, true}}) {
        SCOPED_TRACE(testing::Message() << "mana " << c.mana);
        player->mana = c.mana;
        Run(1);
        EXPECT_TRUE(normal->enabled());
        EXPECT_EQ(triple->enabled(), c.tripleOn);
        EXPECT_EQ(power->enabled(), c.powerOn);
        EXPECT_FLOAT_EQ(power->canvasGroup->alpha, c.powerOn ? 1.0f : 0.5f);
        // Greyed exactly while off: the knob loses its hue, and has it back once the mana pays.
        EXPECT_EQ(Greyed(triple), !c.tripleOn);
        EXPECT_EQ(Greyed(power), !c.powerOn);
        if (c.powerOn) {
            EXPECT_EQ(power->handleImage->color, velkor::testing::kHandleColour);
        }
    }
}

TEST_F(Archer, PowerStickIsDeadAt49AndBackTheFrameAfterAPickup) {
    player->UpdateMana(-51);
    Run(1);
    Tap(power);
    EXPECT_EQ(Shoot(), 0);
    EXPECT_EQ(player->mana, 49);
    player->UpdateMana(1);  // a pickup between two frames
    Run(1);
    EXPECT_TRUE(power->enabled());
    Tap(power);
    EXPECT_EQ(Shoot(), 3);
    EXPECT_EQ(player->mana, 0);
}

TEST_F(Archer, DeathDuringTheDrawDelayKeepsTheManaSpentAndLoosesNothing) {
    Tap(power);
    ASSERT_EQ(player->mana, 50);
    Run(10);
    player->UpdateHealth(-player->health, "");
    ASSERT_TRUE(player->isDead);
    Run(30);
    EXPECT_TRUE(arrows.empty());
    EXPECT_EQ(player->mana, 50);
}

// An ignored release (boss arrival, or the hero dead until his revive) leaves the aim flag set, so
// the next tap of that stick is a release at the centre: a vibration and no shot.
TEST_F(Archer, AnIgnoredReleaseKeepsTheAim) {
    auto* mode = player->GetComponent<PlayerAttack>();
    for (bool boss : {true, false}) {
        SCOPED_TRACE(boss ? "boss arrival" : "dead hero");
        Handheld::Reset();
        Finger f;
        f.Press(normal);
        f.DragTo(normal, {0.0f, -1.0f});
        Run(2);
        if (boss)
            manager->bossEntry = true;
        else
            player->UpdateHealth(-player->health, "");
        f.Lift();
        Run(1);
        EXPECT_EQ(Shoot(), 0);
        EXPECT_TRUE(mode->isAimingModeInitialized);
        if (boss)
            manager->bossEntry = false;
        else
            player->Revive();
        Run(1);
        Tap(normal);
        EXPECT_EQ(Handheld::vibrationCount, 1);
        EXPECT_EQ(Shoot(), 0);
        EXPECT_FALSE(mode->isAimingModeInitialized);
        Run(15);
        EXPECT_TRUE(arrows.empty());
    }
}

// A disabled mode no longer listens to its stick.
TEST_F(Archer, ADisabledModeIgnoresItsStick) {
    player->GetComponent<PlayerAttack>()->set_enabled(false);
    Tap(normal);
    EXPECT_EQ(Shoot(), 0);
    player->GetComponent<PlayerAttack>()->set_enabled(true);
    Tap(normal);
    EXPECT_EQ(Shoot(), 1);
}

}  // namespace
}  // namespace VelkorProject::playertest
