#include <cmath>

#include "platform/physics/CharacterJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/platform/physics/ComponentFixture.h"

namespace velkor::components_test {
namespace {

class Joints : public PhysicsComponents {
   protected:
    // A box body of the given size at a place, with gravity.
    Rigidbody* Part(const char* name, Vector3 at, Vector3 size, float mass = 1.0f) {
        BoxCollider* b = Box(name, at, size);
        auto* rb = b->gameObject()->AddComponent<Rigidbody>();
        rb->mass = mass;
        return rb;
    }
    Rigidbody* Pivot() {
        Rigidbody* p = Part("Pivot", {0, 5, 0}, {0.2f, 0.2f, 0.2f});
        p->isKinematic = true;
        return p;
    }
    template <typename J>
    static J* Join(Rigidbody* body, Rigidbody* to, Vector3 worldAnchor, Vector3 axis = {1, 0, 0}) {
        // Components are enabled as they are added, so the fields go in before the joint is.
        GameObject* go = body->gameObject();
        go->SetActive(false);
        J* j = go->AddComponent<J>();
        j->connectedBody = to;
        j->anchor = go->transform()->InverseTransformPoint(worldAnchor);
        j->axis = axis;
        go->SetActive(true);
        return j;
    }
};

float Gap(const Joint* j) {
    return (j->worldAnchor() - j->connectedWorldAnchor()).magnitude();
}

TEST_F(Joints, APendulumSwingsButStaysOnItsPivot) {
    Rigidbody* pivot = Pivot();
    Rigidbody* bob = Part("Bob", {1.5f, 5, 0}, {0.3f, 0.3f, 0.3f});
    auto* j = Join<CharacterJoint>(bob, pivot, {0, 5, 0});
    j->swingLimit = 170.0f;
    Frames(1);
    ASSERT_TRUE(j->isConnected());
    float lowest = 5.0f;
    for (int i = 0; i < 100; ++i) {
        Frames(1);
        lowest = std::min(lowest, bob->position().y);
        EXPECT_NEAR((bob->position() - Vector3{0, 5, 0}).magnitude(), 1.5f, 0.05f) << "frame " << i;
    }
    // It swung down under the pivot rather than falling away.
    EXPECT_LT(lowest, 3.7f);
    EXPECT_LT(Gap(j), 0.05f);
}

TEST_F(Joints, AHingeTurnsAboutItsAxisOnly) {
    Rigidbody* pivot = Pivot();
    Rigidbody* door = Part("Door", {1, 5, 0}, {0.3f, 0.3f, 0.3f});
    // Axis z: the door swings in the x-y plane and a sideways push cannot take it out of it.
    auto* j = Join<HingeJoint>(door, pivot, {0, 5, 0}, {0, 0, 1});
    j->minAngle = -120.0f;
    j->maxAngle = 120.0f;
    Frames(1);
    door->AddForce({0, 0, 3}, ForceMode::Impulse);
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        EXPECT_NEAR(door->position().z, 0.0f, 0.03f) << "frame " << i;
    }
    EXPECT_LT(door->position().y, 4.9f);
}

TEST_F(Joints, AConeStopsTheSwingAtItsLimit) {
    Rigidbody* pivot = Pivot();
    // Held out along x, allowed 30 degrees off that line: gravity cannot pull it lower than that.
    Rigidbody* arm = Part("Arm", {1, 5, 0}, {0.3f, 0.3f, 0.3f});
    auto* j = Join<CharacterJoint>(arm, pivot, {0, 5, 0}, {1, 0, 0});
    j->swingLimit = 30.0f;
    Frames(100);
    const float drop = 5.0f - arm->position().y;
    EXPECT_GT(drop, 0.3f);
    EXPECT_LT(drop, std::sin(36.0f * 3.14159265f / 180.0f));
}

// Pelvis, chest, head and two legs, standing, tipped and let fall onto the floor.
struct LittleRagdoll {
    Rigidbody *pelvis, *chest, *head, *legL, *legR;
    std::vector<Joint*> joints;
};

class Ragdolls : public Joints {
   protected:
    LittleRagdoll Build(Vector3 at) {
        LittleRagdoll r{};
        r.pelvis = Part("Pelvis", at + Vector3{0, 1.0f, 0}, {0.5f, 0.3f, 0.3f}, 10);
        r.chest = Part("Chest", at + Vector3{0, 1.5f, 0}, {0.5f, 0.6f, 0.3f}, 15);
        r.head = Part("Head", at + Vector3{0, 2.05f, 0}, {0.3f, 0.3f, 0.3f}, 4);
        r.legL = Part("LegL", at + Vector3{-0.13f, 0.45f, 0}, {0.2f, 0.8f, 0.2f}, 8);
        r.legR = Part("LegR", at + Vector3{0.13f, 0.45f, 0}, {0.2f, 0.8f, 0.2f}, 8);
        r.joints.push_back(Join<CharacterJoint>(r.chest, r.pelvis, at + Vector3{0, 1.2f, 0}, {0, 1, 0}));
        r.joints.push_back(Join<CharacterJoint>(r.head, r.chest, at + Vector3{0, 1.85f, 0}, {0, 1, 0}));
        r.joints.push_back(Join<CharacterJoint>(r.legL, r.pelvis, at + Vector3{-0.13f, 0.9f, 0}, {0, -1, 0}));
        r.joints.push_back(Join<CharacterJoint>(r.legR, r.pelvis, at + Vector3{0.13f, 0.9f, 0}, {0, -1, 0}));
        return r;
    }
};

TEST_F(Ragdolls, ARagdollFallsAndComesToRestInOnePieceOnTheGround) {
    Floor();
    LittleRagdoll r = Build({0, 0.3f, 0});
    // A shove at the chest tips it over.
    Frames(1);
    r.chest->AddForce({60, 0, 20}, ForceMode::Impulse);
    const float startHeight = r.head->position().y;
    Frames(250);  // 5 s
    const Rigidbody* parts[] = {r.pelvis, r.chest, r.head, r.legL, r.legR};
    for (const Rigidbody* p : parts) {
        EXPECT_GT(p->position().y, 0.05f) << p->gameObject()->name() << " is in the floor";
        EXPECT_LT(p->position().y, 0.5f) << p->gameObject()->name() << " is not lying down";
        EXPECT_LT(p->velocity().magnitude(), 0.05f) << p->gameObject()->name() << " still moves";
    }
    EXPECT_LT(r.head->position().y, startHeight - 1.0f);
    for (const Joint* j : r.joints) {
        EXPECT_TRUE(j->isConnected());
        EXPECT_LT(Gap(j), 0.05f) << j->gameObject()->name() << " came apart";
    }
}

TEST_F(Joints, DestroyingABodyLetsTheOtherGo) {
    Rigidbody* pivot = Pivot();
    Rigidbody* bob = Part("Bob", {0, 4, 0}, {0.3f, 0.3f, 0.3f});
    auto* j = Join<CharacterJoint>(bob, pivot, {0, 5, 0});
    Frames(5);
    ASSERT_TRUE(j->isConnected());
    EXPECT_NEAR(bob->position().y, 4.0f, 0.05f);
    rt.Destroy(pivot->gameObject());
    Frames(30);
    EXPECT_FALSE(j->isConnected());
    EXPECT_EQ(PhysicsSystem::Get().World().JointCount(), 0u);
    EXPECT_LT(bob->position().y, 3.0f);  // falls freely
}

TEST_F(Joints, ADisabledJointHoldsNothingAndHoldsAgainOnceEnabled) {
    Rigidbody* pivot = Pivot();
    Rigidbody* bob = Part("Bob", {0, 4, 0}, {0.3f, 0.3f, 0.3f});
    auto* j = Join<CharacterJoint>(bob, pivot, {0, 5, 0});
    Frames(2);
    j->set_enabled(false);
    Frames(10);
    EXPECT_FALSE(j->isConnected());
    EXPECT_LT(bob->position().y, 3.9f);
    // Enabled again it is set up from where the bodies are now, and holds the bob there.
    bob->set_velocity({});
    const Vector3 at = bob->position();
    j->set_enabled(true);
    Frames(30);
    EXPECT_TRUE(j->isConnected());
    EXPECT_LT((bob->position() - at).magnitude(), 0.05f);
    EXPECT_LT(Gap(j), 0.05f);
}

}  // namespace
}  // namespace velkor::components_test
