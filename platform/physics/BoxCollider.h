#pragma once
// A box collider. As a static solid it also counts as walkable geometry for the navigation bake.

#include "platform/core/WalkableGeometry.h"
#include "platform/physics/Collider.h"

namespace velkor {

class BoxCollider final : public Collider, public WalkableGeometry {
   public:
    Vector3 center{};       // in the object's local frame
    Vector3 size{1, 1, 1};  // full edge lengths, local (scaled by the transform)

    [[nodiscard]] physics::ShapeDesc LocalShape() const override;
    // The box's twelve world triangles, when it is an enabled, solid collider without a Rigidbody.
    void AppendWalkableTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

    static void Reflect(TypeBuilder<BoxCollider>& t);
};

}  // namespace velkor
