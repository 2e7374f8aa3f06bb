/*
 * Casts rays and overlap spheres at small scenes, and reads bounds, closest points and walkable
 * triangles straight from colliders. The query tests share two boxes on the z axis, and their rays
 * mostly start at the origin and run along +z, so an expected distance is the z of the face that
 * is hit. A change to a transform, layer or trigger flag reaches the queries only after
 * Physics::SyncTransforms or a stepped frame, so the tests do one of these between changing and
 * asking. The geometry tests need neither, because a collider answers from its current fields and
 * transform.
 */
#include "tests/platform/physics/ComponentFixture.h"

namespace velkor::components_test {
namespace {

// Two boxes on the +z axis, the near one at z = 5 and the far one at z = 10.
class ComponentQueries : public PhysicsComponents {
   protected:
    BoxCollider* nearBox = nullptr;
    BoxCollider* farBox = nullptr;
    // The base set-up registers the physics types, so it runs before the first collider is added.
    void SetUp() override {
        PhysicsComponents::SetUp();
        nearBox = Box("Near", {0, 0, 5}, {1, 1, 1});
        farBox = Box("Far", {0, 0, 10}, {1, 1, 1});
    }
    // Folds a miss into nullptr, so one comparison can state both whether the ray hit and what it
    // hit.
    Collider* FirstHit(int mask = Physics::DefaultRaycastLayers,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        RaycastHit hit;
        return Physics::Raycast({}, Vector3::forward(), hit, Physics::Infinity, mask, triggers)
                   ? hit.collider()
                   : nullptr;
    }
};

TEST_F(ComponentQueries, RayHitsTheNearerColliderWithPointNormalAndDistance) {
    RaycastHit hit;
    // The direction has length 2, yet the distance comes back in world units: the near face is at
    // 5 - 0.5 = 4.5, not at half of that.
    ASSERT_TRUE(Physics::Raycast({}, {0, 0, 2}, hit));
    EXPECT_EQ(hit.collider(), nearBox);
    EXPECT_EQ(hit.transform(), nearBox->transform());
    EXPECT_EQ(hit.rigidbody(), nullptr);
    EXPECT_NEAR(hit.distance(), 4.5f, 1e-4f);
    ExpectNear(hit.point(), {0, 0, 4.5f}, 1e-4f);
    ExpectNear(hit.normal(), {0, 0, -1}, 1e-4f);
    // A limit of 4.4 ends just short of the face at 4.5.
    EXPECT_FALSE(Physics::Raycast({}, Vector3::forward(), 4.4f));
    EXPECT_FALSE(Physics::Raycast({}, Vector3::back()));

    const auto all = Physics::RaycastAll({}, Vector3::forward());
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider(), nearBox);
    EXPECT_EQ(all[1].collider(), farBox);
}

TEST_F(ComponentQueries, LayerMaskSkipsLayersAndIgnoreRaycastIsSkippedByDefault) {
    nearBox->gameObject()->set_layer(8);
    Physics::SyncTransforms();  // the layer reaches the world at the next step or sync
    EXPECT_EQ(FirstHit(), nearBox);
    // Clearing only bit 8 makes the ray pass through the near box and go on to the far one.
    EXPECT_EQ(FirstHit(~(1 << 8)), farBox);
    EXPECT_EQ(FirstHit(1 << 8), nearBox);
    EXPECT_EQ(FirstHit(0), nullptr);
    nearBox->gameObject()->set_layer(2);  // "Ignore Raycast"
    // A stepped frame carries the layer change into the world just as the explicit sync does
    // above.
    Frames(1);
    EXPECT_EQ(FirstHit(), farBox);
    EXPECT_EQ(FirstHit(Physics::AllLayers), nearBox);
}

TEST_F(ComponentQueries, TriggerOptionDecidesWhetherTriggersAreHit) {
    nearBox->isTrigger = true;
    Physics::SyncTransforms();
    EXPECT_EQ(FirstHit(Physics::DefaultRaycastLayers, QueryTriggerInteraction::Collide), nearBox);
    EXPECT_EQ(FirstHit(Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore), farBox);
    EXPECT_EQ(FirstHit(), nearBox);  // queriesHitTriggers starts true
    // The global switch acts on the next query without a sync, and it is consulted only for
    // UseGlobal: an explicit Collide still hits the trigger.
    Physics::set_queriesHitTriggers(false);
    EXPECT_EQ(FirstHit(), farBox);
    EXPECT_EQ(FirstHit(Physics::DefaultRaycastLayers, QueryTriggerInteraction::Collide), nearBox);
}

TEST_F(ComponentQueries, HitOnAChildColliderNamesTheRigidbodyAndItsTransform) {
    GameObject* root = Make("Root", {0, 0, 3});
    Rigidbody* rb = Rigid(root->transform(), true);
    GameObject* part = Make("Part");
    // Passing false keeps the local pose, so the part moves from the origin to its parent at z =
    // 3. Its sphere then starts at 3 - 0.5 = 2.5, in front of the near box.
    part->transform()->SetParent(root->transform(), false);
    part->AddComponent<SphereCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({}, Vector3::forward(), hit));
    EXPECT_EQ(hit.collider()->gameObject(), part);
    EXPECT_EQ(hit.rigidbody(), rb);
    // The hit's transform is that of the rigidbody's object, while the collider still identifies
    // the child.
    EXPECT_EQ(hit.transform(), root->transform());
    EXPECT_NEAR(hit.distance(), 2.5f, 1e-4f);
}

