#include "tests/platform/physics/ComponentFixture.h"

namespace velkor::components_test {
namespace {

// A static trigger zone at the origin and an arrow (kinematic rigidbody on the root, its sphere collider
// on a child "Tip") three units to the side. Logs on the zone, on the arrow root and on the tip.
class TriggerDispatch : public PhysicsComponents {
   protected:
    BoxCollider* zone = nullptr;
    GameObject* arrow = nullptr;
    SphereCollider* tip = nullptr;
    ContactLog *zoneLog = nullptr, *arrowLog = nullptr, *tipLog = nullptr;

    void SetUp() override {
        PhysicsComponents::SetUp();
        zone = Box("Zone", {}, {2, 2, 2}, true);
        zoneLog = Log(zone);
        arrow = Make("Arrow", {3, 0, 0});
        arrow->AddComponent<Rigidbody>()->isKinematic = true;
        arrowLog = arrow->AddComponent<ContactLog>();
        GameObject* tipObject = Make("Tip");
        tipObject->transform()->SetParent(arrow->transform(), false);
        tip = tipObject->AddComponent<SphereCollider>();
        tip->radius = 0.25f;
        tipLog = Log(tip);
    }
    void MoveArrow(Vector3 p) { arrow->transform()->set_position(p); }
};

TEST_F(TriggerDispatch, EnterStayAndExitArriveOnceEachInTheirSteps) {
    const long long first = Frame() + 1;
    Frames(1);
    MoveArrow({0.5f, 0, 0});
    Frames(3);
    MoveArrow({3, 0, 0});
    Frames(2);
    const long long last = Frame();
    EXPECT_EQ(zoneLog->Timeline(first, last), ".ESSX.");
    EXPECT_EQ(tipLog->Timeline(first, last), ".ESSX.");
    // The rigidbody's object hears about its child collider's contacts too.
    EXPECT_EQ(arrowLog->Timeline(first, last), ".ESSX.");
    for (const auto& e : zoneLog->entries) EXPECT_EQ(e.other, tip);
    for (const auto& e : arrowLog->entries) EXPECT_EQ(e.other, zone);
}

TEST_F(TriggerDispatch, TriggerDisabledWhileInsideExitsOnceAndReentersWhenEnabled) {
    MoveArrow({0, 0, 0});
    const long long first = Frame() + 1;
    Frames(2);
    zone->set_enabled(false);
    Frames(2);
    zone->set_enabled(true);
    Frames(2);
    const long long last = Frame();
    EXPECT_EQ(tipLog->Timeline(first, last), "ESX.ES");
    // The zone's object still hears the exit: only the collider was switched off.
    EXPECT_EQ(zoneLog->Timeline(first, last), "ESX.ES");
    EXPECT_EQ(tipLog->entries[2].other, zone);
}

TEST_F(TriggerDispatch, DestroyedObjectInsideTheTriggerExitsOnceWithNoCollider) {
    MoveArrow({0, 0, 0});
    const long long first = Frame() + 1;
    Frames(2);
    Destroy(arrow);
    Frames(3);
    const long long last = Frame();
    // Destroyed at the end of the frame it was asked in; the next step reports the exit.
    EXPECT_EQ(zoneLog->Timeline(first, last), "ESSX.");
    ASSERT_EQ(zoneLog->entries.size(), 4u);
    EXPECT_EQ(zoneLog->entries[3].other, nullptr);
}

TEST_F(TriggerDispatch, ObjectDestroyedDuringTheDispatchGetsNothingMore) {
    BoxCollider* second = Box("Second", {0.5f, 0, 0}, {2, 2, 2}, true);
    ContactLog* secondLog = Log(second);
    zoneLog->onEnter = [this](Collider* other) {
        rt.DestroyImmediate(other->attachedRigidbody()->gameObject());
    };
    MoveArrow({0.2f, 0, 0});
    Frames(1);
    // The zone's handler freed the arrow: its enter for the arrow is the only one delivered.
    ASSERT_EQ(zoneLog->entries.size(), 1u);
    EXPECT_TRUE(secondLog->entries.empty());
    Frames(2);
    EXPECT_EQ(GameObject::Find("Arrow"), nullptr);
    for (const auto& e : secondLog->entries) EXPECT_NE(e.hook, 'E');
}

TEST_F(TriggerDispatch, TriggersAlsoReportToEachOtherAndToStaticSolids) {
    tip->isTrigger = true;
    zone->isTrigger = false;
    MoveArrow({0.5f, 0, 0});
    Frames(1);
    ASSERT_EQ(zoneLog->entries.size(), 1u);
    EXPECT_EQ(zoneLog->entries[0].hook, 'E');
    EXPECT_EQ(tipLog->entries.size(), 1u);
}

using Collisions = PhysicsComponents;

TEST_F(Collisions, EnterCarriesTheOtherSideAndAContactPointOnTheSurface) {
    BoxCollider* floor = Floor();
    ContactLog* floorLog = Log(floor);
    SphereCollider* ball = Sphere("Ball", {0, 3, 0});
    Rigidbody* rb = Rigid(ball);
    ContactLog* ballLog = Log(ball);
    Frames(80);

    ASSERT_EQ(floorLog->collisions.size(), 1u);
    ASSERT_EQ(ballLog->collisions.size(), 1u);
    const Collision& seenByFloor = floorLog->collisions[0];
    EXPECT_EQ(seenByFloor.collider(), ball);
    EXPECT_EQ(seenByFloor.rigidbody(), rb);
    EXPECT_EQ(seenByFloor.gameObject(), ball->gameObject());
    EXPECT_EQ(seenByFloor.transform(), ball->transform());
    ASSERT_EQ(seenByFloor.contactCount(), 1);
    // Midway between the surfaces as the ball, at 7 units per second, reaches the floor.
    EXPECT_NEAR(seenByFloor.GetContact(0).point().y, 0.0f, 0.08f);
    EXPECT_NEAR(seenByFloor.GetContact(0).point().x, 0.0f, 1e-3f);
    ExpectNear(seenByFloor.GetContact(0).normal(), {0, -1, 0}, 1e-3f);
    EXPECT_EQ(seenByFloor.GetContact(0).thisCollider(), floor);

    const Collision& seenByBall = ballLog->collisions[0];
    EXPECT_EQ(seenByBall.collider(), floor);
    EXPECT_EQ(seenByBall.rigidbody(), nullptr);
    ExpectNear(seenByBall.GetContact(0).normal(), {0, 1, 0}, 1e-3f);
    // Falling 2.5 units: about sqrt(2 g h) = 7 units per second, the floor coming up towards the ball.
    EXPECT_NEAR(seenByBall.relativeVelocity().y, 7.0f, 0.3f);
    EXPECT_NEAR(seenByFloor.relativeVelocity().y, -7.0f, 0.3f);
}

TEST_F(Collisions, IgnoredLayerPairNeitherTouchesNorReports) {
    constexpr int kBall = 8, kGround = 9;
    BoxCollider* floor = Floor(kGround);
    ContactLog* floorLog = Log(floor);
    BoxCollider* zone = Box("Zone", {0, 1, 0}, {2, 0.5f, 2}, true);
    zone->gameObject()->set_layer(kGround);
    ContactLog* zoneLog = Log(zone);
    SphereCollider* ball = Sphere("Ball", {0, 3, 0});
    Rigid(ball);
    ball->gameObject()->set_layer(kBall);  // after the body exists: the layer follows the object
    Physics::IgnoreLayerCollision(kBall, kGround);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kGround, kBall));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kBall, kBall));
    Frames(60);
    EXPECT_LT(ball->transform()->position().y, -1.0f);
    EXPECT_TRUE(floorLog->entries.empty());
    EXPECT_TRUE(zoneLog->entries.empty());

    // Switched back on, the pair touches again.
    Physics::IgnoreLayerCollision(kBall, kGround, false);
    ball->transform()->set_position({0, 3, 0});
    Frames(80);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
    EXPECT_EQ(floorLog->collisions.size(), 1u);
}

}  // namespace
}  // namespace velkor::components_test
