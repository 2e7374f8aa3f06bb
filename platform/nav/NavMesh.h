#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/nav/NavMeshBuildSettings.h"

// A baked navigation mesh and the queries made on it.
//
// Coordinates are world space (x right, y up, z forward, world units). The mesh is one Recast/Detour
// tile covering the bounds of the geometry it was built from. Queries are deterministic: the same mesh
// and the same arguments give the same answer, also after a Save/Load round trip.
//
// A NavMesh is not thread-safe: its queries share one search state. It is shared by the crowds that run
// on it (std::shared_ptr), so it lives as long as any of them.

namespace velkor::nav {

class NavMesh;
struct NavMeshState;

// Either a mesh or a one-line reason why there is none.
struct NavMeshResult {
    std::shared_ptr<NavMesh> navMesh;  // null on failure
    std::string error;                 // empty on success
    explicit operator bool() const { return navMesh != nullptr; }
};

enum class NavPathStatus {
    Invalid,   // start or end is not near the mesh; corners is empty
    Partial,   // the end cannot be reached; corners lead to the reachable point closest to it
    Complete,  // corners lead to the end (snapped onto the mesh)
};

struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    // The straight path: the start on the mesh, every turning point, then the end. Points lie on the
    // mesh surface.
    std::vector<Vector3> corners;
    [[nodiscard]] float Length() const;
};

struct NavRaycastHit {
    bool hit = false;    // true when a mesh border stops the ray before `to`
    Vector3 position;    // where the ray stopped (on the mesh surface); `to` when nothing was hit
    Vector3 normal;      // the normal of the border that was hit, horizontal; zero when nothing was hit
    float distance = 0;  // horizontal distance from the start to `position`
};

struct NavEdgeHit {
    Vector3 position;  // the closest point on a mesh border
    Vector3 normal;    // horizontal, pointing from the border towards the query point
    float distance = 0;
};

class NavMesh {
   public:
    // Runs the whole Recast pipeline over world-space triangles: `indices` holds three vertex indices
    // per triangle. Obstacles are simply more triangles (box sides and tops); anything taller than the
    // agent's climb blocks. Triangles may wind either way (see FrontFace). Errors (empty or malformed
    // input, bad settings, nothing walkable, a Recast failure) come back in the result, never as a
    // crash.
    [[nodiscard]] static NavMeshResult Build(std::span<const Vector3> vertices,
                                             std::span<const std::int32_t> indices,
                                             const NavMeshBuildSettings& settings = {});

    // Reads the bytes of Save(). Truncated, corrupted or foreign data fails with a message. The format
    // is native-endian (the game only ships on little-endian machines).
    [[nodiscard]] static NavMeshResult Load(std::span<const std::uint8_t> bytes);
    [[nodiscard]] std::vector<std::uint8_t> Save() const;

    // The nearest point of the mesh within maxDistance (3D) of `point`, or nothing.
    [[nodiscard]] std::optional<Vector3> SamplePosition(Vector3 point, float maxDistance) const;

    // The straight path between two points. Both are first snapped onto the mesh within the query
    // extents (QueryExtents); if either cannot be, the path is Invalid.
    [[nodiscard]] NavPath CalculatePath(Vector3 from, Vector3 to) const;

    // Walks a straight line from `from` (snapped onto the mesh) towards `to` along the surface and
    // reports the first border that stops it. `to` is only used for its horizontal direction and
    // distance. A start off the mesh reports a hit at `from` with zero distance.
    [[nodiscard]] NavRaycastHit Raycast(Vector3 from, Vector3 to) const;

    // The closest mesh border to `point` (snapped onto the mesh), looking at most maxDistance away.
    // Nothing when the point is off the mesh or no border is that close.
    [[nodiscard]] std::optional<NavEdgeHit> FindClosestEdge(Vector3 point, float maxDistance) const;

    // Half-size of the box in which CalculatePath, Raycast, FindClosestEdge and the crowd look for the
    // mesh under a point. Defaults to (2 r, agent height, 2 r) with a floor of 1 on each axis.
    void SetQueryExtents(Vector3 halfExtents);
    [[nodiscard]] Vector3 QueryExtents() const;

    // The triangles of the detail mesh, three points each, for debug drawing and checks.
    [[nodiscard]] std::vector<Vector3> Triangles() const;
    [[nodiscard]] int PolygonCount() const;
    [[nodiscard]] Vector3 BoundsMin() const;
    [[nodiscard]] Vector3 BoundsMax() const;
    // The agent the mesh was baked for.
    [[nodiscard]] float AgentRadius() const;
    [[nodiscard]] float AgentHeight() const;
    [[nodiscard]] float AgentMaxClimb() const;

    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;
    ~NavMesh();

    // For the crowd: the backend state. Not part of the game-facing surface.
    [[nodiscard]] NavMeshState& State() const { return *state_; }

   private:
    explicit NavMesh(std::unique_ptr<NavMeshState> state);
    static NavMeshResult FromTileData(std::uint8_t* data, int size);

    std::unique_ptr<NavMeshState> state_;
};

}  // namespace velkor::nav
