#pragma once
// Triangle meshes for MeshCollider: the built-in primitives and mesh files under assets/.
//
// A mesh file (assets/meshes/ramp.json, named "meshes/ramp"; comments allowed):
//   { "vertices": [[x, y, z], ...], "triangles": [i0, i1, i2, ...] }
// three indices per triangle into "vertices", in the object's local frame.

#include <memory>
#include <string>
#include <string_view>

#include "platform/physics/PhysicsTypes.h"

namespace velkor {

class ColliderMesh {
   public:
    // "cube", "plane", "quad", or an asset path. Files are read once and shared (see AssetCache). On
    // failure nullptr, and `error` gets "file:line:column: reason" (or a plain reason for a missing file).
    [[nodiscard]] static std::shared_ptr<const physics::TriangleMesh> Get(std::string_view name,
                                                                          std::string* error = nullptr);
    // Parses the text of a mesh file; `label` names it in messages.
    [[nodiscard]] static std::shared_ptr<const physics::TriangleMesh> Parse(std::string_view text,
                                                                            const std::string& label,
                                                                            std::string* error = nullptr);
};

}  // namespace velkor
