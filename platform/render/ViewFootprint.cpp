#include "platform/render/ViewFootprint.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace velkor {

namespace {
// A ray that sinks less than this per unit of travel is taken as level: its crossing is too far
// away to mean anything.
constexpr float kMinDescent = 1e-4f;
}  // namespace

ViewFootprint ViewFootprint::OnGround(Vector3 eye, Quaternion rotation, float fieldOfView, float aspect,
                                      float groundY) {
    ViewFootprint f;
    const float ty = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    const float tx = ty * aspect;
    // View space is x right, y up, z forward, as the world's.
    const Vector3 view[4] = {{-tx, -ty, 1.0f}, {-tx, ty, 1.0f}, {tx, ty, 1.0f}, {tx, -ty, 1.0f}};
    f.complete = eye.y > groundY;
    for (int i = 0; i < 4; ++i) {
        const Vector3 d = rotation * view[i];
        if (d.y > -kMinDescent) {
            f.complete = false;
            continue;
        }
        const float t = (groundY - eye.y) / d.y;
        f.corners[static_cast<size_t>(i)] = eye + d * t;
    }
    return f;
}

float ViewFootprint::minX() const {
    return std::min({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
}
float ViewFootprint::maxX() const {
    return std::max({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
}
float ViewFootprint::minZ() const {
    return std::min({corners[0].z, corners[1].z, corners[2].z, corners[3].z});
}
float ViewFootprint::maxZ() const {
    return std::max({corners[0].z, corners[1].z, corners[2].z, corners[3].z});
}

}  // namespace velkor
