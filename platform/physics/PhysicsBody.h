#pragma once
// The physics system's record of one body: which object it follows, which rigidbody (if any) drives it
// and which colliders are its shapes. Internal to platform/physics.

#include <cstddef>
#include <vector>

#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/RigidbodyConstraints.h"

namespace velkor {
class GameObject;
class Collider;
class Rigidbody;
}  // namespace velkor

namespace velkor::detail {

struct PhysicsBody {
    physics::BodyId id;
    size_t index = 0;                  // position in the system's body list
    GameObject* owner = nullptr;       // the object whose transform the body follows
    Rigidbody* rigidbody = nullptr;    // nullptr: a static body of owner's own colliders
    std::vector<Collider*> colliders;  // in shape order
    physics::Pose pushed;              // owner's pose as last pushed to or written back from the world
    int layer = 0;

    // Rigidbody settings as the world holds them.
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool detectCollisions = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    physics::ConstantForce force;
};

}  // namespace velkor::detail
