#pragma once

// Backend state behind NavMesh, shared with NavCrowd. Internal to platform/nav: it includes Detour.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "platform/math/Vector3.h"

namespace velkor::nav {

// Polygon flag every baked polygon carries; Detour's default filter skips polygons with no flags.
inline constexpr unsigned short kWalkableFlag = 1;
inline constexpr int kMaxQueryNodes = 4096;

struct NavMeshState {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    Vector3 extents{1, 2, 1};

    NavMeshState() = default;
    NavMeshState(const NavMeshState&) = delete;
    NavMeshState& operator=(const NavMeshState&) = delete;
    ~NavMeshState() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }

    [[nodiscard]] const dtMeshHeader& Header() const {
        return *static_cast<const dtNavMesh*>(mesh)->getTile(0)->header;
    }
};

inline const float* Ptr(const Vector3& v) {
    return &v.x;
}
inline float* Ptr(Vector3& v) {
    return &v.x;
}
inline Vector3 ToVector(const float* p) {
    return {p[0], p[1], p[2]};
}

}  // namespace velkor::nav
