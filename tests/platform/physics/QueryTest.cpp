/*
 * Checks the world's queries: single and listing raycasts, sphere overlaps, bounds and closest
 * points. Most ray tests share two boxes on the z axis and ask which one is hit after a layer,
 * trigger flag, enabled state or position changes. Most expected numbers follow from the shapes'
 * sizes and poses by hand. No step is needed before a query; only one test steps the world, to let
 * a ball move.
 */
#include <algorithm>
#include <cmath>

#include "tests/platform/physics/PhysicsFixture.h"

namespace velkor::physics::test {
namespace {

class Queries : public PhysicsFixture {
   protected:
    // Along +z from the origin: a near box (layer 3) with its face at z = 4.5 and a far one (layer 4) with
    // its face at z = 9.5.
    BodyId near, far;
    // Has to run before near and far are used. The user data 1 and 2 tell the boxes apart in a
    // hit.
    void TwoBoxes() {
        near = Box(BodyType::Static, {0, 0, 5}, {1, 1, 1}, 3, 1);
        far = Box(BodyType::Static, {0, 0, 10}, {1, 1, 1}, 4, 2);
    }
    // A miss comes back as a null id, so tests can compare the result directly.
    BodyId RayHit(uint32_t mask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide) {
        RaycastHit hit;
        if (!world.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit, mask, triggers)) return {};
        return hit.body;
    }
};

TEST_F(Queries, RayHitsTheNearerColliderWithPointNormalAndDistance) {
    TwoBoxes();
    RaycastHit hit;
    // The direction has length 2, yet the distance expected below is 4.5: distances are in world
    // units, not multiples of the direction.
    ASSERT_TRUE(world.Raycast({0.2f, 0.1f, 0}, {0, 0, 2}, 100.0f, hit));
    EXPECT_EQ(hit.body, near);
    EXPECT_EQ(hit.shape, FirstShape(near));
    EXPECT_EQ(hit.bodyUserData, 1u);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    ExpectNear(hit.point, {0.2f, 0.1f, 4.5f}, 1e-3f);
    ExpectNear(hit.normal, {0, 0, -1}, 1e-3f);

    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 4.0f, hit));  // too short
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, -1}, 100.0f, hit));
    // A zero direction is a miss, not an error.
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 0}, 100.0f, hit));
}

TEST_F(Queries, RayHonoursTheLayerMask) {
    TwoBoxes();
    EXPECT_EQ(RayHit(1u << 3 | 1u << 4), near);
    // Masking out the near box lets the ray pass through it to the far one.
    EXPECT_EQ(RayHit(1u << 4), far);
    EXPECT_TRUE(RayHit(1u << 5).IsNull());
    // The collision matrix is for contacts only; queries ignore it.
    world.SetLayerCollision(3, 4, false);
    EXPECT_EQ(RayHit(), near);
}

TEST_F(Queries, RayTriggerOptionAndDisabledShapes) {
    TwoBoxes();
    world.SetShapeTrigger(FirstShape(near), true);
    EXPECT_EQ(RayHit(kAllLayers, QueryTriggers::Collide), near);
    EXPECT_EQ(RayHit(kAllLayers, QueryTriggers::Ignore), far);
    // Made solid again first, so that the change of result below is due to disabling the shape
    // alone.
    world.SetShapeTrigger(FirstShape(near), false);
    world.SetShapeEnabled(FirstShape(near), false);
    EXPECT_EQ(RayHit(), far);
    // Switches off the whole body, where the line above switched off one shape.
    world.SetBodyEnabled(far, false);
    EXPECT_TRUE(RayHit().IsNull());
}

