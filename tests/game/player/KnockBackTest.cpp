// A blow pushes the hero a short, predictable way and then he stands: the hero as the arena holds
// him (a capsule body under gravity on a stone floor) takes pushes of the strengths the content
// deals (a cannon ball 4, the hammer 6, the charge 8).

#include <gtest/gtest.h>

#include <cmath>

#include "game/player/KnockBack.h"
#include "game/player/Player.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/game/player/PlayerTestSupport.h"
#include "tests/support/RigidBodies.h"

namespace VelkorProject::playertest {
namespace {

using velkor::GameObject;
using velkor::Vector3;

class PushedHero : public GameFixture {
   protected:
    void SetUp() override {
        GameFixture::SetUp();
        GameObject* floor = GameObject::Create("Floor");
        floor->transform()->set_position({0, -0.5f, 0});
        floor->AddComponent<velkor::BoxCollider>()->size = {80, 1, 80};
        GameObject* go = GameObject::Create("Hero");
        go->set_tag("Player");
        auto* capsule = go->AddComponent<velkor::CapsuleCollider>();
        capsule->center = {0, 1, 0};
        capsule->radius = 0.4f;
        capsule->height = 2.0f;
        body = velkor::testing::AddBody(go);
        body->constraints = velkor::RigidbodyConstraints::FreezeRotation;
        knockBack = go->AddComponent<KnockBack>();
        player = go->AddComponent<Player>();
        Seconds(0.5f);  // settled on the floor
    }
    Vector3 Where() const { return body->transform()->position(); }
    // The contact with the floor leaves a body at rest with speeds of a millionth or so.
    static constexpr float kStill = 1e-3f;
    float GroundSpeed() const {
        const Vector3 v = body->velocity();
        return std::sqrt(v.x * v.x + v.z * v.z);
    }

    velkor::Rigidbody* body = nullptr;
    KnockBack* knockBack = nullptr;
    Player* player = nullptr;
};

class PushStrength : public PushedHero, public ::testing::WithParamInterface<float> {};

TEST_P(PushStrength, TheHeroSlidesHisStopDistanceThenStands) {
    const float push = GetParam();
    const Vector3 start = Where();
    player->TakeHit(0, {}, {push, 0, 0}, "");
    Seconds(push / knockBack->friction + 0.2f);
    EXPECT_LT(GroundSpeed(), kStill);
    // The floor's own friction takes a little more off than the damping alone would.
    const float slid = Where().x - start.x;
    EXPECT_LE(slid, knockBack->StopDistance(push) + 0.01f);
    EXPECT_GE(slid, 0.8f * knockBack->StopDistance(push));
    // Short: well under both limits the damping promises, and under a stride or two.
    EXPECT_LT(slid, push / knockBack->drag);
    EXPECT_LT(slid, push * push / (2.0f * knockBack->friction));
    EXPECT_LT(slid, 1.5f);
    EXPECT_NEAR(Where().z, start.z, 1e-3f);
    EXPECT_NEAR(Where().y, start.y, 0.02f);
    // And he stays where he stopped.
    const Vector3 stopped = Where();
    Seconds(1.0f);
    EXPECT_NEAR((Where() - stopped).magnitude(), 0.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(ContentPushes, PushStrength, ::testing::Values(4.0f, 6.0f, 8.0f),
                         [](const ::testing::TestParamInfo<float>& p) {
                             return "push" + std::to_string(static_cast<int>(p.param));
                         });

// What the damping is there for: without it the same blow carries the hero on and on.
TEST_F(PushedHero, WithoutTheDampingAPushKeepsHimDrifting) {
    knockBack->set_enabled(false);
    const Vector3 start = Where();
    player->TakeHit(0, {}, {6, 0, 0}, "");
    Seconds(2.0f);
    EXPECT_GT(GroundSpeed(), 1.0f);
    EXPECT_GT(Where().x - start.x, 3.0f);
}

// Only the ground-level part is damped: a falling hero falls as fast as before.
TEST_F(PushedHero, FallingIsNotSlowed) {
    body->transform()->set_position({0, 30, 0});
    body->set_velocity({5, -4, 0});
    Frames(1);
    EXPECT_LT(body->velocity().y, -4.0f);
    EXPECT_LT(body->velocity().x, 5.0f);
}

// A second blow while he still slides adds to what is left, and the slide still ends.
TEST_F(PushedHero, ABlowDuringASlideStillEnds) {
    player->TakeHit(0, {}, {6, 0, 0}, "");
    Frames(3);
    player->TakeHit(0, {}, {0, 0, 6}, "");
    Seconds(2.5f);
    EXPECT_LT(GroundSpeed(), kStill);
}

}  // namespace
}  // namespace VelkorProject::playertest
