#pragma once

// The Recast pipeline behind NavMesh::Build. Internal to platform/nav.

#include <cstdint>
#include <span>
#include <string>

#include "platform/math/Vector3.h"
#include "platform/nav/NavMeshBuildSettings.h"

namespace velkor::nav {

struct NavTileData {
    std::uint8_t* data = nullptr;  // allocated with dtAlloc; the caller owns it
    int size = 0;
    std::string error;  // set when data is null
};

[[nodiscard]] NavTileData BuildNavTile(std::span<const Vector3> vertices,
                                       std::span<const std::int32_t> indices,
                                       const NavMeshBuildSettings& settings);

}  // namespace velkor::nav
