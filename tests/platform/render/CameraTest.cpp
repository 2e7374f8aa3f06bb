/*
 * Checks a Camera's conversions between world, viewport and screen space, and the choice of the
 * main camera, against values worked out by hand. Cameras take their pose from a Transform and
 * their aspect from the shared Screen, which is 1920 x 1080 after a reset. Screen points hold
 * pixels counted from the bottom left in x and y and the depth along the view direction in z, so
 * the way back to the world needs that depth.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/Screen.h"

using namespace velkor;

namespace {

class CameraFixture : public ::testing::Test {
   protected:
    void SetUp() override {
        RegisterRenderTypes();
        // Screen is state shared between tests, and one of them sets 1000 x 1000; resetting before
        // and after keeps that from reaching the others.
        Screen::Reset();
    }
    void TearDown() override { Screen::Reset(); }

    Camera* MakeCamera(const char* name, Vector3 position, Vector3 euler) {
        GameObject* go = GameObject::Create(name);
        go->transform()->set_position(position);
        go->transform()->set_eulerAngles(euler);
        return go->AddComponent<Camera>();
    }

    Runtime rt;
};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

// Half of a 60 degree vertical field of view: at depth d the view reaches d * kTan30 up and down,
// about 5.77 at depth 10, and kAspect times that to the sides.
const float kTan30 = std::tan(30.0f * Mathf::Deg2Rad);
const float kAspect = 1920.0f / 1080.0f;

struct Projection {
    const char* name;
    Vector3 cameraPosition;
    Vector3 cameraEuler;
    Vector3 world;
    Vector3 screen;
};

class WorldToScreen : public CameraFixture, public ::testing::WithParamInterface<Projection> {};

TEST_P(WorldToScreen, LandsWhereThePerspectiveOfTheTransformPutsIt) {
    const Projection& p = GetParam();
    Camera* cam = MakeCamera("Cam", p.cameraPosition, p.cameraEuler);
    ExpectNear(cam->WorldToScreenPoint(p.world), p.screen, 0.05f);
}

// In QuarterRightQuarterDown the half height at depth 4 is 4 * kTan30, so an offset of 2 * kTan30
// covers half of it: x = 960 + 480 = 1440 and y = 540 - 270 = 270.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorldToScreen,
    ::testing::Values(
        Projection{"StraightAhead", {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {960, 540, 10}},
        Projection{"TopEdge", {0, 0, 0}, {0, 0, 0}, {0, 10 * kTan30, 10}, {960, 1080, 10}},
        Projection{"LeftEdge", {0, 0, 0}, {0, 0, 0}, {-10 * kTan30 * kAspect, 0, 10}, {0, 540, 10}},
        Projection{"QuarterRightQuarterDown",
                   {0, 0, 0},
                   {0, 0, 0},
                   {2 * kTan30 * kAspect, -2 * kTan30, 4},
                   {1440, 270, 4}},
        Projection{
            "FollowCameraLookingDown", {0, 10, -10}, {45, 0, 0}, {0, 0, 0}, {960, 540, std::sqrt(200.0f)}},
        // Turned to face +x, the camera's right is -z.
        Projection{"TurnedRight", {0, 0, 0}, {0, 90, 0}, {5, 0, -5 * kTan30* kAspect}, {1920, 540, 5}},
        Projection{"Offset", {3, 1, 2}, {0, 0, 0}, {3, 1, 12}, {960, 540, 10}}),
    [](const ::testing::TestParamInfo<Projection>& i) { return std::string(i.param.name); });

TEST_F(CameraFixture, ScreenPointToRayRoundTripsWorldToScreenPoint) {
    Camera* cam = MakeCamera("Cam", {2, 14, -9}, {55, 20, 0});
    const Vector3 worldPoints[] = {{0, 0, 0}, {4, 0, 6}, {-7, 1.8f, 3}, {10, 0, 12}};
    for (Vector3 w : worldPoints) {
        const Vector3 s = cam->WorldToScreenPoint(w);
        const Ray ray = cam->ScreenPointToRay(Vector2{s.x, s.y});
        EXPECT_NEAR(ray.direction.magnitude(), 1.0f, 1e-5f);
        // The ray starts on the near plane and passes through the point.
        EXPECT_NEAR(Vector3::Dot(ray.origin - cam->transform()->position(), cam->transform()->forward()),
                    cam->nearClipPlane, 1e-3f);
        const Vector3 toPoint = w - ray.origin;
        // With a unit direction this dot product is the distance along the ray to the point
        // nearest w, which must then be w itself.
        const float along = Vector3::Dot(toPoint, ray.direction);
        EXPECT_GT(along, 0.0f);
        EXPECT_NEAR((ray.GetPoint(along) - w).magnitude(), 0.0f, 1e-3f);
        // And back from the screen with the depth.
        ExpectNear(cam->ScreenToWorldPoint(s), w, 1e-3f);
    }
}

TEST_F(CameraFixture, ViewportPointsAndTheScreenSize) {
    Camera* cam = MakeCamera("Cam", {0, 5, 0}, {90, 0, 0});  // looking straight down
    // The camera is 5 above the origin, so the viewport centre at depth 5 lands on it.
    ExpectNear(cam->ViewportToWorldPoint({0.5f, 0.5f, 5}), {0, 0, 0}, 1e-4f);
    // Viewport top is screen up, which looking down is world +z.
    EXPECT_GT(cam->ViewportToWorldPoint({0.5f, 1.0f, 5}).z, 0.0f);
    ExpectNear(cam->WorldToViewportPoint(cam->ViewportToWorldPoint({0.2f, 0.7f, 3})), {0.2f, 0.7f, 3}, 1e-4f);

    // The size changes after the camera was made, so aspect() has to follow the Screen.
    Screen::SetResolution(1000, 1000);
    EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
    EXPECT_EQ(cam->pixelWidth(), 1000);
    // With a square screen the horizontal edge sits at the same angle as the vertical one.
    ExpectNear(cam->WorldToScreenPoint({5 * kTan30, 0, 0}), {1000, 500, 5}, 0.05f);
}

TEST_F(CameraFixture, OrthographicKeepsSizesWhateverTheDepth) {
    Camera* cam = MakeCamera("Cam", {0, 0, 0}, {0, 0, 0});
    cam->orthographic = true;
    // Half the view height: y = 5 lies on the top edge, pixel 1080, at depth 3 and at 300 alike.
    cam->orthographicSize = 5;
    ExpectNear(cam->WorldToScreenPoint({0, 5, 3}), {960, 1080, 3}, 0.05f);
    ExpectNear(cam->WorldToScreenPoint({0, 5, 300}), {960, 1080, 300}, 0.05f);
    // Pixel (0, 0) is the bottom left corner, so the ray starts 5 * kAspect, about 8.89, to the
    // left and 5 down, and runs parallel to the view.
    const Ray ray = cam->ScreenPointToRay(Vector2{0, 0});
    ExpectNear(ray.direction, {0, 0, 1}, 1e-5f);
    ExpectNear(ray.origin, {-5 * kAspect, -5, cam->nearClipPlane}, 1e-3f);
}

TEST_F(CameraFixture, ProjectionMatrixAgreesWithThePointConversions) {
    Camera* cam = MakeCamera("Cam", {1, 3, -4}, {30, -15, 0});
    const Vector3 w{2, 0, 5};
    // MultiplyPoint includes the divide by w, giving -1 to 1 across the view; (ndc + 1) / 2 below
    // maps that to the viewport's 0 to 1, so 0 becomes 0.5.
    const Vector3 ndc = (cam->projectionMatrix() * cam->worldToCameraMatrix()).MultiplyPoint(w);
    const Vector3 vp = cam->WorldToViewportPoint(w);
    EXPECT_NEAR((ndc.x + 1) / 2, vp.x, 1e-4f);
    EXPECT_NEAR((ndc.y + 1) / 2, vp.y, 1e-4f);
    EXPECT_GT(ndc.z, -1.0f);
    EXPECT_LT(ndc.z, 1.0f);
}

TEST_F(CameraFixture, MainIsTheEnabledTaggedCameraElseTheFirstEnabled) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = MakeCamera("First", {}, {});
    Camera* tagged = MakeCamera("Tagged", {}, {});
    tagged->gameObject()->set_tag("MainCamera");
    EXPECT_EQ(Camera::main(), tagged);
    tagged->set_enabled(false);
    EXPECT_EQ(Camera::main(), first);
    // An inactive object takes its camera out of the choice just as a disabled component does.
    first->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    tagged->set_enabled(true);
    EXPECT_EQ(Camera::main(), tagged);
    // First is still inactive, so one camera is listed although two exist.
    EXPECT_EQ(Camera::allCameras().size(), 1u);
}

}  // namespace
