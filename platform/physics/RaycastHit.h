#pragma once
// What Physics::Raycast found. The pointers are valid for the frame of the query (the objects may be
// destroyed at its end); keep a Ref<T> to hold on to them longer.

#include "platform/math/Vector3.h"

namespace velkor {

class Collider;
class Rigidbody;
class Transform;

class RaycastHit {
   public:
    [[nodiscard]] Vector3 point() const { return point_; }
    // The surface normal at the point, facing the side the ray came from.
    [[nodiscard]] Vector3 normal() const { return normal_; }
    // From the ray origin to the point.
    [[nodiscard]] float distance() const { return distance_; }
    [[nodiscard]] Collider* collider() const { return collider_; }
    // The collider's attached rigidbody, or nullptr.
    [[nodiscard]] Rigidbody* rigidbody() const { return rigidbody_; }
    // The rigidbody's transform when there is one, else the collider's.
    [[nodiscard]] Transform* transform() const;

   private:
    friend class PhysicsSystem;
    Vector3 point_{};
    Vector3 normal_{};
    float distance_ = 0.0f;
    Collider* collider_ = nullptr;
    Rigidbody* rigidbody_ = nullptr;
};

}  // namespace velkor
