/*
 * Runs Rigidbody and collider components through simulated frames of 0.02 s and checks how they
 * and their Transforms exchange state. A test builds objects with the fixture helpers, sets
 * forces, flags or poses, calls Frames(n) and reads back transforms, velocities, body counts or
 * ray hits. Data flows both ways: the simulation writes a moving body's pose to its Transform, and
 * a Transform written by the test moves the body. A collider joins the body of an ancestor
 * Rigidbody or, without one, becomes a static body, so hierarchy and enabled state decide which
 * bodies exist.
 */
#include "tests/platform/physics/ComponentFixture.h"

namespace velkor::components_test {
namespace {

using Bodies = PhysicsComponents;

// What value means depends on mode: mass divides it for Impulse and Force, and the step time
// scales it for Force and Acceleration.
struct ForceCase {
    const char* name;
    ForceMode mode;
    float mass;
    Vector3 value;
    Vector3 velocityAfterOneStep;
};

class RigidbodyForceModes : public PhysicsComponents, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(RigidbodyForceModes, GiveTheExpectedSpeedAndTheTransformTravelsAtIt) {
    const ForceCase& c = GetParam();
    SphereCollider* ball = Sphere("Ball", {});
    Rigidbody* rb = Rigid(ball, false, false, c.mass);
    rb->angularDrag = 0.0f;
    rb->AddForce(c.value, c.mode);
    Frames(1);
    ExpectNear(rb->velocity(), c.velocityAfterOneStep, 1e-4f);
    // These frames also show that Force and Acceleration end with the first step. Applied again,
    // they would keep raising the speed and the ball would overshoot.
    Frames(24);
    // 25 steps of 0.02 s at that speed.
    ExpectNear(ball->transform()->position(), c.velocityAfterOneStep * 0.5f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, RigidbodyForceModes,
    ::testing::Values(ForceCase{"Impulse", ForceMode::Impulse, 2.0f, {4, 0, 0}, {2, 0, 0}},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, 2.0f, {0, 0, 3}, {0, 0, 3}},
                      ForceCase{"Force", ForceMode::Force, 2.0f, {100, 0, 0}, {1, 0, 0}},
                      ForceCase{"Acceleration", ForceMode::Acceleration, 5.0f, {0, 50, 0}, {0, 1, 0}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(Bodies, RelativeForceTurnsWithTheBody) {
    SphereCollider* ball = Sphere("Ball", {});
    ball->transform()->set_rotation(Quaternion::Euler(0, 90, 0));  // local +z faces world +x
    Rigidbody* rb = Rigid(ball, false, false);
    rb->AddRelativeForce({0, 0, 2}, ForceMode::VelocityChange);
    ExpectNear(rb->velocity(), {2, 0, 0}, 1e-4f);
}

TEST_F(Bodies, DynamicBodyFallsAndItsTransformFollows) {
    SphereCollider* ball = Sphere("Ball", {0, 10, 0});
    Rigid(ball);
    // With n = 25, n (n + 1) / 2 is 325 and dt squared is 0.0004, so the fall is about 1.275 and
    // the ball ends near y = 8.725.
    Frames(25);
    // Semi-implicit Euler: after n steps the fall is g dt^2 n (n + 1) / 2.
    EXPECT_NEAR(ball->transform()->position().y, 10.0f - 9.81f * 0.0004f * 325.0f, 1e-3f);
}

TEST_F(Bodies, WriteBackRespectsTheParentTransform) {
    Floor();
    GameObject* parent = Make("Parent", {5, 0, 0});
    parent->transform()->set_localScale({2, 2, 2});
    SphereCollider* ball = Sphere("Ball", {});
    ball->transform()->SetParent(parent->transform(), false);
    ball->transform()->set_localPosition({0, 2, 0});  // world (5, 4, 0), radius 1 after scale
    Rigid(ball);
    Frames(120);
    ExpectNear(ball->transform()->position(), {5, 1, 0}, 0.03f);
    // World y = 1 becomes local 1 / 2 = 0.5 under the parent's scale of 2, and the tolerance
    // halves with it. Copying the world position into the local one would give x = 5 here.
    ExpectNear(ball->transform()->localPosition(), {0, 0.5f, 0}, 0.015f);
    EXPECT_FLOAT_EQ(parent->transform()->position().y, 0.0f);
}

TEST_F(Bodies, MovingTheTransformTeleportsADynamicBody) {
    Floor();
    SphereCollider* ball = Sphere("Ball", {0, 0.5f, 0});
    Rigidbody* rb = Rigid(ball);
    Frames(10);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
    ball->transform()->set_position({3, 5, 0});
    // One step from rest falls 9.81 * 0.0004, about 0.004, so y ends near 4.996. The bounds below
    // show both that the body went to the new place and that it falls from there.
    Frames(1);
    EXPECT_NEAR(ball->transform()->position().x, 3.0f, 1e-4f);
    EXPECT_LT(ball->transform()->position().y, 5.0f);
    EXPECT_GT(ball->transform()->position().y, 4.9f);
    EXPECT_LT(rb->velocity().y, 0.0f);
}

TEST_F(Bodies, KinematicCanBeSwitchedAtRunTime) {
    SphereCollider* ball = Sphere("Ball", {0, 5, 0});
    Rigidbody* rb = Rigid(ball, true);
    Frames(20);
    EXPECT_FLOAT_EQ(ball->transform()->position().y, 5.0f);

    rb->isKinematic = false;
    // 20 steps fall 9.81 * 0.0004 * 210, about 0.82, which puts y near 4.18.
    Frames(20);
    const float fallen = ball->transform()->position().y;
    EXPECT_LT(fallen, 4.5f);

    rb->isKinematic = true;
    Frames(20);
    // The speed gained while falling must not carry over: the ball has to stay exactly where the
    // switch found it.
    EXPECT_FLOAT_EQ(ball->transform()->position().y, fallen);
    // Kinematic again: the transform moves it, and it reads the velocity of that move.
    ball->transform()->set_position({1, fallen, 0});
    Frames(1);
    EXPECT_NEAR(rb->velocity().x, 1.0f / 0.02f, 0.5f);
}

TEST_F(Bodies, KinematicMovePositionArrivesAfterTheStep) {
    SphereCollider* ball = Sphere("Ball", {0, 1, 0});
    Rigidbody* rb = Rigid(ball, true);
    Frames(1);
    rb->MovePosition({0.4f, 1, 0});
    rb->MoveRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_FLOAT_EQ(ball->transform()->position().x, 0.0f);  // not before the step
    Frames(1);
    ExpectNear(ball->transform()->position(), {0.4f, 1, 0}, 1e-5f);
    EXPECT_NEAR(Quaternion::Angle(ball->transform()->rotation(), Quaternion::Euler(0, 90, 0)), 0.0f, 0.1f);
    // The velocity is derived from the move: 0.4 units within one step of 0.02 s is 20 units/s.
    EXPECT_NEAR(rb->velocity().x, 0.4f / 0.02f, 0.1f);
}

TEST_F(Bodies, ConstraintsKeepRotationAndFrozenAxes) {
    BoxCollider* free = Box("Free", {0, 0, 0}, {1, 1, 1});
    BoxCollider* locked = Box("Locked", {5, 0, 0}, {1, 1, 1});
    Rigidbody* a = Rigid(free, false, false);
    Rigidbody* b = Rigid(locked, false, false);
    b->constraints = RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionX;
    for (Rigidbody* rb : {a, b}) {
        rb->AddTorque({0, 3, 1}, ForceMode::VelocityChange);
        rb->AddForce({2, 0, 1}, ForceMode::VelocityChange);
    }
    Frames(25);
    EXPECT_GT(Quaternion::Angle(free->transform()->rotation(), Quaternion::identity()), 20.0f);
    EXPECT_NEAR(Quaternion::Angle(locked->transform()->rotation(), Quaternion::identity()), 0.0f, 0.01f);
    // 25 frames are 0.5 s: the free box goes 2 * 0.5 = 1 along x, while the locked one holds x = 5
    // and still goes 1 * 0.5 = 0.5 along z, an axis left open.
    EXPECT_NEAR(free->transform()->position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(locked->transform()->position().x, 5.0f, 1e-5f);
    EXPECT_NEAR(locked->transform()->position().z, 0.5f, 1e-3f);
}

TEST_F(Bodies, ConstantForceAcceleratesItsRigidbody) {
    SphereCollider* ball = Sphere("Ball", {});
    Rigidbody* rb = Rigid(ball, false, false, 2.0f);
    auto* push = ball->gameObject()->AddComponent<ConstantForce>();
    push->force = {4, 0, 0};
    // 4 / 2 = 2 units/s of speed gained per second, over 50 * 0.02 = 1 s.
    Frames(50);
    ExpectNear(rb->velocity(), {2, 0, 0}, 1e-3f);
    push->set_enabled(false);
    Frames(10);
    ExpectNear(rb->velocity(), {2, 0, 0}, 1e-3f);
}

TEST_F(Bodies, ChildCollidersAreShapesOfTheAncestorsBody) {
    Floor();
    GameObject* root = Make("Root", {0, 3, 0});
    Rigidbody* rb = root->AddComponent<Rigidbody>();
    // Without the lock the body could tip over on landing, and the height check relies on the box
    // lying flat.
    rb->constraints = RigidbodyConstraints::FreezeRotation;
    GameObject* feet = Make("Feet");
    feet->transform()->SetParent(root->transform(), false);
    feet->transform()->set_localPosition({0, -1, 0});
    auto* box = feet->AddComponent<BoxCollider>();
    box->size = {1, 0.5f, 1};
    Frames(1);
    EXPECT_EQ(box->attachedRigidbody(), rb);
    const size_t bodies = PhysicsSystem::Get().BodyCount();
    EXPECT_EQ(bodies, 2u);  // the floor and the root's body; the child has none of its own
    Frames(100);
    // Resting on the child's box: its bottom at y = 0, so the root sits 1.25 above the floor.
    EXPECT_NEAR(root->transform()->position().y, 1.25f, 0.03f);
    // The simulated pose goes to the root; the child follows through the hierarchy, so its local
    // offset must not change.
    EXPECT_NEAR(feet->transform()->localPosition().y, -1.0f, 1e-6f);

    // Without the rigidbody the child becomes a static collider of its own.
    rb->set_enabled(false);
    Frames(1);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    // Still two: the root's body is gone and the child's static one stands beside the floor's.
    EXPECT_EQ(PhysicsSystem::Get().BodyCount(), 2u);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider(), box);
    EXPECT_EQ(hit.rigidbody(), nullptr);
}

TEST_F(Bodies, ReparentedCollidersMoveToTheirNewBody) {
    GameObject* cart = Make("Cart", {0, 0, 10});
    Rigidbody* rb = Rigid(cart->transform(), true);
    GameObject* left = Make("Left", {0, 0, 10});
    left->transform()->SetParent(cart->transform());
    BoxCollider* crate = Box("Crate", {0, 0, 5}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({}, Vector3::forward(), hit));
    EXPECT_EQ(hit.rigidbody(), nullptr);
    EXPECT_EQ(PhysicsSystem::Get().BodyCount(), 2u);

    crate->transform()->SetParent(cart->transform());  // keeps its world pose
    Frames(1);
    ASSERT_TRUE(Physics::Raycast({}, Vector3::forward(), hit));
    EXPECT_EQ(hit.collider(), crate);
    EXPECT_EQ(hit.rigidbody(), rb);
    EXPECT_NEAR(hit.distance(), 4.5f, 1e-4f);
    EXPECT_EQ(PhysicsSystem::Get().BodyCount(), 1u);  // its static body is gone

    // Within the same body: under another child, with a new local offset.
    crate->transform()->SetParent(left->transform(), false);
    // Left sits at z = 10, so the crate's centre is at 10 - 3 = 7 and its near face at 6.5.
    crate->transform()->set_localPosition({0, 0, -3});
    Frames(2);
    ASSERT_TRUE(Physics::Raycast({}, Vector3::forward(), hit));
    EXPECT_EQ(hit.rigidbody(), rb);
    EXPECT_NEAR(hit.distance(), 6.5f, 1e-4f);
}

// No frame runs in this test, so the rays have to see a change as soon as it is made.
TEST_F(Bodies, DisabledColliderLeavesTheWorldAtOnce) {
    BoxCollider* box = Box("Box", {0, 0, 5}, {1, 1, 1});
    EXPECT_TRUE(Physics::Raycast({}, Vector3::forward()));
    box->set_enabled(false);
    EXPECT_FALSE(Physics::Raycast({}, Vector3::forward()));
    // Enabling the component on an inactive object must not bring the collider back; both states
    // have to be on.
    box->gameObject()->SetActive(false);
    box->set_enabled(true);
    EXPECT_FALSE(Physics::Raycast({}, Vector3::forward()));
    box->gameObject()->SetActive(true);
    EXPECT_TRUE(Physics::Raycast({}, Vector3::forward()));
    EXPECT_EQ(PhysicsSystem::Get().BodyCount(), 1u);
}

}  // namespace
}  // namespace velkor::components_test
