#pragma once
// Components whose shape should count for the navigation mesh (floors, walls, obstacles) implement
// this; the navigation layer gathers the triangles when it bakes a scene's mesh.

#include <vector>

#include "platform/math/Vector3.h"

namespace velkor {

class WalkableGeometry {
   public:
    virtual ~WalkableGeometry() = default;
    // Appends world-space triangles (three indices each, into `vertices`). Winding: either, as long as
    // one source is consistent.
    virtual void AppendWalkableTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const = 0;
};

}  // namespace velkor
