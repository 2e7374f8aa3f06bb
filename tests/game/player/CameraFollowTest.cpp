// The camera rig that follows the hero at the offset it had when it first became active.

#include <gtest/gtest.h>

#include <cmath>

#include "game/player/CameraFollow.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace VelkorProject::playertest {
namespace {

using velkor::GameObject;
using velkor::Quaternion;
using velkor::Vector3;

class Following : public GameFixture {
   protected:
    void SetUp() override {
        GameFixture::SetUp();
        target = GameObject::Create("Hero")->transform();
        target->set_position({1, 0, 2});
        GameObject* rig = GameObject::Create("CameraRig");
        rig->transform()->set_position({1, 10, -6});
        rig->transform()->set_rotation(Quaternion::Euler({50, 10, 0}));
        follow = rig->AddComponent<CameraFollow>();
        follow->target = target;
    }
    Vector3 RigPosition() const { return follow->transform()->position(); }

    velkor::Transform* target = nullptr;
    CameraFollow* follow = nullptr;
};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(Following, TakesTheOffsetWhenFirstActiveAndKeepsStillWithAStillTarget) {
    Frames(1);
    ExpectNear(follow->offset, {0, 10, -8}, 1e-5f);
    Frames(30);
    ExpectNear(RigPosition(), {1, 10, -6}, 1e-5f);
}

// Each physics step closes smoothing * step of the remaining gap.
TEST_F(Following, EasesTowardsTheTargetBySmoothingPerStep) {
    Frames(1);
    target->set_position({5, 0, 2});
    const Vector3 before = RigPosition();
    const Vector3 wanted{5, 10, -6};
    velkor::Time::deltaTime = 0.02f;
    follow->FixedUpdate();
    ExpectNear(RigPosition(), Vector3::Lerp(before, wanted, 5.0f * 0.02f), 1e-5f);
    follow->smoothing = 10.0f;
    const Vector3 second = RigPosition();
    follow->FixedUpdate();
    ExpectNear(RigPosition(), Vector3::Lerp(second, wanted, 10.0f * 0.02f), 1e-5f);
}

TEST_F(Following, CatchesUpWithAMovedTargetAndNeverTurns) {
    const Quaternion turned = follow->transform()->rotation();
    Frames(1);
    target->set_position({-3, 1, 7});
    Frames(15);
    const Vector3 halfway = RigPosition();
    EXPECT_GT((halfway - Vector3(1, 10, -6)).magnitude(), 0.5f);
    EXPECT_GT((halfway - Vector3(-3, 11, -1)).magnitude(), 0.05f);
    Frames(120);
    ExpectNear(RigPosition(), {-3, 11, -1}, 1e-3f);
    const Quaternion now = follow->transform()->rotation();
    EXPECT_NEAR(std::fabs(Quaternion::Dot(now, turned)), 1.0f, 1e-6f);
}

TEST_F(Following, WithoutATargetTheRigStaysPut) {
    follow->target = nullptr;
    Frames(10);
    ExpectNear(RigPosition(), {1, 10, -6}, 1e-6f);
}

}  // namespace
}  // namespace VelkorProject::playertest
