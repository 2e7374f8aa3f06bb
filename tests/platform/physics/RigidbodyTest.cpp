/*
 * Drives the physics world directly through body ids, without components or Transforms. A test
 * describes or creates a body, sets its type, forces, locks or pose, advances the world by steps
 * of kDt (0.02 s) and compares pose and velocity with values worked out by hand. Impulse and
 * VelocityChange alter the velocity at the call, while Force, Acceleration, gravity and drag act
 * during a step, so where the step falls between call and check matters. Comparisons with zero
 * tolerance mark state that must not change at all.
 */
#include <cmath>

#include "tests/platform/physics/PhysicsFixture.h"

namespace velkor::physics::test {
namespace {

class Rigidbody : public PhysicsFixture {
   protected:
    // Turns gravity and angular drag off, so the body's motion comes from what a test applies to
    // it.
    BodyId Floating(float mass, Vector3 position = {}) {
        BodyDesc d;
        d.type = BodyType::Dynamic;
        d.mass = mass;
        d.useGravity = false;
        d.angularDrag = 0.0f;
        d.pose.position = position;
        d.shapes.push_back(ShapeDesc::Sphere({}, 0.5f));
        return world.CreateBody(d);
    }
};

struct ForceCase {
    const char* name;
    ForceMode mode;
    float mass;
    Vector3 value;
    Vector3 velocityAfterStep;
};

class ForceModes : public Rigidbody, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, GiveTheExpectedSpeedAndTravelInOneStep) {
    const ForceCase& c = GetParam();
    BodyId body = Floating(c.mass);
    world.AddForce(body, c.value, c.mode);
    world.Step(kDt);
    ExpectNear(world.GetVelocity(body), c.velocityAfterStep, 1e-4f);
    // Semi-implicit Euler: the step moves the body by its new velocity times dt.
    ExpectNear(world.GetPose(body).position, c.velocityAfterStep * kDt, 1e-5f);
    // Force and Acceleration last one step only.
    world.Step(kDt);
    ExpectNear(world.GetVelocity(body), c.velocityAfterStep, 1e-4f);
}

// The impulse gives 10 / 2 = 5 and the force 100 / 2 * 0.02 = 1. The other two leave the mass out:
// 3 stays 3, and 50 * 0.02 = 1.
INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModes,
    ::testing::Values(
        ForceCase{"ImpulseIsJOverMass", ForceMode::Impulse, 2.0f, {10, 0, 0}, {5, 0, 0}},
        ForceCase{"VelocityChangeIgnoresMass", ForceMode::VelocityChange, 7.0f, {0, 3, 0}, {0, 3, 0}},
        ForceCase{"ForceActsOverTheStep", ForceMode::Force, 2.0f, {100, 0, 0}, {1, 0, 0}},
        ForceCase{"AccelerationIgnoresMass", ForceMode::Acceleration, 5.0f, {0, 0, 50}, {0, 0, 1}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(Rigidbody, ImpulseSetsTheVelocityBeforeTheStep) {
    BodyId body = Floating(4.0f);
    world.AddForce(body, {0, 0, 8}, ForceMode::Impulse);
    // 8 / 4 = 2, read without a step in between.
    ExpectNear(world.GetVelocity(body), {0, 0, 2}, 1e-6f);
}

TEST_F(Rigidbody, FallFollowsHalfGTSquared) {
    BodyId body = Sphere(BodyType::Dynamic, {0, 100, 0});
    world.SetAngularDrag(body, 0.0f);
    // In 1 s the exact fall is 4.905 and the stepped one 9.81 * 0.0004 * 1275, about 5.003; the
    // gap of 0.098 fits the tolerance of 0.12.
    Steps(50);
    const float t = 50 * kDt;
    // One step of semi-implicit Euler is ahead of the exact curve by g t dt / 2 (0.1 here).
    EXPECT_NEAR(world.GetPose(body).position.y, 100.0f - 0.5f * 9.81f * t * t, 0.12f);
    EXPECT_NEAR(world.GetVelocity(body).y, -9.81f * t, 1e-3f);
}

TEST_F(Rigidbody, GravityCanBeChangedOrIgnored) {
    world.SetGravity({0, 0, 5});
    ExpectNear(world.GetGravity(), {0, 0, 5}, 0.0f);
    BodyId pulled = Sphere(BodyType::Dynamic, {0, 0, 0});
    BodyId ignoring = Sphere(BodyType::Dynamic, {5, 0, 0});
    world.SetUseGravity(ignoring, false);
    Steps(10);
    ExpectNear(world.GetVelocity(pulled), {0, 0, 1}, 1e-4f);
    ExpectNear(world.GetPose(ignoring).position, {5, 0, 0}, 0.0f);
}

TEST_F(Rigidbody, DragSlowsByOneOverOnePlusDragDt) {
    BodyId body = Floating(1.0f);
    world.SetDrag(body, 2.0f);
    world.SetVelocity(body, {10, 0, 0});
    Steps(25);
    // Each step divides the speed by 1 + 2 * 0.02 = 1.04, and 25 such steps bring 10 down to about
    // 3.75.
    EXPECT_NEAR(world.GetVelocity(body).x, 10.0f / std::pow(1.0f + 2.0f * kDt, 25.0f), 1e-3f);
}

TEST_F(Rigidbody, ConstantForceActsEveryStepAndTurnsWithTheBody) {
    BodyId hovering = Sphere(BodyType::Dynamic, {0, 10, 0});
    world.SetMass(hovering, 3.0f);
    // 3 * 9.81 cancels the weight of a mass of 3. A force that lasted one step would let the body
    // drop several units in this second.
    world.SetConstantForce(hovering, {.force = {0, 3.0f * 9.81f, 0}});
    Steps(50);
    EXPECT_NEAR(world.GetPose(hovering).position.y, 10.0f, 1e-3f);

    // A relative force along local +z on a body turned 90 degrees about y pushes along world +x.
    BodyDesc d;
    d.type = BodyType::Dynamic;
    d.useGravity = false;
    d.pose.rotation = Quaternion::Euler(0, 90, 0);
    d.freezeRotation = {true, true, true};
    d.shapes.push_back(ShapeDesc::Box({}, {1, 1, 1}));
    BodyId turned = world.CreateBody(d);
    world.SetConstantForce(turned, {.relativeForce = {0, 0, 2}});
    Steps(10);
    // The description leaves the mass unset, and the expected 2 * 0.2 = 0.4 counts on a default of
    // 1.
    ExpectNear(world.GetVelocity(turned), {2 * 10 * kDt, 0, 0}, 1e-4f);
}

TEST_F(Rigidbody, RotationLocksKeepTheRotation) {
    const Quaternion start = Quaternion::Euler(10, 20, 30);
    // Earlier bodies stay in the world but do not get in the way: 20 steps at about 5 units/s have
    // carried each some 2 units along z before the next one is created.
    auto spinAfterOffCentreImpulse = [&](AxisLocks locks) {
        BodyDesc d;
        d.type = BodyType::Dynamic;
        d.useGravity = false;
        d.pose.rotation = start;
        d.freezeRotation = locks;
        d.shapes.push_back(ShapeDesc::Box({}, {1, 1, 1}));
        BodyId body = world.CreateBody(d);
        // The torque is the offset (0.5, 0.5, 0) crossed with (0, 0, 5), which is (2.5, -2.5, 0),
        // so the impulse turns a free box about x and y.
        world.AddForceAtPosition(body, {0, 0, 5}, {0.5f, 0.5f, 0}, ForceMode::Impulse);
        Steps(20);
        EXPECT_GT(world.GetVelocity(body).z, 1.0f);  // the push itself still moves it
        return std::pair{world.GetPose(body).rotation, world.GetAngularVelocity(body)};
    };
    auto [free, freeSpin] = spinAfterOffCentreImpulse({});
    EXPECT_GT(Quaternion::Angle(free, start), 5.0f);

    auto [locked, lockedSpin] = spinAfterOffCentreImpulse({true, true, true});
    EXPECT_LT(Quaternion::Angle(locked, start), 1e-2f);
    // A locked axis must take up no spin at all, rather than a spin that is damped later.
    ExpectNear(lockedSpin, {}, 0.0f);

    // Locking x only leaves the turn about y (the impulse at +x, +y pushing +z turns about both).
    auto [partial, partialSpin] = spinAfterOffCentreImpulse({true, false, false});
    EXPECT_EQ(partialSpin.x, 0.0f);
    EXPECT_GT(std::fabs(partialSpin.y), 0.1f);
    (void)partial;
}

TEST_F(Rigidbody, PositionLocksStopMotionAlongTheirAxes) {
    BodyId body = Sphere(BodyType::Dynamic, {0, 5, 0});
    world.SetFreezePosition(body, {false, true, false});
    world.AddForce(body, {1, 1, 0}, ForceMode::VelocityChange);
    Steps(20);
    const Vector3 p = world.GetPose(body).position;
    // Gravity and the upward push both act on y, and neither may leave a trace, hence the exact
    // comparison.
    EXPECT_EQ(p.y, 5.0f);
    EXPECT_NEAR(p.x, 20 * kDt, 1e-4f);
}

TEST_F(Rigidbody, KinematicBodyIgnoresGravityAndPushesDynamicBodies) {
    Ground();
    BodyId pusher = Box(BodyType::Kinematic, {-2, 0.5f, 0}, {1, 1, 1});
    BodyId ball = Sphere(BodyType::Dynamic, {0, 0.5f, 0});
    Steps(5);
    ExpectNear(world.GetPose(pusher).position, {-2, 0.5f, 0}, 0.0f);
    // The targets are computed from the start rather than from the last pose, so rounding does not
    // build up. After 60 steps the box is at -2 + 3.6 = 1.6. Touching centres are 0.5 + 0.5 = 1
    // apart, and the 0.9 below leaves room for a slight overlap.
    for (int i = 1; i <= 60; ++i) {
        MoveTo(pusher, {-2 + 3.0f * kDt * static_cast<float>(i), 0.5f, 0});
        world.Step(kDt);
    }
    // Moved at 3 units/s; reads back the velocity its moves imply.
    EXPECT_NEAR(world.GetVelocity(pusher).x, 3.0f, 1e-3f);
    // The ball was in the way and got pushed ahead of the box.
    EXPECT_GT(world.GetPose(ball).position.x, world.GetPose(pusher).position.x + 0.9f);
}

TEST_F(Rigidbody, SwitchingBetweenKinematicAndDynamic) {
    BodyId body = Sphere(BodyType::Dynamic, {0, 10, 0});
    Steps(10);
    // The fall has reached about -1.96 units/s by now; going kinematic has to drop that speed.
    world.SetBodyType(body, BodyType::Kinematic);
    EXPECT_EQ(world.GetBodyType(body), BodyType::Kinematic);
    const Vector3 held = world.GetPose(body).position;
    Steps(10);
    ExpectNear(world.GetPose(body).position, held, 0.0f);
    ExpectNear(world.GetVelocity(body), {}, 0.0f);
    world.AddForce(body, {0, 100, 0}, ForceMode::Impulse);  // ignored while kinematic
    ExpectNear(world.GetVelocity(body), {}, 0.0f);

    world.SetBodyType(body, BodyType::Dynamic);
    ExpectNear(world.GetVelocity(body), {}, 0.0f);  // starts at rest
    Steps(10);
    // Ten new steps give -9.81 * 0.2, about -1.96. Speed kept from the first fall or from the
    // ignored impulse would show up here.
    EXPECT_NEAR(world.GetVelocity(body).y, -9.81f * 10 * kDt, 1e-3f);
    EXPECT_LT(world.GetPose(body).position.y, held.y - 0.1f);

    // A static body turned dynamic starts falling too.
    BodyId crate = Box(BodyType::Static, {5, 10, 0}, {1, 1, 1});
    Steps(5);
    ExpectNear(world.GetPose(crate).position, {5, 10, 0}, 0.0f);
    world.SetBodyType(crate, BodyType::Dynamic);
    Steps(5);
    EXPECT_LT(world.GetPose(crate).position.y, 10.0f);
}

TEST_F(Rigidbody, RestingBodiesSleepAndWakeWhenPushed) {
    Ground();
    BodyId ball = Sphere(BodyType::Dynamic, {0, 0.5f, 0});
    Steps(200);
    EXPECT_TRUE(world.IsSleeping(ball));
    world.AddForce(ball, {0, 0, 2}, ForceMode::VelocityChange);
    // No step runs between the push and this check, so AddForce itself has to wake the body.
    EXPECT_FALSE(world.IsSleeping(ball));
    Steps(5);
    EXPECT_GT(world.GetPose(ball).position.z, 0.1f);
}

TEST_F(Rigidbody, StaleIdsAreIgnored) {
    BodyId body = Sphere(BodyType::Dynamic, {1, 2, 3});
    const ShapeId shape = FirstShape(body);
    world.DestroyBody(body);
    EXPECT_FALSE(world.IsValid(body));
    EXPECT_FALSE(world.IsValid(shape));
    EXPECT_EQ(world.BodyCount(), 0u);
    world.SetPose(body, {});
    world.AddForce(body, {1, 0, 0}, ForceMode::Impulse);
    world.DestroyBody(body);
    EXPECT_TRUE(world.GetShapes(body).empty());

    // The slot is reused under a new generation; the old id does not reach the new body.
    BodyId next = Sphere(BodyType::Dynamic, {4, 5, 6});
    EXPECT_EQ(next.index, body.index);
    EXPECT_NE(next, body);
    // A lookup by index alone would move the new body here, because both ids share that index.
    world.SetPose(body, {});
    ExpectNear(world.GetPose(next).position, {4, 5, 6}, 0.0f);
}

TEST_F(Rigidbody, ScaleGrowsTheShapes) {
    Ground();
    BodyDesc d;
    d.type = BodyType::Dynamic;
    d.pose.position = {0, 3, 0};
    d.pose.scale = {2, 2, 2};
    d.shapes.push_back(ShapeDesc::Sphere({}, 0.5f));
    BodyId ball = world.CreateBody(d);
    Steps(150);
    EXPECT_NEAR(world.GetPose(ball).position.y, 1.0f, 0.03f);  // resting on a radius of 1

    // The pose is read back first so that the position stays and the scale alone changes. The
    // radius shrinks from 1 to 0.5, so the resting ball has to start moving again and drop half a
    // unit.
    Pose p = world.GetPose(ball);
    p.scale = {1, 1, 1};
    world.SetPose(ball, p);
    Steps(150);
    EXPECT_NEAR(world.GetPose(ball).position.y, 0.5f, 0.03f);
}

}  // namespace
}  // namespace velkor::physics::test
