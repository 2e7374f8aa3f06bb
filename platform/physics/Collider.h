#pragma once
// Base of the collider components. A collider gives its object a shape in the physics world:
//   - on an object with a Rigidbody (or below one, without a Rigidbody of its own) it is a shape of
//     that rigidbody's body and moves with it;
//   - otherwise it is a static shape that follows its object's transform when game code moves it.
// Its settings are plain fields (copied by Instantiate); the physics system applies changes to them
// at the next fixed step or query. Disabling the component takes the shape out of the world at once.

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/PhysicsTypes.h"

namespace velkor {

class Rigidbody;
class RaycastHit;
class PhysicsSystem;
namespace detail {
struct PhysicsBody;
}

class Collider : public Component {
   public:
    ~Collider() override;

    // Reports overlaps (OnTriggerEnter/Stay/Exit) and never pushes.
    bool isTrigger = false;

    // World-space box around the collider at its transform's current pose; an empty box at the
    // object's position while the collider is disabled or its object inactive.
    [[nodiscard]] Bounds bounds() const;
    // The point of bounds() nearest to p.
    [[nodiscard]] Vector3 ClosestPointOnBounds(Vector3 p) const;
    // The point on the collider nearest to p (p itself when inside). Boxes, spheres and capsules are
    // exact (for uniform scale); a mesh answers with its bounds.
    [[nodiscard]] Vector3 ClosestPoint(Vector3 p) const;
    // The rigidbody whose body this collider belongs to: the nearest enabled Rigidbody on this object
    // or an ancestor; nullptr for a static collider.
    [[nodiscard]] Rigidbody* attachedRigidbody() const;
    // A ray against this collider alone (triggers included, whatever its layer).
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance) const;

    // The collider's shape in its own object's frame (before the object's scale).
    [[nodiscard]] virtual physics::ShapeDesc LocalShape() const = 0;

    [[nodiscard]] const TypeInfo* GetTypeInfo() const override { return TypeRegistry::Of(this); }
    static void Reflect(TypeBuilder<Collider>& t);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

   private:
    friend class PhysicsSystem;
    PhysicsSystem* system_ = nullptr;
    detail::PhysicsBody* body_ = nullptr;  // null while not in the world
    physics::ShapeId shape_{};
    uint64_t serial_ = 0;                // shape user data; 0 until first enabled
    Transform* parentSeen_ = nullptr;    // parent when the shape was placed (re-parenting re-homes it)
    physics::ShapeDesc applied_{};       // what the world holds, in the body's frame
    physics::ShapeDesc appliedLocal_{};  // the LocalShape() it was made from
    physics::Pose appliedChain_{};       // this object's pose in the body owner's frame
};

}  // namespace velkor
