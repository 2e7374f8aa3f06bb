#include "platform/physics/BoxCollider.h"

#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace velkor {

physics::ShapeDesc BoxCollider::LocalShape() const {
    physics::ShapeDesc d = physics::ShapeDesc::Box(center, size);
    d.isTrigger = isTrigger;
    return d;
}

void BoxCollider::AppendWalkableTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    if (!enabled() || isTrigger || GetComponentInParent<Rigidbody>() != nullptr) return;
    const Transform* t = transform();
    const int base = static_cast<int>(vertices.size());
    const Vector3 h = size * 0.5f;
    // Corner i has x from bit 0, y from bit 1, z from bit 2 (set = positive side).
    for (int i = 0; i < 8; ++i) {
        const Vector3 local{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        vertices.push_back(t->TransformPoint(center + local));
    }
    // Two triangles per face, wound outwards in a left-handed world (clockwise seen from outside).
    static constexpr int kFaces[6][4] = {
        {0, 2, 3, 1},  // -z
        {4, 5, 7, 6},  // +z
        {0, 4, 6, 2},  // -x
        {1, 3, 7, 5},  // +x
        {0, 1, 5, 4},  // -y
        {2, 6, 7, 3},  // +y
    };
    for (const auto& f : kFaces) {
        for (int k : {f[0], f[1], f[2], f[0], f[2], f[3]}) indices.push_back(base + k);
    }
}

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
    t.Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}

}  // namespace velkor