TEST_F(ComponentQueries, QueriesSeeMovedTransformsAfterAStepOrASync) {
    auto distance = [] {
        RaycastHit hit;
        // A miss gives -1, which none of the expected distances can match.
        return Physics::Raycast({}, Vector3::forward(), hit) ? hit.distance() : -1.0f;
    };
    EXPECT_NEAR(distance(), 4.5f, 1e-4f);  // built on demand where the box is now
    nearBox->transform()->set_position({0, 0, 7});
    EXPECT_NEAR(distance(), 4.5f, 1e-4f);  // still where the last step saw it
    Physics::SyncTransforms();
    EXPECT_NEAR(distance(), 6.5f, 1e-4f);
    nearBox->transform()->set_position({0, 0, 3});
    Frames(1);
    EXPECT_NEAR(distance(), 2.5f, 1e-4f);
}

TEST_F(ComponentQueries, ColliderRaycastSeesOnlyThatCollider) {
    RaycastHit hit;
    // The near box stands in the way at 4.5 but is not considered; the far face is at 10 - 0.5 =
    // 9.5.
    ASSERT_TRUE(farBox->Raycast({}, Vector3::forward(), hit, 100.0f));
    EXPECT_EQ(hit.collider(), farBox);
    EXPECT_NEAR(hit.distance(), 9.5f, 1e-4f);
    EXPECT_FALSE(farBox->Raycast({}, Vector3::forward(), hit, 9.0f));
}

TEST_F(ComponentQueries, OverlapSphereReturnsTheCollidersItTouches) {
    SphereCollider* trigger = Sphere("Trigger", {0, 0, 6.5f}, 0.5f, true);
    // Joins the names in the order returned, so the comparisons below also pin down that order.
    auto names = [](const std::vector<Collider*>& cs) {
        std::string out;
        for (Collider* c : cs) out += c->gameObject()->name() + " ";
        return out;
    };
    // Radius 1.6 around z = 7: reaches the near box face (z 5.5) and the trigger, not the far box (z 9.5).
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 7}, 1.6f)), "Near Trigger ");
    EXPECT_EQ(
        names(Physics::OverlapSphere({0, 0, 7}, 1.6f, Physics::AllLayers, QueryTriggerInteraction::Ignore)),
        "Near ");
    // Radius 3 spans z from 4 to 10 and so reaches the far box. The trigger is closest to the
    // center but comes last, so the order is not by distance; it matches the order of creation.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 7}, 3.0f)), "Near Far Trigger ");
    trigger->gameObject()->set_layer(9);
    Physics::SyncTransforms();
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 7}, 1.6f, 1 << 9)), "Trigger ");
    // This small sphere lies wholly inside the near box, so overlap counts the volume and not just
    // the surface.
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 5}, 0.1f));
    EXPECT_FALSE(Physics::CheckSphere({0, 3, 0}, 0.5f));
}

using ColliderGeometry = PhysicsComponents;

TEST_F(ColliderGeometry, BoundsFollowTheTransformAndClosestPointClampsToThem) {
    BoxCollider* box = Box("Box", {2, 0, 0}, {1, 1, 1});
    box->center = {0, 1, 0};
    box->transform()->set_localScale({2, 1, 1});
    box->transform()->set_rotation(Quaternion::Euler(0, 90, 0));  // local x now runs along world z
    // Scaling makes the box 2 x 1 x 1 and the quarter turn swaps x and z, giving 1 x 1 x 2. The
    // local center (0, 1, 0) lies on the rotation axis, so it only adds 1 to y.
    const Bounds b = box->bounds();
    ExpectNear(b.center(), {2, 1, 0}, 1e-5f);
    ExpectNear(b.size(), {1, 1, 2}, 1e-5f);
    ExpectNear(b.min(), {1.5f, 0.5f, -1}, 1e-5f);
    EXPECT_TRUE(b.Contains({2, 1.4f, 0.9f}));
    EXPECT_FALSE(b.Contains({2, 1.6f, 0}));

    ExpectNear(box->ClosestPointOnBounds({10, 1, 0}), {2.5f, 1, 0}, 1e-5f);
    // Each axis is clamped on its own: x 0 rises to 1.5, y -5 rises to 0.5 and z 5 drops to 1.
    ExpectNear(box->ClosestPointOnBounds({0, -5, 5}), {1.5f, 0.5f, 1}, 1e-5f);
    // A point already inside the bounds comes back unchanged.
    ExpectNear(box->ClosestPointOnBounds({2.1f, 1.2f, 0.3f}), {2.1f, 1.2f, 0.3f}, 1e-6f);

    // A disabled collider has empty bounds at its object's position.
    box->set_enabled(false);
    // The local center offset is dropped as well, so y is 0 here and not 1.
    EXPECT_EQ(box->bounds().size(), Vector3{});
    ExpectNear(box->bounds().center(), {2, 0, 0}, 1e-6f);
}

