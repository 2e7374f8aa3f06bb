#pragma once
// The runtime's physics layer: one PhysicsWorld per runtime, kept in step with the Rigidbody and
// Collider components, and the dispatcher of its contact events.
//
// Each fixed step (after the FixedUpdate pass):
//   1. bodies and shapes are built for components enabled since the last step;
//   2. joints whose two bodies exist are made (again, after a body was rebuilt or re-enabled);
//      transforms are pushed: static and kinematic bodies follow theirs, a dynamic body whose transform
//      game code moved since the last write-back is teleported; changed collider and rigidbody fields
//      are applied;
//   3. the world steps;
//   4. dynamic bodies write their poses back to their transforms (parents respected);
//   5. the step's contacts are dispatched: OnTriggerEnter/Stay/Exit(other) and OnCollisionEnter to
//      every enabled component of the object holding each collider, and of its rigidbody's object when
//      that is a different one.
// A component is skipped once its object is destroyed; an event whose colliders are gone by the time
// it is dispatched is dropped, except that a trigger exit still reaches the side that is left, with
// other == nullptr when the collider it leaves was destroyed.

#include <memory>
#include <span>
#include <vector>

#include "platform/core/FrameSystem.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/QueryTriggerInteraction.h"
#include "platform/physics/RaycastHit.h"

namespace velkor {

class Collider;
class Rigidbody;
class ConstantForce;
class Joint;
class Runtime;

namespace physics {
class PhysicsWorld;
}
namespace detail {
struct PhysicsBody;
}

class PhysicsSystem final : public FrameSystem {
   public:
    PhysicsSystem();
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // The system of the current runtime, made and handed to it on first use.
    static PhysicsSystem& Get();
    // The current runtime's system if it has one.
    static PhysicsSystem* Find();

    void FixedStep(float dt) override;

    // Builds the bodies and shapes of components enabled since the last step or query.
    void Flush();
    // Flush, then push transforms and changed fields into the world (steps 1 and 2 above).
    void SyncTransforms();

    [[nodiscard]] physics::PhysicsWorld& World();
    [[nodiscard]] const physics::PhysicsWorld& World() const;

    bool queriesHitTriggers = true;

    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers);
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                       QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask,
                                         QueryTriggerInteraction triggers);
    bool RaycastCollider(const Collider& collider, Vector3 origin, Vector3 direction, RaycastHit& hit,
                         float maxDistance);

    // Number of bodies in the world (tests and diagnostics).
    [[nodiscard]] size_t BodyCount() const;

    // Component hooks.
    void Enable(Collider* c);
    void Disable(Collider* c);
    void Forget(Collider* c);
    void Enable(Rigidbody* rb);
    void Disable(Rigidbody* rb);
    void Forget(Rigidbody* rb);
    void Enable(ConstantForce* cf);
    void Disable(ConstantForce* cf);
    void Forget(ConstantForce* cf);
    void Enable(Joint* j);
    void Disable(Joint* j);
    void Forget(Joint* j);
    // Applies the rigidbody's changed fields now (before a velocity or force call).
    void SyncSettings(detail::PhysicsBody& body);

   private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace velkor
