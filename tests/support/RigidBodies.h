#pragma once
// Rigid bodies as the component tests set them up: one call instead of the same three assignments
// in every fixture.
//
//   AddBody(go)                      a dynamic body under gravity, mass 1
//   AddBody(go, Floating())          no gravity: it moves only when pushed
//   AddBody(go, Kinematic())         moved by its transform, pushes others
//   AddBody(go, Floating(2.0f))      the same with a mass

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace velkor::testing {

struct BodySetup {
    bool kinematic = false;
    bool gravity = true;
    float mass = 1.0f;
};

inline BodySetup Floating(float mass = 1.0f) {
    return {false, false, mass};
}
inline BodySetup Kinematic() {
    return {true, true, 1.0f};
}

inline Rigidbody* AddBody(GameObject* go, BodySetup setup = {}) {
    auto* body = go->AddComponent<Rigidbody>();
    body->isKinematic = setup.kinematic;
    body->useGravity = setup.gravity;
    body->mass = setup.mass;
    return body;
}

}  // namespace velkor::testing
