// The camera rig that follows the hero at the offset it had when it first became active.

#include <gtest/gtest.h>

#include <cmath>

#include "game/player/CameraFollow.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRig.h"
#include "platform/ui/Screen.h"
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

// The arena of IntoTheDark in small: a 40 x 40 floor whose top is at y = 0, land built 12 units
// around it, and the play view's rig 11.5 up and 6.5 back from the hero, looking down at 55 degrees.
class BoundedFollowing : public GameFixture {
   protected:
    static constexpr float kHalfFloor = 20.0f;
    static constexpr float kMargin = 12.0f;

    void SetUp() override {
        GameFixture::SetUp();
        state.AtExit([] { velkor::Screen::Reset(); });
        GameObject* floor = GameObject::Create("Floor");
        floor->transform()->set_position({0, -0.5f, 0});
        floor->transform()->set_localScale({2 * kHalfFloor, 1, 2 * kHalfFloor});
        floorCollider = floor->AddComponent<velkor::BoxCollider>();
        hero = GameObject::Create("Hero")->transform();
        hero->set_position({0, 0, -4});
        GameObject* rig = GameObject::Create("PlayView");
        rig->transform()->set_position({0, 11.5f, -10.5f});
        rig->transform()->set_rotation(Quaternion::Euler({55, 0, 0}));
        rig->AddComponent<velkor::CameraRig>()->fieldOfView = 50.0f;
        follow = rig->AddComponent<CameraFollow>();
        follow->target = hero;
        follow->bounds = floorCollider;
        follow->boundsMargin = kMargin;
        // Checked with a real camera put where the rig stands, not with the rig's own sums.
        GameObject* eye = GameObject::Create("Main Camera");
        eye->set_tag("MainCamera");
        camera = eye->AddComponent<velkor::Camera>();
        Frames(1);
    }

    // The hero moved to `at`, and time for the rig to settle.
    void HeroAt(Vector3 at) {
        hero->set_position(at);
        Seconds(4.0f);
        follow->GetComponent<velkor::CameraRig>()->ApplyTo(*camera);
    }

    // Where the ray through a corner of the picture meets the floor's top.
    Vector3 GroundUnder(float vx, float vy) const {
        const velkor::Ray ray = camera->ViewportPointToRay({vx, vy, 0});
        EXPECT_LT(ray.direction.y, 0.0f) << "the corner (" << vx << ", " << vy << ") sees the horizon";
        return ray.GetPoint(-ray.origin.y / ray.direction.y);
    }

    // Whether every corner of the picture lands on the floor or the land around it.
    bool ViewStaysOnTheGround(std::string* outside) const {
        const float edge = kHalfFloor + kMargin + 1e-3f;
        bool inside = true;
        for (auto [vx, vy] : {std::pair{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}}) {
            const Vector3 p = GroundUnder(vx, vy);
            if (std::fabs(p.x) <= edge && std::fabs(p.z) <= edge) continue;
            inside = false;
            *outside += " corner (" + std::to_string(vx) + ", " + std::to_string(vy) + ") at x " +
                        std::to_string(p.x) + " z " + std::to_string(p.z);
        }
        return inside;
    }

    velkor::BoxCollider* floorCollider = nullptr;
    velkor::Transform* hero = nullptr;
    CameraFollow* follow = nullptr;
    velkor::Camera* camera = nullptr;
};

struct ScreenShape {
    const char* name;
    int width, height;
};

class ViewInsideTheArena : public BoundedFollowing, public ::testing::WithParamInterface<ScreenShape> {};

// At every corner of the arena, on every window shape, the picture ends on the ground there is and
// the hero is still in it.
TEST_P(ViewInsideTheArena, AtEachCornerTheViewStaysOnTheGroundAndKeepsTheHero) {
    velkor::Screen::SetResolution(GetParam().width, GetParam().height);
    for (const Vector3 corner : {Vector3{-19, 0, -19}, Vector3{19, 0, -19}, Vector3{-19, 0, 19},
                                 Vector3{19, 0, 19}, Vector3{0, 0, 0}}) {
        SCOPED_TRACE("hero at x " + std::to_string(corner.x) + " z " + std::to_string(corner.z));
        HeroAt(corner);
        std::string outside;
        EXPECT_TRUE(ViewStaysOnTheGround(&outside)) << outside;
        const Vector3 seen = camera->WorldToViewportPoint(corner + Vector3{0, 1, 0});
        EXPECT_GT(seen.z, 0.0f);
        EXPECT_GT(seen.x, 0.05f);
        EXPECT_LT(seen.x, 0.95f);
        EXPECT_GT(seen.y, 0.05f);
        EXPECT_LT(seen.y, 0.95f);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ViewInsideTheArena,
                         ::testing::Values(ScreenShape{"wide", 1920, 1080},
                                           ScreenShape{"square_ish", 1024, 768},
                                           ScreenShape{"ultra_wide", 2560, 1080}),
                         [](const ::testing::TestParamInfo<ScreenShape>& p) { return p.param.name; });

// Without the bounds the same rig shows the void beyond the land at a corner: what the bounds stop.
TEST_F(BoundedFollowing, UnboundedTheViewLeavesTheGroundAtACorner) {
    follow->bounds = nullptr;
    HeroAt({19, 0, 19});
    std::string outside;
    EXPECT_FALSE(ViewStaysOnTheGround(&outside));
}

// In the middle of the arena nothing is in the way: the rig keeps its offset exactly.
TEST_F(BoundedFollowing, AwayFromTheEdgesTheOffsetIsKept) {
    HeroAt({3, 0, -2});
    ExpectNear(follow->transform()->position(), Vector3{3, 0, -2} + follow->offset, 1e-3f);
}

// Ground narrower than the view: the rig stays over its middle on that axis, wherever the hero goes.
TEST_F(BoundedFollowing, AViewWiderThanTheGroundIsCentredOnIt) {
    floorCollider->transform()->set_localScale({6, 1, 80});
    follow->boundsMargin = 0.0f;
    for (const float x : {-2.5f, 2.5f}) {
        HeroAt({x, 0, 0});
        EXPECT_NEAR(follow->transform()->position().x, 0.0f, 1e-3f);
    }
}

// A rig that sees the horizon cannot be kept off the void by moving it: it follows freely.
TEST_F(BoundedFollowing, AViewOfTheHorizonIsNotBounded) {
    follow->transform()->set_rotation(Quaternion::Euler({15, 0, 0}));
    const Vector3 far{200, 11.5f, 200};
    EXPECT_EQ(follow->KeptInside(far), far);
    follow->transform()->set_rotation(Quaternion::Euler({55, 0, 0}));
    EXPECT_NE(follow->KeptInside(far), far);
}

}  // namespace
}  // namespace VelkorProject::playertest
