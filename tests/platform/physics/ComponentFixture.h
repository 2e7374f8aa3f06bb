#pragma once
// Tiny headless scenes for the physics components: a runtime stepping exactly one fixed step per frame,
// builders for collider objects, and a component that records every contact hook it receives.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ConstantForce.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsRegistration.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/ProcessStateScope.h"
#include "tests/support/RigidBodies.h"

namespace velkor::components_test {

inline void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Every contact hook, with the frame it arrived in.
class ContactLog : public Component {
   public:
    struct Entry {
        long long frame;
        char hook;  // 'E' enter, 'S' stay, 'X' exit, 'C' collision enter
        Collider* other;
        std::string otherName;  // "null" when other is nullptr
    };
    std::vector<Entry> entries;
    std::vector<Collision> collisions;
    // Runs inside OnTriggerEnter, once (tests that destroy things from a handler).
    std::function<void(Collider*)> onEnter;

    void OnTriggerEnter(Collider* other) override {
        Add('E', other);
        if (onEnter) {
            auto f = std::move(onEnter);
            onEnter = nullptr;
            f(other);
        }
    }
    void OnTriggerStay(Collider* other) override { Add('S', other); }
    void OnTriggerExit(Collider* other) override { Add('X', other); }
    void OnCollisionEnter(const Collision& c) override {
        Add('C', c.collider());
        collisions.push_back(c);
    }

    // One character per frame in [from, to]: the hook received ('.' none, '!' more than one).
    [[nodiscard]] std::string Timeline(long long from, long long to) const {
        std::string out;
        for (long long f = from; f <= to; ++f) {
            char c = '.';
            for (const Entry& e : entries)
                if (e.frame == f) c = c == '.' ? e.hook : '!';
            out += c;
        }
        return out;
    }

   private:
    void Add(char hook, Collider* other) {
        entries.push_back({Time::frameCount, hook, other, other ? other->gameObject()->name() : "null"});
    }
};

class PhysicsComponents : public ::testing::Test {
   protected:
    void SetUp() override {
        RegisterPhysicsTypes();
        // One fixed step (0.02 s) per headless frame.
        Application::targetFrameRate = 50;
    }

    // First, so it outlives the runtime: the log and the frame rate come back after it.
    velkor::testing::ProcessStateScope state;
    Runtime rt;

    GameObject* Make(const char* name, Vector3 position = {}) {
        GameObject* go = GameObject::Create(name);
        go->transform()->set_position(position);
        return go;
    }
    BoxCollider* Box(const char* name, Vector3 position, Vector3 size, bool trigger = false) {
        GameObject* go = Make(name, position);
        auto* box = go->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return box;
    }
    SphereCollider* Sphere(const char* name, Vector3 position, float radius = 0.5f, bool trigger = false) {
        GameObject* go = Make(name, position);
        auto* s = go->AddComponent<SphereCollider>();
        s->radius = radius;
        s->isTrigger = trigger;
        return s;
    }
    // A static slab whose top face is y = 0.
    BoxCollider* Floor(int layer = 0) {
        BoxCollider* f = Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
        f->gameObject()->set_layer(layer);
        return f;
    }
    static Rigidbody* Rigid(Component* on, bool kinematic = false, bool gravity = true, float mass = 1.0f) {
        return velkor::testing::AddBody(on->gameObject(), {kinematic, gravity, mass});
    }
    static ContactLog* Log(Component* on) { return on->gameObject()->AddComponent<ContactLog>(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.StepHeadless();
    }
    [[nodiscard]] static long long Frame() { return Time::frameCount; }
};

}  // namespace velkor::components_test
