// Where the directional light's shadow map looks, and when shadows are drawn at all.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/ShadowFrustum.h"
#include "platform/ui/Screen.h"

using namespace velkor;

namespace {

// Checks the shadow frustum by arithmetic alone, with no window or GPU. Tests pose a camera, turn
// Euler angles into a light direction and hand both to ShadowFrustum::Fit, then push world points
// through the resulting matrix and see where they land in the map's -1 to 1 range. A last group
// asks ShadowFrustum::Wanted whether a given light and quality level call for a map at all. Screen
// and QualitySettings are static, so they are reset on both sides of each test.
class ShadowFrustumFixture : public ::testing::Test {
   protected:
    void SetUp() override {
        RegisterRenderTypes();
        Screen::Reset();
        QualitySettings::Reset();
    }
    void TearDown() override {
        Screen::Reset();
        QualitySettings::Reset();
    }

    // The default far plane of 120 lies beyond the shadow distances used here (25 to 40), so it
    // does not shorten the covered slice unless a test lowers it.
    Camera* MakeCamera(Vector3 position, Vector3 euler, float farPlane = 120.0f) {
        GameObject* go = GameObject::Create("Main Camera");
        go->transform()->set_position(position);
        go->transform()->set_eulerAngles(euler);
        auto* c = go->AddComponent<Camera>();
        c->fieldOfView = 50.0f;
        c->farClipPlane = farPlane;
        return c;
    }

    // A light shines along its own +z axis, so the direction is that axis turned by the angles: a
    // pitch of 90 gives (0, -1, 0), straight down.
    static Vector3 LightDirection(Vector3 euler) { return Quaternion::Euler(euler) * Vector3{0, 0, 1}; }

    Runtime rt;
};

Vector3 Clip(const ShadowFrustum& f, Vector3 world) {
    return f.viewProjection.MultiplyPoint(world);
}

struct FitCase {
    const char* name;
    Vector3 cameraPosition, cameraEuler, lightEuler;
    float distance;
};

class ShadowFit : public ShadowFrustumFixture, public ::testing::WithParamInterface<FitCase> {};

// Every corner of the covered slice of the view lands inside the map, and so does a caster standing
// up to the margin towards the light from any of them.
TEST_P(ShadowFit, CoversTheViewSliceAndCastersTowardsTheLight) {
    const FitCase& c = GetParam();
    Camera* camera = MakeCamera(c.cameraPosition, c.cameraEuler);
    const Vector3 dir = LightDirection(c.lightEuler);
    const ShadowFrustum f = ShadowFrustum::Fit(*camera, dir, c.distance, 2048);
    Vector3 corners[8];
    // Uses the same distance as the call to Fit, so the corners are those of the slice the map has
    // to cover.
    ShadowFrustum::ViewCorners(*camera, camera->nearClipPlane, c.distance, corners);
    for (const Vector3& p : corners) {
        // Subtracting dir steps towards the light. Stopping half a unit short of the margin keeps
        // rounding at the depth limit from failing the check.
        for (const Vector3& q : {p, p - dir * (ShadowFrustum::kDefaultCasterMargin - 0.5f)}) {
            const Vector3 clip = Clip(f, q);
            EXPECT_LE(std::fabs(clip.x), 1.0f) << q.x << "," << q.y << "," << q.z;
            EXPECT_LE(std::fabs(clip.y), 1.0f) << q.x << "," << q.y << "," << q.z;
            EXPECT_LE(std::fabs(clip.z), 1.0f) << q.x << "," << q.y << "," << q.z;
        }
    }
    // Depth grows the way the light travels.
    const Vector3 mid = f.centre;
    EXPECT_LT(Clip(f, mid).z, Clip(f, mid + dir).z);
    // A point well beyond the margin behind the light falls outside the depth range.
    EXPECT_LT(Clip(f, mid - dir * (f.radius + ShadowFrustum::kDefaultCasterMargin + 5.0f)).z, -1.0f);
    // The map is a square as wide as the bounding sphere: texel size times resolution gives 2 *
    // radius.
    EXPECT_NEAR(f.texelSize * static_cast<float>(f.resolution), 2.0f * f.radius, 1e-3f);
}

// The straight-down sun runs parallel to the world's up axis, where a basis built from that axis
// alone would collapse. The case names end up in the test names, so they may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Poses, ShadowFit,
    ::testing::Values(FitCase{"arena_play_view", {0, 12, -13}, {50.7f, 0, 0}, {55, -35, 0}, 40},
                      FitCase{"low_home_view", {0, 1.6f, -6}, {5, 180, 0}, {30, 120, 0}, 30},
                      FitCase{"sun_straight_down", {3, 8, -2}, {35, 20, 0}, {90, 0, 0}, 25},
                      FitCase{"grazing_light", {-10, 5, 4}, {20, -60, 0}, {4, 10, 0}, 40}),
    [](const ::testing::TestParamInfo<FitCase>& p) { return std::string(p.param.name); });

