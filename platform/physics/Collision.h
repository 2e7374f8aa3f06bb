#pragma once
// What OnCollisionEnter hands the components of each of the two objects that touched. Everything is
// seen from the receiving side: collider() is the other collider, normals point from the other object
// towards the receiver, relativeVelocity is the other side's velocity minus the receiver's as they
// moved into each other.
//
// The pointers are valid during the call (and the rest of the frame unless the objects are destroyed).

#include <span>
#include <vector>

#include "platform/math/Vector3.h"

namespace velkor {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

class ContactPoint {
   public:
    // Midway between the two surfaces.
    [[nodiscard]] Vector3 point() const { return point_; }
    [[nodiscard]] Vector3 normal() const { return normal_; }
    [[nodiscard]] Collider* thisCollider() const { return thisCollider_; }
    [[nodiscard]] Collider* otherCollider() const { return otherCollider_; }
    [[nodiscard]] float separation() const { return separation_; }

   private:
    friend class PhysicsSystem;
    Vector3 point_{};
    Vector3 normal_{};
    Collider* thisCollider_ = nullptr;
    Collider* otherCollider_ = nullptr;
    float separation_ = 0.0f;
};

struct Collision {
   public:
    [[nodiscard]] Collider* collider() const { return collider_; }
    // The other collider's attached rigidbody, or nullptr.
    [[nodiscard]] Rigidbody* rigidbody() const { return rigidbody_; }
    // The other rigidbody's object when there is one, else the other collider's.
    [[nodiscard]] GameObject* gameObject() const { return gameObject_; }
    [[nodiscard]] Transform* transform() const;
    [[nodiscard]] Vector3 relativeVelocity() const { return relativeVelocity_; }
    [[nodiscard]] int contactCount() const { return static_cast<int>(contacts_.size()); }
    // i in [0, contactCount()).
    [[nodiscard]] const ContactPoint& GetContact(int i) const { return contacts_.at(static_cast<size_t>(i)); }
    [[nodiscard]] std::span<const ContactPoint> contacts() const { return contacts_; }

   private:
    friend class PhysicsSystem;
    Collider* collider_ = nullptr;
    Rigidbody* rigidbody_ = nullptr;
    GameObject* gameObject_ = nullptr;
    Vector3 relativeVelocity_{};
    std::vector<ContactPoint> contacts_;
};

}  // namespace velkor
