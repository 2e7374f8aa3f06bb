#pragma once
// Where a perspective view meets level ground: the four points at which the rays through the
// corners of the picture cross the plane y = groundY. Used to keep a camera from showing the world
// beyond a map's edge (what the corners see bounds what the whole picture sees, because the
// footprint of a view on a plane is the convex quadrilateral between them).
//
// A corner ray that does not go down (the view shows the horizon there) never meets the ground:
// the footprint is then not `complete` and its corners are meaningless. Pure maths, no GL.

#include <array>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace velkor {

struct ViewFootprint {
    // Bottom-left, top-left, top-right, bottom-right of the picture, on the ground.
    std::array<Vector3, 4> corners{};
    bool complete = false;

    // The footprint of a camera at `eye` turned by `rotation` with a vertical field of view of
    // `fieldOfView` degrees and `aspect` = width / height.
    [[nodiscard]] static ViewFootprint OnGround(Vector3 eye, Quaternion rotation, float fieldOfView,
                                                float aspect, float groundY);

    // The smallest and largest x and z of the corners.
    [[nodiscard]] float minX() const;
    [[nodiscard]] float maxX() const;
    [[nodiscard]] float minZ() const;
    [[nodiscard]] float maxZ() const;
};

}  // namespace velkor