TEST_F(Queries, RaySeesBodiesWhereTheyAreNow) {
    TwoBoxes();
    MoveTo(near, {0, 3, 5});  // teleported out of the way, no step yet
    EXPECT_EQ(RayHit(), far);
    BodyId ball = Sphere(BodyType::Dynamic, {0, 0, 20}, 0.5f);
    world.SetUseGravity(ball, false);
    world.SetVelocity(ball, {0, 0, -50});
    world.Step(kDt);  // 1 unit towards the origin
    RaycastHit hit;
    // Cast from the far side, so the ball comes before the far box. It moved from z = 20 to 19,
    // and its surface is 30 - 19 - 0.5 = 10.5 away.
    ASSERT_TRUE(world.Raycast({0, 0, 30}, {0, 0, -1}, 100.0f, hit));
    EXPECT_EQ(hit.body, ball);
    EXPECT_NEAR(hit.distance, 30.0f - 19.0f - 0.5f, 1e-3f);
}

TEST_F(Queries, RaycastAllListsEachShapeOnceNearestFirst) {
    TwoBoxes();
    // A mesh wall (two triangles facing the ray) behind both boxes: the ray crosses one triangle.
    auto wall = std::make_shared<TriangleMesh>();
    wall->vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    wall->indices = {0, 1, 2, 0, 2, 3};
    BodyId meshWall = Body(BodyType::Static, {0, 0, 15}, ShapeDesc::Mesh(wall));
    // The triangles share the diagonal x = y. Aiming at (0.3, 0.2) keeps the ray off that edge, so
    // it crosses just one of them.
    std::vector<RaycastHit> hits = world.RaycastAll({0.3f, 0.2f, 0}, {0, 0, 1}, 100.0f);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].body, near);
    EXPECT_EQ(hits[1].body, far);
    EXPECT_EQ(hits[2].body, meshWall);
    EXPECT_NEAR(hits[2].distance, 15.0f, 1e-3f);
    // The winding of the wall gives a normal of +z; the hit reports -z, towards the side the ray
    // came from.
    ExpectNear(hits[2].normal, {0, 0, -1}, 1e-3f);
    EXPECT_EQ(world.RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, 1u << 4).size(), 1u);
}

TEST_F(Queries, RayNamesTheHitColliderOfACompoundBody) {
    BodyDesc d;
    d.pose.position = {0, 0, 10};
    d.pose.scale = {2, 2, 2};
    // Under the scale of 2 this box is centred at x = -2 with its near face at z = 9, the same
    // depth as the sphere's nearest point. The distances are equal, so the shape's user data is
    // what shows which collider was hit.
    ShapeDesc left = ShapeDesc::Box({-1, 0, 0}, {1, 1, 1});
    left.userData = 7;
    ShapeDesc right = ShapeDesc::Sphere({1, 0, 0}, 0.5f);
    right.userData = 8;
    d.shapes = {left, right};
    d.type = BodyType::Kinematic;
    world.CreateBody(d);
    RaycastHit hit;
    // Scaled by 2: the sphere sits at x = 2 with radius 1.
    ASSERT_TRUE(world.Raycast({2, 0, 0}, {0, 0, 1}, 100.0f, hit));
    EXPECT_EQ(hit.shapeUserData, 8u);
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
    ASSERT_TRUE(world.Raycast({-2, 0, 0}, {0, 0, 1}, 100.0f, hit));
    EXPECT_EQ(hit.shapeUserData, 7u);
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
}

TEST_F(Queries, RayOnAScaledRotatedMeshFloor) {
    auto tile = std::make_shared<TriangleMesh>();
    tile->vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    tile->indices = {0, 2, 1, 0, 3, 2};
    BodyDesc d;
    d.pose.position = {0, 1, 0};
    d.pose.rotation = Quaternion::Euler(0, 45, 0);
    // Scale applies before rotation: the 2 x 2 tile grows to 10 x 10 and is then turned, with
    // corners 5 * 1.414 = 7.07 from the centre.
    d.pose.scale = {5, 1, 5};
    d.shapes.push_back(ShapeDesc::Mesh(tile));
    world.CreateBody(d);
    RaycastHit hit;
    // Turned by 45 degrees the 10 x 10 tile is a diamond |x| + |z| <= 7.07.
    ASSERT_TRUE(world.Raycast({6.5f, 10, 0}, {0, -1, 0}, 100.0f, hit));
    // The hit itself proves the turn: x = 6.5 would be outside an unturned tile, which ends at x =
    // 5.
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
    ExpectNear(hit.normal, {0, 1, 0}, 1e-3f);
    // From below the normal faces the ray.
    ASSERT_TRUE(world.Raycast({0, -5, 0}, {0, 1, 0}, 100.0f, hit));
    ExpectNear(hit.normal, {0, -1, 0}, 1e-3f);
    // The reverse case: an unturned tile would be hit here, but 4.5 + 4.5 = 9 is more than 7.07.
    EXPECT_FALSE(world.Raycast({4.5f, 10, 4.5f}, {0, -1, 0}, 100.0f, hit));
}

