#pragma once
// The navigation mesh of one scene. Put one surface in every scene whose agents walk; agents use the
// mesh of the scene their object is in.
//
// When it is made: the mesh is baked (or read from bakedAsset) the first time anything needs it: an
// agent of the scene joining its crowd (at the agent's Start, or an earlier call that needs the mesh
// such as SetDestination or Warp), a call to navMesh(), or else the navigation step of the first
// frame in which the surface is enabled. A scene file is wholly created and activated before any of
// these, so the bake sees all of its geometry; scenes built in code must add their geometry before
// the first frame (or call Bake() again afterwards).
//
// What counts: every enabled component implementing WalkableGeometry (NavMeshBox, and colliders) on an
// active object of the surface's scene whose layer is in layerMask. Each component's triangles are
// brought to one winding on their own (open sheets by their up-facing area, closed solids by their
// volume), so sources that wind differently can be mixed.
//
// Failures (nothing walkable, bad settings or input, a missing or broken baked file) are logged as an
// error naming the scene and set lastError; the scene then has no mesh and its agents stay put.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Reflection.h"
#include "platform/nav/NavMesh.h"

namespace velkor {

class Scene;

class NavMeshSurface : public Component {
   public:
    // The agent the mesh is baked for, in world units and degrees.
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float maxClimb = 0.4f;
    float maxSlope = 45.0f;
    // Voxel size on the ground and vertically; the radius should span at least two cells.
    float cellSize = 0.25f;
    float cellHeight = 0.1f;
    // Objects on these layers count as geometry (all by default).
    LayerMask layerMask{-1};
    // Asset path of a mesh file made by BakeToFile ("navmesh/arena.navmesh"). When set, the mesh is
    // read from it instead of baked, and the scene's geometry and the settings above are not used.
    std::string bakedAsset;

    // Why the last bake or load failed; empty while the mesh is fine or not yet made.
    [[nodiscard]] const std::string& lastError() const { return lastError_; }
    // True once the scene's mesh exists.
    [[nodiscard]] bool hasNavMesh() const;
    // The scene's mesh for queries (paths, ray casts, sampling), made now if it was not yet. Null when
    // that failed or the surface is not enabled.
    [[nodiscard]] std::shared_ptr<const nav::NavMesh> navMesh() const;
    // Makes the mesh again from the scene as it is now. Agents of the scene rejoin the new mesh where
    // they stand and keep their destinations. False when the new mesh failed (agents then stay put).
    bool Bake();

    [[nodiscard]] nav::NavMeshBuildSettings BuildSettings() const;
    // Bakes (or loads) a mesh as this surface would, without handing it to the scene's agents.
    [[nodiscard]] nav::NavMeshResult BuildMesh() const;

    // World-space triangles of the scene's walkable geometry on the layers of `mask`, every source
    // wound clockwise seen from outside.
    static void CollectGeometry(const Scene& scene, LayerMask mask, std::vector<Vector3>& vertices,
                                std::vector<int>& indices);
    // The first enabled surface on an active object of the scene, or null.
    [[nodiscard]] static NavMeshSurface* Of(const Scene& scene);
    // For tools: bakes the scene's geometry with the settings of its surface (defaults without one;
    // bakedAsset is ignored) and writes the mesh file. False with a message naming the scene.
    static bool BakeToFile(const Scene& scene, const std::string& filePath, std::string* error);
    // The same for a loaded scene named by name, from scripts: the error text, or "" on success.
    static std::string BakeSceneToFile(const std::string& sceneName, const std::string& filePath);

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<NavMeshSurface>& t);

   private:
    friend class NavigationSystem;
    std::string lastError_;
};

}  // namespace velkor