TEST_F(ShadowFrustumFixture, SizeStaysWhenTheCameraTurnsAndShrinksWithTheFarPlane) {
    Camera* camera = MakeCamera({0, 12, -13}, {50, 0, 0});
    const Vector3 dir = LightDirection({55, -35, 0});
    const ShadowFrustum a = ShadowFrustum::Fit(*camera, dir, 40, 1024);
    camera->transform()->set_eulerAngles({38, 73, 0});
    const ShadowFrustum b = ShadowFrustum::Fit(*camera, dir, 40, 1024);
    // The size depends on the shape of the view slice and not on where it points; a radius that
    // changed with the camera's turn would resize the texels and make shadow edges shimmer.
    EXPECT_FLOAT_EQ(a.radius, b.radius);
    EXPECT_FLOAT_EQ(a.texelSize, b.texelSize);
    // Proves the turn reached Fit, since equal radii would also come out if the camera's pose were
    // ignored.
    EXPECT_GT(Vector3::Distance(a.centre, b.centre), 1.0f);

    // The far plane caps the shadow distance.
    camera->farClipPlane = 15.0f;
    const ShadowFrustum near = ShadowFrustum::Fit(*camera, dir, 40, 1024);
    // The covered depth falls from 40 to 15, a ratio of 0.375, so a bound of 0.6 leaves slack.
    EXPECT_LT(near.radius, 0.6f * a.radius);
}

// While the camera glides, a fixed point of the world stays at the same place within its shadow
// texel, so the edges of still shadows do not crawl.
TEST_F(ShadowFrustumFixture, MovesInWholeTexels) {
    Camera* camera = MakeCamera({0, 12, -13}, {50.7f, 0, 0});
    const Vector3 dir = LightDirection({55, -35, 0});
    const Vector3 post{2.3f, 0.0f, 1.7f};
    // Maps clip -1..1 to 0..resolution: at 2048 texels, clip 0 is texel 1024 and clip 0.5 is texel
    // 1536. The fraction is kept, because it is what the test compares.
    auto texel = [&](const ShadowFrustum& f) {
        const Vector3 clip = Clip(f, post);
        return Vector2{(clip.x * 0.5f + 0.5f) * static_cast<float>(f.resolution),
                       (clip.y * 0.5f + 0.5f) * static_cast<float>(f.resolution)};
    };
    const ShadowFrustum first = ShadowFrustum::Fit(*camera, dir, 40, 2048);
    const Vector2 t0 = texel(first);
    for (float step : {0.013f, 0.21f, 0.37f, 1.9f}) {
        // Each step is measured from the starting pose, not from the previous one, so errors do
        // not add up over the loop.
        camera->transform()->set_position(Vector3{0, 12, -13} + Vector3{step, 0.0f, 0.7f * step});
        const ShadowFrustum moved = ShadowFrustum::Fit(*camera, dir, 40, 2048);
        const Vector2 t = texel(moved);
        // Leaves the signed distance to the nearest whole texel: a shift of 12.99 gives -0.01 and
        // passes, one of 12.4 gives 0.4 and fails.
        const float fx = (t.x - t0.x) - std::round(t.x - t0.x);
        const float fy = (t.y - t0.y) - std::round(t.y - t0.y);
        EXPECT_NEAR(fx, 0.0f, 0.02f) << "step " << step;
        EXPECT_NEAR(fy, 0.0f, 0.02f) << "step " << step;
    }
}

