/*
 * Gives each test a PhysicsWorld of its own, with shorthand for creating, moving and stepping
 * bodies. The creation helpers build a BodyDesc with one shape and return the new body's id. A
 * test usually places bodies, calls Steps, then reads poses, queries or events from world.
 */
#pragma once
// Small scenes for the physics tests: a ground slab and a few helpers to drop bodies into it.

#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace velkor::physics::test {

// Fifty steps make one second.
inline constexpr float kDt = 0.02f;

// Checks each axis by itself; a tolerance of 0 asks for equal values.
inline void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class PhysicsFixture : public ::testing::Test {
   protected:
    PhysicsWorld world;

    // A static slab whose top face is y = 0.
    BodyId Ground(int layer = 0, uint64_t userData = 0) {
        BodyDesc d;
        d.layer = layer;
        d.userData = userData;
        // Box takes a centre and full sizes, so the top is -0.5 + 1 / 2 = 0.
        d.shapes.push_back(ShapeDesc::Box({0, -0.5f, 0}, {40, 1, 40}));
        return world.CreateBody(d);
    }

    BodyId Body(BodyType type, Vector3 position, ShapeDesc shape, int layer = 0, uint64_t userData = 0) {
        BodyDesc d;
        d.type = type;
        d.pose.position = position;
        d.layer = layer;
        d.userData = userData;
        d.shapes.push_back(std::move(shape));
        return world.CreateBody(d);
    }

    BodyId Sphere(BodyType type, Vector3 position, float radius = 0.5f, int layer = 0,
                  uint64_t userData = 0) {
        return Body(type, position, ShapeDesc::Sphere({}, radius), layer, userData);
    }

    BodyId Box(BodyType type, Vector3 position, Vector3 size, int layer = 0, uint64_t userData = 0) {
        return Body(type, position, ShapeDesc::Box({}, size), layer, userData);
    }

    // The body must have at least one shape, as front() on an empty list is undefined.
    ShapeId FirstShape(BodyId body) const { return world.GetShapes(body).front(); }

    // Rotation and scale are kept.
    void MoveTo(BodyId body, Vector3 position) {
        Pose p = world.GetPose(body);
        p.position = position;
        world.SetPose(body, p);
    }

    // Afterwards Events() covers only the last of the n steps.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(kDt);
    }

    // Events of the last step that involve the two shapes, in either order.
    std::vector<ContactEvent> EventsBetween(ShapeId a, ShapeId b) const {
        std::vector<ContactEvent> out;
        for (const ContactEvent& e : world.Events())
            if ((e.shapeA == a && e.shapeB == b) || (e.shapeA == b && e.shapeB == a)) out.push_back(e);
        return out;
    }
};

}  // namespace velkor::physics::test
