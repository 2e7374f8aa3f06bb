/*
 * Registers the component with the current physics system on enable; disabling and destruction go
 * through the stored system_ instead, and do nothing when no system holds the component.
 */
#include "platform/physics/ConstantForce.h"

#include "platform/physics/PhysicsSystem.h"

namespace velkor {

ConstantForce::~ConstantForce() {
    if (system_) system_->Forget(this);
}

void ConstantForce::OnEnable() {
    PhysicsSystem::Get().Enable(this);
}

void ConstantForce::OnDisable() {
    if (system_) system_->Disable(this);
}

void ConstantForce::Reflect(TypeBuilder<ConstantForce>& t) {
    t.Field("force", &ConstantForce::force)
        .Field("relativeForce", &ConstantForce::relativeForce)
        .Field("torque", &ConstantForce::torque)
        .Field("relativeTorque", &ConstantForce::relativeTorque);
}

}  // namespace velkor
