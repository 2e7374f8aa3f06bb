#pragma once
// A box that counts as walkable geometry for the scene's navigation mesh: floors, platforms and
// obstacles declared in scene files. The box is given in the object's local frame (so it moves,
// turns and scales with the object) and is baked as a closed solid: its top is walkable when it is
// flat and low enough to reach, its sides block, and the floor under it is carved away.

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/WalkableGeometry.h"
#include "platform/math/Vector3.h"

namespace velkor {

class NavMeshBox : public Component, public WalkableGeometry {
   public:
    Vector3 center{};       // local to the object
    Vector3 size{1, 1, 1};  // full edge lengths, local to the object

    // Twelve triangles wound outward (clockwise seen from outside, our convention).
    void AppendWalkableTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

    static void Reflect(TypeBuilder<NavMeshBox>& t);
};

}  // namespace velkor
