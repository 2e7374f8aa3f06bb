#pragma once
// The built-in meshes a MeshFilter can name, generated once as triangle lists. Sizes match the
// colliders of the same shape, so a scaled primitive and its collider agree:
//   cube      1 x 1 x 1, centred
//   sphere    radius 0.5, centred
//   capsule   radius 0.5, 2 tall along y (caps included), centred
//   cylinder  radius 0.5, 2 tall along y, centred, capped
//   cone      base radius 0.5 at y = -0.5, apex at y = +0.5
//   plane     10 x 10 in x and z at y = 0, facing +y (one-sided)
//   quad      1 x 1 in x and y at z = 0, facing -z (one-sided)
//
// Winding: seen from the side a normal points to, every triangle runs counter-clockwise on screen
// (with the world's x right, y up, z forward). Normals have unit length.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/MeshFilter.h"

namespace velkor {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle

    [[nodiscard]] size_t triangleCount() const { return indices.size() / 3; }
};

class PrimitiveMesh {
   public:
    [[nodiscard]] static MeshData Build(PrimitiveType type);
    // The primitive a MeshFilter name stands for; nullopt for anything else.
    [[nodiscard]] static std::optional<PrimitiveType> FromName(std::string_view name);
};

}  // namespace velkor
