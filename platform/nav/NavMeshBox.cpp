#include "platform/nav/NavMeshBox.h"

#include "platform/core/Transform.h"

namespace velkor {

void NavMeshBox::AppendWalkableTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    const Matrix4x4 toWorld = transform()->localToWorldMatrix();
    const Vector3 h = size * 0.5f;
    auto corner = [&](float sx, float sy, float sz) {
        return toWorld.MultiplyPoint(center + Vector3{sx * h.x, sy * h.y, sz * h.z});
    };
    const int base = static_cast<int>(vertices.size());
    // Index bit 0 = +x, bit 1 = +y, bit 2 = +z.
    for (int i = 0; i < 8; ++i)
        vertices.push_back(corner((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f));
    // Each face's corners in clockwise order seen from outside.
    static constexpr int kFaces[6][4] = {
        {2, 6, 7, 3},  // top (+y)
        {0, 1, 5, 4},  // bottom (-y)
        {0, 2, 3, 1},  // -z
        {5, 7, 6, 4},  // +z
        {4, 6, 2, 0},  // -x
        {1, 3, 7, 5},  // +x
    };
    for (const auto& f : kFaces) {
        indices.insert(indices.end(),
                       {base + f[0], base + f[1], base + f[2], base + f[0], base + f[2], base + f[3]});
    }
}

void NavMeshBox::Reflect(TypeBuilder<NavMeshBox>& t) {
    t.Field("center", &NavMeshBox::center).Field("size", &NavMeshBox::size);
}

}  // namespace velkor
