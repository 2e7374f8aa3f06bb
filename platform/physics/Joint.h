#pragma once
// Base of the joint components: holds the Rigidbody on its own object to `connectedBody` at
// `anchor` (a point in this object's local frame). The joint is set up from the pose both objects
// have when it is enabled (as a prefab is laid out): that relative placement is the one the joint
// keeps, so an object moved afterwards (a ragdoll copying a dead body's pose) is pulled back together
// within the joint's limits by the solver. `axis` (local) is the twist axis of a CharacterJoint and
// the turning axis of a HingeJoint.
//
// The two bodies never collide with each other while joined. Bodies joined to each other should be
// siblings (or otherwise not nested), as a dynamic body moves its transform's children with it.

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/physics/PhysicsTypes.h"

namespace velkor {

class PhysicsSystem;
class Rigidbody;

class Joint : public Component {
   public:
    ~Joint() override;

    Ref<Rigidbody> connectedBody;
    Vector3 anchor{};
    Vector3 axis{1, 0, 0};

    // Both bodies are in the world and the joint holds them.
    [[nodiscard]] bool isConnected() const;
    // The anchor in world space as each body has it now; apart only while the joint is strained.
    [[nodiscard]] Vector3 worldAnchor() const;
    [[nodiscard]] Vector3 connectedWorldAnchor() const;

    [[nodiscard]] const TypeInfo* GetTypeInfo() const override { return TypeRegistry::Of(this); }
    static void Reflect(TypeBuilder<Joint>& t);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

   protected:
    // The kind and limits of the joint; the bodies and frames are filled in by the base.
    virtual void Describe(physics::JointDesc& desc) const = 0;

   private:
    friend class PhysicsSystem;
    void CaptureFrames();

    PhysicsSystem* system_ = nullptr;
    physics::JointId joint_{};
    physics::JointFrame frame_{};           // in this object's body frame
    physics::JointFrame connectedFrame_{};  // in the connected body's frame
};

}  // namespace velkor
