/*
 * Fills the type registry with the physics components, then adds an entry for the Physics statics.
 * Components go through the registry's Register template, while Physics, which is not a component,
 * has its TypeInfo built by hand.
 */
#include "platform/physics/PhysicsRegistration.h"

#include <memory>

#include "platform/core/Reflection.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/ConstantForce.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Joint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace velkor {

namespace {
// Physics has statics only: scripts reach them as Physics::gravity.
void RegisterPhysicsStatics() {
    // A repeated call finds the existing entry and leaves it alone instead of adding a second one.
    if (TypeRegistry::FindByCpp(typeid(Physics))) return;
    auto info = std::make_unique<TypeInfo>();
    info->name = "Physics";
    info->cppType = typeid(Physics);
    // No component is ever a Physics, so instance tests against this type must answer false.
    info->isInstance = [](const Component*) { return false; };
    // The builder writes into *info, so everything is added through it before ownership moves to
    // the registry below.
    TypeBuilder<Physics> b(*info);
    b.StaticProperty("gravity", &Physics::gravity, &Physics::set_gravity)
        .StaticProperty("queriesHitTriggers", &Physics::queriesHitTriggers, &Physics::set_queriesHitTriggers)
        .StaticMethod("IgnoreLayerCollision", &Physics::IgnoreLayerCollision)
        .StaticMethod("GetIgnoreLayerCollision", &Physics::GetIgnoreLayerCollision)
        .StaticMethod("SyncTransforms", &Physics::SyncTransforms);
    TypeRegistry::Add(std::move(info));
}
}  // namespace

void RegisterPhysicsTypes() {
    // Core types are registered before the physics types.
    RegisterCoreTypes();
    // Base types come before the types that name them as their second template argument: Collider
    // before the four shapes, Joint before its two kinds. Keep that order when adding a type.
    TypeRegistry::Register<Collider>("Collider");
    TypeRegistry::Register<BoxCollider, Collider>("BoxCollider");
    TypeRegistry::Register<SphereCollider, Collider>("SphereCollider");
    TypeRegistry::Register<CapsuleCollider, Collider>("CapsuleCollider");
    TypeRegistry::Register<MeshCollider, Collider>("MeshCollider");
    TypeRegistry::Register<Rigidbody>("Rigidbody");
    TypeRegistry::Register<ConstantForce>("ConstantForce");
    TypeRegistry::Register<Joint>("Joint");
    TypeRegistry::Register<CharacterJoint, Joint>("CharacterJoint");
    TypeRegistry::Register<HingeJoint, Joint>("HingeJoint");
    RegisterPhysicsStatics();
}

}  // namespace velkor
