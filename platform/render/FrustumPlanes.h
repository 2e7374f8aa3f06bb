#pragma once
// The six planes of a view-projection's clip volume in world space, for throwing away what cannot
// reach the picture before it is sent to GL: a bounding sphere wholly outside one plane is outside
// the view (the test is conservative: a sphere near a corner may pass without being seen).

#include <array>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"

namespace velkor {

class FrustumPlanes {
   public:
    // The planes of GL's clip volume (-w <= x, y, z <= w) of `viewProjection`, world to clip.
    static FrustumPlanes FromViewProjection(const Matrix4x4& viewProjection);

    // False only when the sphere lies wholly outside the volume.
    [[nodiscard]] bool Intersects(Vector3 centre, float radius) const;

   private:
    struct Plane {
        Vector3 normal;  // unit, pointing into the volume
        float offset = 0.0f;
    };
    std::array<Plane, 6> planes_{};
};

}  // namespace velkor
