#pragma once
// Puts its object (with the colliders on it and on descendants without a Rigidbody of their own) under
// the physics simulation.
//
// Dynamic (isKinematic false): gravity, forces and contacts move it; after each fixed step its pose is
// written to the transform. Moving the transform from game code between steps teleports the body.
// Kinematic: the transform (or MovePosition / MoveRotation) moves it; it pushes dynamic bodies and
// reports triggers, but nothing pushes it.
//
// The settings are plain fields (copied by Instantiate); changes reach the simulation at the next fixed
// step, or at once when one of the methods below is called.

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/RigidbodyConstraints.h"

namespace velkor {

class PhysicsSystem;
namespace detail {
struct PhysicsBody;
}

class Rigidbody final : public Component {
   public:
    ~Rigidbody() override;

    float mass = 1.0f;          // kilograms
    float drag = 0.0f;          // linear damping per second
    float angularDrag = 0.05f;  // angular damping per second
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    bool detectCollisions = true;  // false: its colliders take part in no contacts and no queries

    // World velocity in units per second (a kinematic body reads as the move of its last step).
    [[nodiscard]] Vector3 velocity() const;
    void set_velocity(Vector3 v);
    // World angular velocity in radians per second.
    [[nodiscard]] Vector3 angularVelocity() const;
    void set_angularVelocity(Vector3 w);
    // The body's pose (the transform's until the body exists). Setting teleports body and transform.
    [[nodiscard]] Vector3 position() const;
    void set_position(Vector3 p);
    [[nodiscard]] Quaternion rotation() const;
    void set_rotation(Quaternion q);

    // Forces act on dynamic bodies only and wake them.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    // The force in the body's local axes.
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // Where the body should be after the next fixed step. A kinematic body travels there during the
    // step (pushing what is in the way); a dynamic body is placed there before it.
    void MovePosition(Vector3 p);
    void MoveRotation(Quaternion q);
    void Sleep();
    void WakeUp();
    [[nodiscard]] bool IsSleeping() const;

    [[nodiscard]] const TypeInfo* GetTypeInfo() const override { return TypeRegistry::Of(this); }
    static void Reflect(TypeBuilder<Rigidbody>& t);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

   private:
    friend class PhysicsSystem;
    // The body, built now if it is still pending; nullptr while the component is not active.
    detail::PhysicsBody* Body() const;

    PhysicsSystem* system_ = nullptr;
    detail::PhysicsBody* body_ = nullptr;
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    Vector3 movePosition_{};
    Quaternion moveRotation_{};
};

}  // namespace velkor
