/*
 * Resolves the mesh name to shared triangles on demand, then supplies them both as the collision
 * shape and, in world space, as walkable geometry.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/core/Debug.h"
#include "platform/core/Transform.h"
#include "platform/physics/ColliderMesh.h"
#include "platform/physics/Rigidbody.h"

namespace velkor {

std::shared_ptr<const physics::TriangleMesh> MeshCollider::Triangles() const {
    // A failed name is not looked up again until `mesh` changes. The second test covers an empty
    // name, which matches the initial resolvedName_ and would otherwise never be looked up.
    if (resolvedName_ != mesh || (!resolved_ && resolvedName_.empty())) {
        resolvedName_ = mesh;
        std::string error;
        resolved_ = ColliderMesh::Get(mesh, &error);
        if (!resolved_) Debug::LogOnce(LogLevel::Error, "MeshCollider on \"" + name() + "\": " + error);
    }
    return resolved_;
}

physics::ShapeDesc MeshCollider::LocalShape() const {
    physics::ShapeDesc d = physics::ShapeDesc::Mesh(Triangles());
    d.isTrigger = isTrigger;
    return d;
}

void MeshCollider::AppendWalkableTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    // Only enabled, solid colliders with no Rigidbody found by the parent search count as static
    // ground.
    if (!enabled() || isTrigger || GetComponentInParent<Rigidbody>() != nullptr) return;
    auto tris = Triangles();
    if (!tris) return;
    const Transform* t = transform();
    // Indices shift past the vertices already collected: with 8 present, mesh index 2 becomes 10.
    const int base = static_cast<int>(vertices.size());
    for (const Vector3& v : tris->vertices) vertices.push_back(t->TransformPoint(v));
    for (uint32_t i : tris->indices) indices.push_back(base + static_cast<int>(i));
}

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& t) {
    t.Field("mesh", &MeshCollider::mesh);
}

}  // namespace velkor
