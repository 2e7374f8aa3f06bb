/*
 * Steps the physics world directly, without components, and checks the contact events it reports:
 * trigger phases, collision data, layer filtering and order. The trigger tests mostly build a zone
 * and a ball, then move, disable or destroy something between steps. After a step one character is
 * added to a timeline, and the finished string is compared at the end, so a missing, repeated or
 * late event shows up at its position. Events describe the latest step only, so a test that needs
 * one later copies it before stepping again.
 */
#include <algorithm>
#include <string>

#include "tests/platform/physics/PhysicsFixture.h"

namespace velkor::physics::test {
namespace {

// One character per step for a pair: '.' nothing, 'E' enter, 'S' stay, 'X' exit.
class Contacts : public PhysicsFixture {
   protected:
    // Grows by one character with each Record call and is not reset within a test.
    std::string timeline;

    // Reads the events of the latest step without stepping itself, so it can be called twice after
    // one step to look at both contact kinds. Events of the other kind are skipped, not flagged.
    void Record(ShapeId a, ShapeId b, ContactKind kind) {
        char c = '.';
        int count = 0;
        for (const ContactEvent& e : EventsBetween(a, b)) {
            if (e.kind != kind) continue;
            ++count;
            c = e.phase == ContactPhase::Enter ? 'E' : e.phase == ContactPhase::Stay ? 'S' : 'X';
        }
        if (count > 1) c = '!';  // a pair reports at most once per step and kind
        timeline += c;
    }

    void StepAndRecord(ShapeId a, ShapeId b, ContactKind kind = ContactKind::Trigger) {
        world.Step(kDt);
        Record(a, b, kind);
    }

