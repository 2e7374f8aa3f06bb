// The line-of-fire rule of ranged enemies against boxes of the static world.

#include <gtest/gtest.h>

#include "game/enemies/LineOfFire.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsRegistration.h"
#include "tests/support/ProcessStateScope.h"

using namespace velkor;
using namespace VelkorProject;

namespace {

constexpr int kWorld = 11;  // the blocking layer of these cases
constexpr int kOther = 9;

class LineOfFireTest : public ::testing::Test {
   protected:
    void SetUp() override { RegisterPhysicsTypes(); }
    // A 2 x 2 x 2 box centred at `center`.
    static void Box(Vector3 center, int layer, bool trigger = false) {
        GameObject* go = GameObject::Create("Box");
        go->set_layer(layer);
        go->transform()->set_position(center);
        auto* box = go->AddComponent<BoxCollider>();
        box->size = {2, 2, 2};
        box->isTrigger = trigger;
    }

    velkor::testing::ProcessStateScope state;
    Runtime rt;
};

// Shots go from (0, 1, -10) to (0, 1, 10) across a box; each case places one box.
TEST_F(LineOfFireTest, OnlySolidBoxesOfTheBlockingLayersWithinTheClearanceBlock) {
    const Vector3 from{0, 1, -10};
    const Vector3 to{0, 1, 10};
    const float c = LineOfFire::clearance;
    struct Case {
        const char* what;
        Vector3 center;
        int layer;
        bool trigger;
        bool clear;
    } cases[] = {
        {"across the line", {0, 1, 0}, kWorld, false, false},
        {"on another layer", {0, 1, 0}, kOther, false, true},
        {"a trigger", {0, 1, 0}, kWorld, true, true},
        {"its side grazed within the clearance", {1.0f + c * 0.5f, 1, 0}, kWorld, false, false},
        {"its side passed beyond the clearance", {1.0f + c * 1.5f, 1, 0}, kWorld, false, true},
        {"its top grazed from above", {0, 1.0f - 1.0f - c * 0.5f, 0}, kWorld, false, false},
        {"its face right at the start", {0, 1, -10.0f - 1.0f - c * 0.5f}, kWorld, false, false},
        {"behind the start", {0, 1, -14}, kWorld, false, true},
        {"beyond the target", {0, 1, 14}, kWorld, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Runtime local;
        Box(k.center, k.layer, k.trigger);
        EXPECT_EQ(LineOfFire::Clear(from, to, LayerMask{1 << kWorld}), k.clear);
    }
}

TEST_F(LineOfFireTest, NoBlockingLayersNeverBlock) {
    Box({0, 1, 0}, kWorld);
    EXPECT_TRUE(LineOfFire::Clear({0, 1, -10}, {0, 1, 10}, LayerMask{}));
    EXPECT_FALSE(LineOfFire::Clear({0, 1, -10}, {0, 1, 10}, LayerMask{1 << kWorld}));
}

TEST_F(LineOfFireTest, TheTargetIsTheHerosChest) {
    GameObject* hero = GameObject::Create("Hero");
    hero->transform()->set_position({3, 0.5f, -2});
    const Vector3 t = LineOfFire::Target(*hero->transform());
    EXPECT_FLOAT_EQ(t.x, 3);
    EXPECT_FLOAT_EQ(t.y, 0.5f + LineOfFire::chestHeight);
    EXPECT_FLOAT_EQ(t.z, -2);
}

// An archer walking east with his bow hand on his right halts and turns north to the hero: the shot
// leaves from where the hand will be then, not from where it is.
TEST_F(LineOfFireTest, ThePointIsTakenWhereItWillBeOnceTheShooterFacesTheHero) {
    GameObject* shooter = GameObject::Create("Shooter");
    shooter->transform()->set_position({2, 0, 1});
    shooter->transform()->LookAt(Vector3{10, 0, 1});
    GameObject* hand = GameObject::Create("Hand");
    hand->transform()->SetParent(shooter->transform(), false);
    hand->transform()->set_localPosition({0.5f, 1.35f, 0.6f});
    const Vector3 p = LineOfFire::OnceFacing(*shooter->transform(), *hand->transform(), {2, 0, 9});
    EXPECT_NEAR(p.x, 2.5f, 1e-4f);
    EXPECT_NEAR(p.y, 1.35f, 1e-4f);
    EXPECT_NEAR(p.z, 1.6f, 1e-4f);
    // Looking at its own position turns nothing.
    const Vector3 q = LineOfFire::OnceFacing(*shooter->transform(), *hand->transform(), {2, 0, 1});
    EXPECT_LT(Vector3::Distance(q, hand->transform()->position()), 1e-4f);
}

}  // namespace
