// Which bounding spheres the renderer keeps for a view: only those wholly outside its clip volume
// may go, and nothing that reaches into it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/render/FrustumPlanes.h"

using namespace velkor;

namespace {

struct SphereCase {
    const char* name;
    Vector3 centre;
    float radius;
    bool kept;
};

// A camera at (0, 10, -10) looking down at 45 degrees at the origin, 60 degrees tall, 16:9,
// clipping at 0.3 and 50.
Matrix4x4 CameraViewProjection() {
    const Matrix4x4 world = Matrix4x4::TRS({0, 10, -10}, Quaternion::Euler({45, 0, 0}), {1, 1, 1});
    return Matrix4x4::Perspective(60.0f, 16.0f / 9.0f, 0.3f, 50.0f) * world.inverse();
}

class CameraView : public ::testing::TestWithParam<SphereCase> {};

TEST_P(CameraView, KeepsWhatReachesTheView) {
    const SphereCase& c = GetParam();
    const FrustumPlanes planes = FrustumPlanes::FromViewProjection(CameraViewProjection());
    EXPECT_EQ(planes.Intersects(c.centre, c.radius), c.kept);
}

// The view's left edge at the origin's depth: the camera sees 14.1 units ahead along its axis, so
// half the view's width there is about 14.1 * tan(30) * 16 / 9 = 14.5.
INSTANTIATE_TEST_SUITE_P(
    Spheres, CameraView,
    ::testing::Values(SphereCase{"AtTheCentre", {0, 0, 0}, 0.5f, true},
                      SphereCase{"BehindTheCamera", {0, 12, -12}, 1.0f, false},
                      SphereCase{"BeyondTheFarPlane", {0, -30, 30}, 2.0f, false},
                      SphereCase{"PastTheLeftEdge", {-17, 0, 0}, 1.0f, false},
                      SphereCase{"PastTheLeftEdgeButReachingIn", {-17, 0, 0}, 3.5f, true},
                      SphereCase{"StraddlingTheRightEdge", {14.5f, 0, 0}, 0.5f, true},
                      SphereCase{"InFrontOfTheNearPlane", {0, 10, -10}, 0.1f, false},
                      SphereCase{"AroundTheEye", {0, 10, -10}, 0.5f, true},
                      SphereCase{"AboveTheTopEdge", {0, 20, 5}, 1.0f, false}),
    [](const ::testing::TestParamInfo<SphereCase>& c) { return std::string(c.param.name); });

// The shadow map's box: an orthographic volume, its depth range the light's reach.
TEST(FrustumPlanes, OrthographicBoxKeepsOnlyWhatReachesTheBox) {
    const FrustumPlanes box = FrustumPlanes::FromViewProjection(Matrix4x4::Ortho(-5, 5, -5, 5, 1, 21));
    EXPECT_TRUE(box.Intersects({0, 0, 10}, 0.1f));
    EXPECT_TRUE(box.Intersects({5.4f, 0, 10}, 0.5f));   // pokes in from the side
    EXPECT_FALSE(box.Intersects({5.6f, 0, 10}, 0.5f));  // just outside it
    EXPECT_FALSE(box.Intersects({0, 0, 0.4f}, 0.5f));   // before the near plane
    EXPECT_TRUE(box.Intersects({0, 0, 0.6f}, 0.5f));
    EXPECT_FALSE(box.Intersects({0, -7, 22}, 1.0f));
}

// A matrix without volume (a camera of zero size) must not make the renderer drop everything.
TEST(FrustumPlanes, DegenerateMatrixKeepsEverything) {
    Matrix4x4 zero;
    zero.m.fill(0.0f);
    const FrustumPlanes planes = FrustumPlanes::FromViewProjection(zero);
    EXPECT_TRUE(planes.Intersects({100, -50, 3}, 0.0f));
}

}  // namespace