TEST_F(Queries, BrokenMeshIsReportedAndLeftOut) {
    std::vector<std::string> messages;
    // Set before the body is created, because the message is expected as soon as creation returns.
    world.SetLogger([&](const std::string& m) { messages.push_back(m); });
    auto broken = std::make_shared<TriangleMesh>();
    broken->vertices = {{0, 0, 0}, {1, 0, 0}};
    // Index 2 needs a third vertex, and there are only two.
    broken->indices = {0, 1, 2};
    BodyId body = Body(BodyType::Static, {}, ShapeDesc::Mesh(broken));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("out of range"), std::string::npos);
    // The shape keeps a valid id although queries no longer find it.
    EXPECT_TRUE(world.IsValid(FirstShape(body)));
    EXPECT_TRUE(world.OverlapSphere({}, 5.0f).empty());
}

TEST_F(Queries, OverlapSphereFindsTheRightSet) {
    BodyId touching = Box(BodyType::Static, {1.4f, 0, 0}, {1, 1, 1}, 0, 1);    // face at 0.9, inside r = 1
    BodyId inside = Sphere(BodyType::Dynamic, {0, 0, 0.2f}, 0.1f, 0, 2);       // fully inside
    BodyId outside = Box(BodyType::Static, {0, 1.8f, 0}, {1, 1, 1}, 0, 3);     // face at 1.3
    // The corner of this sphere's bounding box is only 0.92 from the origin, so a test against
    // boxes alone would wrongly list it.
    BodyId diagonal = Sphere(BodyType::Static, {1.0f, 1.0f, 0}, 0.35f, 0, 4);  // 1.414 - 0.35 > 1
    BodyId otherLayer = Sphere(BodyType::Static, {0, -1, 0}, 0.5f, 6, 5);
    ShapeDesc sensor = ShapeDesc::Sphere({}, 0.3f);
    sensor.isTrigger = true;
    BodyId trigger = Body(BodyType::Static, {-0.8f, 0, 0}, sensor, 0, 6);
    // Lies well within the query sphere, so only its disabled shape keeps it out of the results.
    BodyId disabled = Sphere(BodyType::Static, {0, 0, -0.5f}, 0.2f, 0, 7);
    world.SetShapeEnabled(FirstShape(disabled), false);
    (void)outside;
    (void)diagonal;

    auto bodies = [&](uint32_t mask, QueryTriggers triggers) {
        std::vector<BodyId> out;
        for (const OverlapHit& h : world.OverlapSphere({0, 0, 0}, 1.0f, mask, triggers)) {
            EXPECT_EQ(h.bodyUserData, world.GetBodyUserData(h.body));
            out.push_back(h.body);
        }
        return out;
    };
    // Comparing vectors also fixes the order, which here is the order of creation.
    EXPECT_EQ(bodies(kAllLayers, QueryTriggers::Collide),
              (std::vector<BodyId>{touching, inside, otherLayer, trigger}));
    EXPECT_EQ(bodies(kAllLayers, QueryTriggers::Ignore), (std::vector<BodyId>{touching, inside, otherLayer}));
    // The mask has every bit but 6, which drops otherLayer; the trigger is dropped by the Ignore
    // option.
    EXPECT_EQ(bodies(~(1u << 6), QueryTriggers::Ignore), (std::vector<BodyId>{touching, inside}));
}