    // A static trigger box around the origin and a kinematic ball three units to the side.
    BodyId zone, ball;
    // Kept as ids taken while the bodies are alive, so a test can still ask for the pair's events
    // after destroying the ball.
    ShapeId zoneShape, ballShape;
    // Builds the pair apart, so the first step reports nothing until a test moves the ball. The
    // shapes carry 11 and 22 and the bodies 1 and 2, four different values, so a mix-up of sides
    // or of shape and body data would be noticed.
    void TriggerScene() {
        ShapeDesc trigger = ShapeDesc::Box({}, {2, 2, 2});
        trigger.isTrigger = true;
        trigger.userData = 11;
        zone = Body(BodyType::Static, {}, trigger, 0, 1);
        ShapeDesc sphere = ShapeDesc::Sphere({}, 0.25f);
        sphere.userData = 22;
        ball = Body(BodyType::Kinematic, {3, 0, 0}, sphere, 0, 2);
        zoneShape = FirstShape(zone);
        ballShape = FirstShape(ball);
    }
};

TEST_F(Contacts, TriggerEntersStaysAndExitsOnceEach) {
    TriggerScene();
    StepAndRecord(zoneShape, ballShape);
    MoveTo(ball, {0.5f, 0, 0});
    StepAndRecord(zoneShape, ballShape);
    // Copied here because the following steps replace the world's events.
    const ContactEvent enter = EventsBetween(zoneShape, ballShape).front();
    StepAndRecord(zoneShape, ballShape);
    StepAndRecord(zoneShape, ballShape);
    MoveTo(ball, {3, 0, 0});
    StepAndRecord(zoneShape, ballShape);
    StepAndRecord(zoneShape, ballShape);
    // Apart, moved in, two steps at rest inside, moved out, apart again: six steps, six
    // characters.
    EXPECT_EQ(timeline, ".ESSX.");

    EXPECT_EQ(enter.kind, ContactKind::Trigger);
    EXPECT_EQ(enter.shapeA, zoneShape);  // created first, so the smaller id
    EXPECT_EQ(enter.bodyB, ball);
    EXPECT_EQ(enter.shapeUserDataA, 11u);
    EXPECT_EQ(enter.shapeUserDataB, 22u);
    EXPECT_EQ(enter.bodyUserDataA, 1u);
    EXPECT_EQ(enter.bodyUserDataB, 2u);
}

TEST_F(Contacts, TriggerDisabledWhileInsideExitsInTheNextStep) {
    TriggerScene();
    MoveTo(ball, {0, 0, 0});
    StepAndRecord(zoneShape, ballShape);
    StepAndRecord(zoneShape, ballShape);
    world.SetShapeEnabled(zoneShape, false);
    StepAndRecord(zoneShape, ballShape);
    StepAndRecord(zoneShape, ballShape);
    // The ball has not moved, yet switching the shape back on starts a new contact with an enter
    // and does not resume the old one with a stay.
    world.SetShapeEnabled(zoneShape, true);
    StepAndRecord(zoneShape, ballShape);
    StepAndRecord(zoneShape, ballShape);
    EXPECT_EQ(timeline, "ESX.ES");
}

TEST_F(Contacts, DisablingTheBodyAlsoEndsItsContacts) {
    TriggerScene();
    MoveTo(ball, {0, 0, 0});
    StepAndRecord(zoneShape, ballShape);
    // Switching off the body ends the contact in the same way as switching off a shape, with one
    // exit and then silence.
    world.SetBodyEnabled(ball, false);
    StepAndRecord(zoneShape, ballShape);
    StepAndRecord(zoneShape, ballShape);
    world.SetBodyEnabled(ball, true);
    StepAndRecord(zoneShape, ballShape);
    EXPECT_EQ(timeline, "EX.E");
}

TEST_F(Contacts, DestroyedBodyExitsOnceWithItsLastData) {
    TriggerScene();
    MoveTo(ball, {0, 0, 0});
    StepAndRecord(zoneShape, ballShape);
    world.DestroyBody(ball);
    // A new body may take the freed slot at once; it must not inherit the old pair.
    ShapeDesc sphere = ShapeDesc::Sphere({}, 0.25f);
    // Placed at x = 10, far from the zone, so an event between the two could only come from the
    // old pair.
    BodyId newcomer = Body(BodyType::Kinematic, {10, 0, 0}, sphere);
    StepAndRecord(zoneShape, ballShape);
    // This copy holds the exit from the step just taken; the step after it must be silent.
    const std::vector<ContactEvent> exit = EventsBetween(zoneShape, ballShape);
    StepAndRecord(zoneShape, ballShape);
    EXPECT_EQ(timeline, "EX.");
    ASSERT_EQ(exit.size(), 1u);
    // The id in the event no longer resolves, so the user data carried along is what still tells a
    // receiver which object left.
    EXPECT_FALSE(world.IsValid(exit[0].shapeB));
    EXPECT_EQ(exit[0].shapeUserDataB, 22u);
    EXPECT_EQ(exit[0].bodyUserDataB, 2u);
    EXPECT_TRUE(EventsBetween(zoneShape, FirstShape(newcomer)).empty());
}

TEST_F(Contacts, TriggerTurnedSolidExitsAsTrigger) {
    Ground();
    ShapeDesc sensor = ShapeDesc::Sphere({}, 0.5f);
    sensor.isTrigger = true;
    BodyId ball = Body(BodyType::Dynamic, {0, 0.3f, 0}, sensor);
    // The sensor already overlaps the ground. Without gravity it stays there, as a trigger would
    // not be held up and would sink through.
    world.SetUseGravity(ball, false);
    const ShapeId ground = FirstShape(BodyId{0, 1});
    const ShapeId shape = FirstShape(ball);
    std::string collisions;
    // Steps once and records both kinds. Record writes only to timeline, so the strings are
    // swapped around the second call to send the collision character to its own string and then
    // put timeline back.
    auto step = [&] {
        world.Step(kDt);
        Record(ground, shape, ContactKind::Trigger);
        std::swap(collisions, timeline);
        Record(ground, shape, ContactKind::Collision);
        std::swap(collisions, timeline);
    };
    step();
    step();
    // The kind changes while the shapes overlap, so the third step must hold both an exit for the
    // trigger and an enter for the collision.
    world.SetShapeTrigger(shape, false);
    step();
    step();
    EXPECT_EQ(timeline, "ESX.");
    EXPECT_EQ(collisions, "..ES");
}

TEST_F(Contacts, TriggersNeedARigidbodyOnOneSide) {
    ShapeDesc trigger = ShapeDesc::Box({}, {2, 2, 2});
    trigger.isTrigger = true;
    BodyId zone = Body(BodyType::Static, {}, trigger);
    BodyId wall = Box(BodyType::Static, {0.5f, 0, 0}, {1, 1, 1});
    // A kinematic body is enough to make the static trigger report, though it is not enough for a
    // contact between two solids.
    BodyId mover = Box(BodyType::Kinematic, {-0.5f, 0, 0}, {1, 1, 1});
    world.Step(kDt);
    EXPECT_TRUE(EventsBetween(FirstShape(zone), FirstShape(wall)).empty());
    EXPECT_EQ(EventsBetween(FirstShape(zone), FirstShape(mover)).size(), 1u);
    // Two solids without a dynamic body never touch: kinematic against static reports nothing.
    EXPECT_TRUE(EventsBetween(FirstShape(mover), FirstShape(wall)).empty());
}

TEST_F(Contacts, TriggerOnADynamicBodyFollowsIt) {
    Ground();
    // A falling crate with a solid box and a trigger ring well below it.
    BodyDesc d;
    d.type = BodyType::Dynamic;
    d.pose.position = {0, 5, 0};
    d.shapes.push_back(ShapeDesc::Box({}, {1, 1, 1}));
    ShapeDesc sensor = ShapeDesc::Sphere({0, -1.5f, 0}, 0.25f);
    sensor.isTrigger = true;
    d.shapes.push_back(sensor);
    BodyId crate = world.CreateBody(d);
    const ShapeId ground = FirstShape(BodyId{0, 1});
    // Index 1 is the sensor because it was added to the description after the solid box.
    const ShapeId sensorShape = world.GetShapes(crate)[1];
    int enterStep = -1;
    // Stops at the first enter. If 200 steps pass without one, enterStep stays -1 and the
    // assertion below fails.
    for (int i = 0; i < 200 && enterStep < 0; ++i) {
        world.Step(kDt);
        for (const ContactEvent& e : EventsBetween(ground, sensorShape))
            if (e.phase == ContactPhase::Enter) enterStep = i;
    }
    ASSERT_GE(enterStep, 0);
    // The sensor's bottom (1.75 below the crate's center) reaches y = 0 at crate height 1.75.
    const float y = world.GetPose(crate).position.y;
    // The upper limit rules out an enter before the sensor reaches the ground. The lower one is
    // looser because the crate is falling and may sink some way within the step that reports the
    // contact.
    EXPECT_LT(y, 1.75f + 0.01f);
    EXPECT_GT(y, 1.75f - 0.5f);
}

TEST_F(Contacts, CollisionEnterReportsThePointOnTheSurface) {
    BodyId ground = Ground();
    BodyId ball = Sphere(BodyType::Dynamic, {2, 1.5f, 3});
    std::vector<ContactEvent> enters;
    int stays = 0;
    for (int i = 0; i < 60; ++i) {
        world.Step(kDt);
        for (const ContactEvent& e : EventsBetween(FirstShape(ground), FirstShape(ball))) {
            ASSERT_EQ(e.kind, ContactKind::Collision);
            if (e.phase == ContactPhase::Enter) enters.push_back(e);
            if (e.phase == ContactPhase::Stay) ++stays;
            // A resting ball must not flicker: an exit, or a second enter after the loop, would
            // mean the contact was lost and found again.
            ASSERT_NE(e.phase, ContactPhase::Exit);
        }
    }
    ASSERT_EQ(enters.size(), 1u);
    EXPECT_GT(stays, 30);
    const ContactEvent& e = enters[0];
    ExpectNear(e.point, {2, 0, 3}, 0.05f);
    // a is the ground (created first); the normal points from the ball towards it.
    EXPECT_EQ(e.bodyA, ground);
    // The signs follow side A. The normal points down into the ground, and the relative velocity
    // is ground minus ball, 0 - (-4.43) = +4.43.
    ExpectNear(e.normal, {0, -1, 0}, 1e-3f);
    // Relative velocity is the impact speed, sqrt(2 g h) after a 1 m drop.
    EXPECT_NEAR(e.relativeVelocity.y, std::sqrt(2.0f * 9.81f * 1.0f), 0.2f);

    // Lifting the ball away ends the contact.
    MoveTo(ball, {2, 5, 3});
    world.Step(kDt);
    const std::vector<ContactEvent> exit = EventsBetween(FirstShape(ground), FirstShape(ball));
    // The step that ends the contact reports the exit alone, with no last stay beside it.
    ASSERT_EQ(exit.size(), 1u);
    EXPECT_EQ(exit[0].phase, ContactPhase::Exit);
}

TEST_F(Contacts, CompoundBodiesNameTheColliderThatTouched) {
    Ground();
    BodyDesc d;
    d.type = BodyType::Dynamic;
    d.pose.position = {0, 2, 0};
    d.pose.rotation = Quaternion::Euler(0, 0, 90);  // local +x now points up
    // With rotation frozen the column cannot tip over, so the same sphere stays lowest all the way
    // down.
    d.freezeRotation = {true, true, true};
    for (uint64_t i = 0; i < 3; ++i) {
        ShapeDesc s = ShapeDesc::Sphere({static_cast<float>(i) - 1.0f, 0, 0}, 0.25f);  // a column of three
        // The turn puts local x at world height 2 + x, so the spheres sit at y = 1, 2 and 3 and
        // carry 100, 101 and 102.
        s.userData = 100 + i;
        d.shapes.push_back(s);
    }
    BodyId column = world.CreateBody(d);
    // Zero can stand for "nothing touched yet" because the user data starts at 100.
    uint64_t touched = 0;
    for (int i = 0; i < 100 && touched == 0; ++i) {
        world.Step(kDt);
        for (const ContactEvent& e : world.Events())
            if (e.phase == ContactPhase::Enter)
                touched = e.bodyA == column ? e.shapeUserDataA : e.shapeUserDataB;
    }
    // The lowest sphere is the one at local x = -1.
    EXPECT_EQ(touched, 100u);
}

TEST_F(Contacts, LayerMatrixStopsContactsAndResponse) {
    Ground(9);
    world.SetLayerCollision(8, 9, false);
    // Set as (8, 9) and read as (9, 8): the order of the layers does not matter.
    EXPECT_FALSE(world.GetLayerCollision(9, 8));
    EXPECT_TRUE(world.GetLayerCollision(8, 8));
    BodyId ghost = Sphere(BodyType::Dynamic, {0, 1, 0}, 0.5f, 8);
    // The control: the same drop on a layer that still collides with the ground, so a ghost
    // falling through cannot be blamed on the scene.
    BodyId solid = Sphere(BodyType::Dynamic, {3, 1, 0}, 0.5f, 7);
    size_t ghostEvents = 0;
    for (int i = 0; i < 60; ++i) {
        world.Step(kDt);
        for (const ContactEvent& e : world.Events()) ghostEvents += e.bodyA == ghost || e.bodyB == ghost;
    }
    EXPECT_EQ(ghostEvents, 0u);
    EXPECT_LT(world.GetPose(ghost).position.y, -1.0f);  // fell through
    EXPECT_NEAR(world.GetPose(solid).position.y, 0.5f, 0.03f);

    // Switching a pair off while it rests: exit at the next step, then the body drops.
    world.SetLayerCollision(7, 9, false);
    world.Step(kDt);
    // The ghost reports nothing, so the solid's exit is the only event in the whole world.
    ASSERT_EQ(world.Events().size(), 1u);
    EXPECT_EQ(world.Events()[0].phase, ContactPhase::Exit);
    Steps(20);
    EXPECT_LT(world.GetPose(solid).position.y, 0.0f);

    // And on again, a moved body lands as before.
    world.SetLayerCollision(7, 9, true);
    MoveTo(solid, {3, 1, 0});
    // Moving the body does not stand in for stopping it: it has been falling for 21 steps, and
    // that speed is cleared so the new drop starts from rest.
    world.SetVelocity(solid, {});
    Steps(60);
    EXPECT_NEAR(world.GetPose(solid).position.y, 0.5f, 0.03f);
}

TEST_F(Contacts, ChangingALayerRefiltersPairs) {
    Ground(1);
    world.SetLayerCollision(2, 1, false);
    BodyId ball = Sphere(BodyType::Dynamic, {0, 0.5f, 0}, 0.5f, 0);
    Steps(10);
    // The ball rests on the ground, so the last of the ten steps holds one event for that pair.
    EXPECT_EQ(world.Events().size(), 1u);
    // Nothing moves here. The new layer alone makes the pair forbidden, and the next step ends it
    // with an exit.
    world.SetLayer(ball, 2);
    EXPECT_EQ(world.GetLayer(ball), 2);
    world.Step(kDt);
    ASSERT_EQ(world.Events().size(), 1u);
    EXPECT_EQ(world.Events()[0].phase, ContactPhase::Exit);
}

TEST_F(Contacts, EventsComeInPairOrder) {
    Ground();
    // The balls stand 2 apart and do not touch each other, so the six events are one ball-ground
    // pair each.
    for (int i = 0; i < 6; ++i) Sphere(BodyType::Dynamic, {static_cast<float>(i) * 2.0f, 0.5f, 0});
    world.Step(kDt);
    const std::vector<ContactEvent>& events = world.Events();
    ASSERT_EQ(events.size(), 6u);
    // Sorted by the first shape and then by the second, so the order of events does not depend on
    // how the pairs were found.
    EXPECT_TRUE(
        std::is_sorted(events.begin(), events.end(), [](const ContactEvent& a, const ContactEvent& b) {
            return a.shapeA != b.shapeA ? a.shapeA < b.shapeA : a.shapeB < b.shapeB;
        }));
    for (const ContactEvent& e : events) EXPECT_LT(e.shapeA, e.shapeB);
}

TEST_F(Contacts, MeshTriggerReportsConvexBodies) {
    // A trigger made of one upright quad in the plane z = 0.
    auto quad = std::make_shared<TriangleMesh>();
    quad->vertices = {{-1, 0, 0}, {1, 0, 0}, {1, 2, 0}, {-1, 2, 0}};
    // Two triangles share the diagonal from vertex 0 to vertex 2. Touching both must still give
    // one event, or the timeline would show '!'.
    quad->indices = {0, 1, 2, 0, 2, 3};
    ShapeDesc gate = ShapeDesc::Mesh(quad);
    gate.isTrigger = true;
    BodyId gateBody = Body(BodyType::Static, {}, gate);
    BodyId runner = Sphere(BodyType::Kinematic, {0, 1, -2}, 0.3f);
    // The quad has no thickness, so contact means the center is within the radius of 0.3 of the
    // plane. Distance 2 gives nothing, 0.1 an enter, 0.2 on the other side a stay and 2 an exit:
    // crossing the plane does not break the contact.
    for (float z : {-2.0f, -0.1f, 0.2f, 2.0f}) {
        MoveTo(runner, {0, 1, z});
        StepAndRecord(FirstShape(gateBody), FirstShape(runner));
    }
    EXPECT_EQ(timeline, ".ESX");
}

}  // namespace
}  // namespace velkor::physics::test
