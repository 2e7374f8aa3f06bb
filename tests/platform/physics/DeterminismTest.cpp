/*
 * Builds one scene twice from nothing, runs each for 150 steps and demands that both runs agree
 * bit for bit. RunScene collects the events of all steps and, at the end, the poses of the dynamic
 * bodies. The test then compares the two traces element by element, so a change in event order
 * counts as a difference too.
 */
#include <cstring>

#include "tests/platform/physics/PhysicsFixture.h"

namespace velkor::physics::test {
namespace {

struct Trace {
    std::vector<Pose> poses;
    std::vector<ContactEvent> events;
};

// A pile of mixed bodies falling onto ground and a ramp, with a kinematic sweeper and a trigger, for
// 150 steps.
Trace RunScene() {
    PhysicsWorld world;
    BodyDesc ground;
    ground.shapes.push_back(ShapeDesc::Box({0, -0.5f, 0}, {30, 1, 30}));
    ground.shapes.push_back(ShapeDesc::Box({3, 0, 0}, {4, 0.5f, 4}));
    world.CreateBody(ground);
    ShapeDesc zone = ShapeDesc::Box({}, {3, 2, 3});
    zone.isTrigger = true;
    BodyDesc trigger;
    trigger.pose.position = {-3, 1, 0};
    trigger.shapes.push_back(zone);
    world.CreateBody(trigger);
    BodyDesc sweeper;
    sweeper.type = BodyType::Kinematic;
    sweeper.pose.position = {-8, 0.5f, 0};
    sweeper.shapes.push_back(ShapeDesc::Box({}, {0.5f, 1, 6}));
    BodyId sweep = world.CreateBody(sweeper);
    std::vector<BodyId> dynamic;
    for (int i = 0; i < 40; ++i) {
        BodyDesc d;
        d.type = BodyType::Dynamic;
        // Five bodies to a layer, eight layers: i = 7 lands at x = 0, y = 2.1, z = 0.
        d.pose.position = {static_cast<float>(i % 5) - 2.0f, 1.0f + static_cast<float>(i / 5) * 1.1f,
                           static_cast<float>(i % 3) * 0.4f - 0.4f};
        d.pose.rotation = Quaternion::Euler(static_cast<float>(i) * 7.0f, static_cast<float>(i) * 13.0f, 0);
        d.mass = 1.0f + static_cast<float>(i % 4);
        // The shape follows i % 3, so body 7, which is pushed later, is a sphere.
        if (i % 3 == 0)
            d.shapes.push_back(ShapeDesc::Box({}, {0.8f, 0.6f, 1.0f}));
        else if (i % 3 == 1)
            d.shapes.push_back(ShapeDesc::Sphere({}, 0.45f));
        else
            d.shapes.push_back(ShapeDesc::Capsule({}, 0.3f, 1.2f, i % 2 == 0 ? 0 : 2));
        dynamic.push_back(world.CreateBody(d));
    }
    Trace trace;
    for (int step = 0; step < 150; ++step) {
        // Moves 0.04 per step, 6 units in all, from x = -8 to x = -2, which takes the sweeper into
        // the trigger zone. The pose is set before Step so that the same step sees it.
        Pose p = world.GetPose(sweep);
        p.position.x += 2.0f * kDt;
        world.SetPose(sweep, p);
        if (step == 30) world.AddForce(dynamic[7], {0, 5, 2}, ForceMode::Impulse);
        world.Step(kDt);
        // Events() holds only the last step's events, so they are copied out after each step.
        trace.events.insert(trace.events.end(), world.Events().begin(), world.Events().end());
    }
    for (BodyId b : dynamic) trace.poses.push_back(world.GetPose(b));
    return trace;
}

// Compares bytes, which is stricter than ==: 0.0f and -0.0f count as different here.
bool SameBits(const void* a, const void* b, size_t n) {
    return std::memcmp(a, b, n) == 0;
}

TEST(PhysicsDeterminism, SameCallsGiveIdenticalResults) {
    const Trace first = RunScene();
    const Trace second = RunScene();
    // A fatal check, because the loop below indexes both vectors by the first one's size.
    ASSERT_EQ(first.poses.size(), second.poses.size());
    for (size_t i = 0; i < first.poses.size(); ++i) {
        EXPECT_TRUE(SameBits(&first.poses[i].position, &second.poses[i].position, sizeof(Vector3))) << i;
        EXPECT_TRUE(SameBits(&first.poses[i].rotation, &second.poses[i].rotation, sizeof(Quaternion))) << i;
    }
    ASSERT_EQ(first.events.size(), second.events.size());
    for (size_t i = 0; i < first.events.size(); ++i) {
        const ContactEvent &a = first.events[i], &b = second.events[i];
        EXPECT_TRUE(a.shapeA == b.shapeA && a.shapeB == b.shapeB && a.phase == b.phase && a.kind == b.kind)
            << i;
        EXPECT_TRUE(SameBits(&a.point, &b.point, sizeof(Vector3))) << i;
    }
    // The scene did something worth comparing.
    EXPECT_GT(first.events.size(), 100u);
}

}  // namespace
}  // namespace velkor::physics::test
