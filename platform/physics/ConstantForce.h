#pragma once
// Pushes the Rigidbody on the same object at every fixed step. The relative parts are in the body's
// local axes and turn with it. Needs a dynamic Rigidbody on its object to have any effect.

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace velkor {

class PhysicsSystem;

class ConstantForce final : public Component {
   public:
    ~ConstantForce() override;

    Vector3 force{};
    Vector3 relativeForce{};
    Vector3 torque{};
    Vector3 relativeTorque{};

    [[nodiscard]] const TypeInfo* GetTypeInfo() const override { return TypeRegistry::Of(this); }
    static void Reflect(TypeBuilder<ConstantForce>& t);

    void OnEnable() override;
    void OnDisable() override;

   private:
    friend class PhysicsSystem;
    PhysicsSystem* system_ = nullptr;
};

}  // namespace velkor