TEST_F(Queries, OverlapListsEachColliderOfACompound) {
    BodyDesc d;
    d.type = BodyType::Dynamic;
    d.useGravity = false;
    d.shapes = {ShapeDesc::Sphere({-2, 0, 0}, 0.5f), ShapeDesc::Sphere({2, 0, 0}, 0.5f),
                ShapeDesc::Sphere({0, 5, 0}, 0.5f)};
    BodyId body = world.CreateBody(d);
    // The spheres at x = -2 and x = 2 come within 1.5 of the origin, inside 1.6; the third is 4.5
    // away. One body yields two hits, in the order of its shapes.
    const std::vector<OverlapHit> hits = world.OverlapSphere({0, 0, 0}, 1.6f);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].shape, world.GetShapes(body)[0]);
    EXPECT_EQ(hits[1].shape, world.GetShapes(body)[1]);
}

TEST_F(Queries, BoundsFollowRotationScaleAndShapes) {
    BodyDesc d;
    d.pose.position = {10, 0, 0};
    d.pose.rotation = Quaternion::Euler(0, 45, 0);
    d.shapes.push_back(ShapeDesc::Box({}, {2, 2, 2}));
    BodyId turned = world.CreateBody(d);
    // Turned by 45 degrees about y, the 2 x 2 footprint reaches half its diagonal along x and z,
    // while y stays at 1.
    const float r = std::sqrt(2.0f);
    const Bounds b = world.GetBounds(FirstShape(turned));
    ExpectNear(b.min, {10 - r, -1, -r}, 1e-4f);
    ExpectNear(b.max, {10 + r, 1, r}, 1e-4f);

    // A body's bounds cover its enabled shapes; the capsule runs along x and is scaled.
    BodyDesc c;
    c.pose.position = {0, 5, 0};
    c.pose.scale = {2, 1, 1};
    c.shapes = {ShapeDesc::Capsule({1, 0, 0}, 0.5f, 2.0f, 0), ShapeDesc::Sphere({0, 3, 0}, 0.5f)};
    BodyId pair = world.CreateBody(c);
    // Capsule: centre x = 2, length 4, radius 0.5. Sphere: radius 0.5 * 2 (largest scale) at y = 8.
    Bounds whole = world.GetBounds(pair);
    // The capsule covers x 0 to 4 and y 4.5 to 5.5, the sphere x -1 to 1 and y 7 to 9; the body's
    // bounds are the union.
    ExpectNear(whole.min, {-1, 4.5f, -1}, 1e-4f);
    ExpectNear(whole.max, {4, 9, 1}, 1e-4f);
    world.SetShapeEnabled(world.GetShapes(pair)[1], false);
    // With the sphere disabled the box shrinks to the capsule alone.
    whole = world.GetBounds(pair);
    ExpectNear(whole.min, {0, 4.5f, -0.5f}, 1e-4f);
    ExpectNear(whole.max, {4, 5.5f, 0.5f}, 1e-4f);
}

TEST_F(Queries, ClosestPointOnBoundsClampsToTheBox) {
    // The bounds run from (-1, 0, -2) to (1, 2, 2), and each coordinate is clamped on its own:
    // (-3, 5, 9) becomes (-1, 2, 2).
    BodyId box = Box(BodyType::Static, {0, 1, 0}, {2, 2, 4});
    struct Case {
        Vector3 point, expected;
    };
    const Case cases[] = {
        {{5, 1, 0}, {1, 1, 0}},                // beside a face
        {{-3, 5, 9}, {-1, 2, 2}},              // beyond a corner
        {{0.5f, 1.5f, -1}, {0.5f, 1.5f, -1}},  // inside: the point itself
    };
    for (const Case& c : cases) {
        // Asked by body and by shape; with a single shape both must agree.
        ExpectNear(world.ClosestPointOnBounds(box, c.point), c.expected, 1e-5f);
        ExpectNear(world.ClosestPointOnBounds(FirstShape(box), c.point), c.expected, 1e-5f);
    }
    // A disabled shape has empty bounds at the body position.
    world.SetShapeEnabled(FirstShape(box), false);
    ExpectNear(world.ClosestPointOnBounds(FirstShape(box), {5, 5, 5}), {0, 1, 0}, 0.0f);
}

}  // namespace
}  // namespace velkor::physics::test