TEST_F(ColliderGeometry, BoundsOfSphereCapsuleAndMesh) {
    SphereCollider* sphere = Sphere("Sphere", {1, 2, 3}, 0.5f);
    sphere->transform()->set_localScale({1, 3, 2});
    ExpectNear(sphere->bounds().size(), {3, 3, 3}, 1e-5f);  // the largest axis scales the radius

    auto* capsule = Make("Capsule")->AddComponent<CapsuleCollider>();
    capsule->radius = 0.5f;
    capsule->height = 3.0f;
    // Direction 2 lays the capsule along z. Its height includes the round caps, so the straight
    // core runs from z = -1 to 1 and the tips lie at 1.5.
    capsule->direction = 2;
    ExpectNear(capsule->bounds().size(), {1, 1, 3}, 1e-5f);
    ExpectNear(capsule->ClosestPoint({0, 5, 1}), {0, 0.5f, 1}, 1e-5f);
    ExpectNear(capsule->ClosestPoint({0, 0, 9}), {0, 0, 1.5f}, 1e-5f);

    auto* plane = Make("Plane", {0, 1, 0})->AddComponent<MeshCollider>();
    plane->mesh = "plane";
    ExpectNear(plane->bounds().size(), {10, 0, 10}, 1e-5f);
    ExpectNear(plane->bounds().center(), {0, 1, 0}, 1e-5f);

    // The scaled radius is 0.5 * 3 = 1.5, so the surface towards +z is at 3 + 1.5 = 4.5. The next
    // point is inside the sphere and is returned as it is.
    ExpectNear(sphere->ClosestPoint({1, 2, 10}), {1, 2, 4.5f}, 1e-5f);
    ExpectNear(sphere->ClosestPoint({1, 2.5f, 3}), {1, 2.5f, 3}, 1e-6f);
}

TEST_F(ColliderGeometry, StaticSolidBoxesAndMeshesAreWalkableGeometry) {
    BoxCollider* floor = Box("Floor", {0, -0.5f, 0}, {4, 1, 2});
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    floor->AppendWalkableTriangles(vertices, indices);
    // Six faces of two triangles with three indices each make 36.
    ASSERT_EQ(indices.size(), 36u);
    // Starting from a real vertex keeps a default origin out of the bounds, and walking the
    // indices measures only vertices that a triangle uses.
    Bounds b(vertices[0], {});
    for (int i : indices) b.Encapsulate(vertices[static_cast<size_t>(i)]);
    ExpectNear(b.min(), {-2, -1, -1}, 1e-5f);
    ExpectNear(b.max(), {2, 0, 1}, 1e-5f);

    auto* plane = Make("Plane", {0, 2, 0})->AddComponent<MeshCollider>();
    plane->mesh = "plane";
    plane->transform()->set_localScale({0.5f, 1, 0.5f});
    // The call appends to the lists, so the floor's triangles would otherwise be counted with the
    // plane's.
    vertices.clear();
    indices.clear();
    plane->AppendWalkableTriangles(vertices, indices);
    ASSERT_EQ(indices.size(), 6u);
    for (const Vector3& v : vertices) {
        EXPECT_FLOAT_EQ(v.y, 2.0f);
        EXPECT_FLOAT_EQ(std::fabs(v.x), 2.5f);
    }

    // Triggers and colliders that belong to a rigidbody are not level geometry.
    BoxCollider* zone = Box("Zone", {}, {1, 1, 1}, true);
    BoxCollider* crate = Box("Crate", {}, {1, 1, 1});
    Rigid(crate, true);
    vertices.clear();
    indices.clear();
    // Both calls add to the same emptied lists, so one check covers the trigger and the crate,
    // whose body is kinematic.
    zone->AppendWalkableTriangles(vertices, indices);
    crate->AppendWalkableTriangles(vertices, indices);
    EXPECT_TRUE(indices.empty());
}

}  // namespace
}  // namespace velkor::components_test
