#pragma once
// A triangle-mesh collider for static level geometry (floors, ramps, walls). `mesh` names either a
// built-in primitive or a mesh file under assets/ (format in docs/physics.md):
//   "cube"  a unit cube centred on the origin;
//   "plane" 10 x 10 in the x-z plane at y = 0 (facing +y);
//   "quad"  1 x 1 in the x-y plane at z = 0 (facing -z);
//   "meshes/ramp" the file assets/meshes/ramp.json.
// A mesh is a surface: rays hit it from both sides, and it never touches another mesh. As a static
// solid it also counts as walkable geometry for the navigation bake.

#include <memory>
#include <string>

#include "platform/core/WalkableGeometry.h"
#include "platform/physics/Collider.h"

namespace velkor {

class MeshCollider final : public Collider, public WalkableGeometry {
   public:
    std::string mesh = "cube";

    [[nodiscard]] physics::ShapeDesc LocalShape() const override;
    // The triangles `mesh` names (cached per name), or nullptr when it names nothing usable (logged
    // once).
    [[nodiscard]] std::shared_ptr<const physics::TriangleMesh> Triangles() const;
    void AppendWalkableTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

    static void Reflect(TypeBuilder<MeshCollider>& t);

   private:
    mutable std::string resolvedName_;
    mutable std::shared_ptr<const physics::TriangleMesh> resolved_;
};

}  // namespace velkor
