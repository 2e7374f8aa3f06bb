#pragma once
// Registers the physics component types (Collider, BoxCollider, SphereCollider, CapsuleCollider,
// MeshCollider, Rigidbody, ConstantForce) and the Physics statics with the type registry, so scene files
// can declare them and scripts reach them. Safe to call more than once.

namespace velkor {

void RegisterPhysicsTypes();

}  // namespace velkor