TEST_F(ShadowFrustumFixture, LightRotationIsAnOrthonormalBasisAlongTheLight) {
    // Straight down and straight up are the directions parallel to the world's up axis. The
    // slanted one has a length of about 0.99 and is passed as it is, so LightRotation must not
    // rely on a unit vector.
    for (const Vector3 dir :
         {Vector3{0, -1, 0}, Vector3{0, 1, 0}, Vector3{0.3f, -0.8f, 0.5f}, Vector3{1, 0, 0}}) {
        const Matrix4x4 r = ShadowFrustum::LightRotation(dir);
        const Vector3 z = r.MultiplyVector(dir.normalized());
        EXPECT_NEAR(z.x, 0.0f, 1e-5f);
        EXPECT_NEAR(z.y, 0.0f, 1e-5f);
        EXPECT_NEAR(z.z, 1.0f, 1e-5f);
        // The light's own axes in the world: unit, square to each other and left-handed like the
        // world (x cross y is the light's direction), so nothing is mirrored in the map.
        const Matrix4x4 back = r.inverse();
        const Vector3 x = back.MultiplyVector({1, 0, 0}), y = back.MultiplyVector({0, 1, 0});
        EXPECT_NEAR(x.magnitude(), 1.0f, 1e-5f);
        EXPECT_NEAR(y.magnitude(), 1.0f, 1e-5f);
        EXPECT_NEAR(Vector3::Dot(x, y), 0.0f, 1e-5f);
        const Vector3 along = Vector3::Cross(x, y);
        EXPECT_NEAR(Vector3::Distance(along, dir.normalized()), 0.0f, 1e-5f);
    }
}

TEST_F(ShadowFrustumFixture, ShadowsAreWantedForADirectionalLightWhenTheQualityLevelAllows) {
    GameObject* go = GameObject::Create("Moon");
    auto* moon = go->AddComponent<Light>();
    moon->type = LightType::Directional;
    moon->shadows = true;

    struct Level {
        int index;
        bool shadows;
        int resolution;
    };
    for (const Level l : {Level{0, false, 1024}, Level{1, true, 1024}, Level{2, true, 2048}}) {
        // Selecting a level loads its shadow switch and resolution, replacing whatever was set by
        // hand before.
        QualitySettings::SetQualityLevel(l.index);
        EXPECT_EQ(QualitySettings::shadows(), l.shadows) << l.index;
        EXPECT_EQ(QualitySettings::shadowResolution(), l.resolution) << l.index;
        EXPECT_EQ(ShadowFrustum::Wanted(moon), l.shadows) << l.index;
    }
    EXPECT_LT(QualitySettings::presets()[0].shadowDistance, QualitySettings::presets()[2].shadowDistance);

    // Switched on by hand at the lowest level, off again by the next level change.
    QualitySettings::SetQualityLevel(0);
    QualitySettings::set_shadows(true);
    EXPECT_TRUE(ShadowFrustum::Wanted(moon));
    QualitySettings::SetQualityLevel(0);
    EXPECT_FALSE(ShadowFrustum::Wanted(moon));

    QualitySettings::SetQualityLevel(2);
    // Resolution has two edges: 0 turns shadows off, while too large a value is cut to 4096. The
    // distance, in contrast, is raised to at least 1.
    QualitySettings::set_shadowResolution(0);
    EXPECT_FALSE(ShadowFrustum::Wanted(moon)) << "a map of no texels draws nothing";
    QualitySettings::set_shadowResolution(99999);
    EXPECT_EQ(QualitySettings::shadowResolution(), 4096);
    QualitySettings::set_shadowDistance(-3.0f);
    EXPECT_FLOAT_EQ(QualitySettings::shadowDistance(), 1.0f);

    // Brings the preset values back after the edits above, so a false answer below can only come
    // from the light.
    QualitySettings::SetQualityLevel(2);
    // From here each check breaks one condition of the light and mends the one before it, so no
    // two reasons for a false answer overlap.
    moon->shadows = false;
    EXPECT_FALSE(ShadowFrustum::Wanted(moon));
    moon->shadows = true;
    moon->type = LightType::Point;
    EXPECT_FALSE(ShadowFrustum::Wanted(moon)) << "point lights cast no shadows";
    moon->type = LightType::Directional;
    moon->intensity = 0.0f;
    EXPECT_FALSE(ShadowFrustum::Wanted(moon));
    // Null is a valid argument and means no shadows, so a caller without a light needs no check of
    // its own.
    EXPECT_FALSE(ShadowFrustum::Wanted(nullptr));
}

}  // namespace
