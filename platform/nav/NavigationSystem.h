#pragma once
// The navigation layer of the frame: one mesh and one crowd per scene that has a NavMeshSurface,
// and the agents walking on them. Created on first use and owned by the runtime.
//
// Timing: the crowd moves in the runtime's animation step, that is after Update and the routines and
// before animation and LateUpdate. Agents therefore move once per frame after game code has set their
// destinations, and LateUpdate (cameras, aiming) already sees where they went. One step, in this
// order, for every agent in registration order and every scene in the order its surface appeared:
//   1. surfaces whose mesh was never made are baked (or loaded);
//   2. each agent catches up with game code: joins its crowd if it is not in one, follows its
//      object into another scene, takes new speeds and sizes, and is warped to its transform when
//      game code moved the transform (or turned, for the heading);
//   3. every crowd advances by the frame's scaled delta time (nothing moves while time is paused);
//   4. each agent writes its position (and, with updateRotation, its heading) to its transform.
// Frame systems take their animation steps in the order they were created: the crowd moves before
// the animators when this system came first (a surface or agent enabled before the first animator).
// Everything is deterministic: the same scene and calls give the same positions in every run.
//
// A scene's mesh and crowd go when its surface is disabled or destroyed, or the scene unloads; its
// agents leave the crowd first and stay where they are.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/FrameSystem.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"

namespace velkor {

class Scene;
class NavMeshSurface;
class NavMeshAgent;

class NavigationSystem final : public FrameSystem {
   public:
    NavigationSystem();
    ~NavigationSystem() override;
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    // Agents move before the animation step samples poses.
    [[nodiscard]] int Order() const override { return -100; }

    // The current runtime's system, created and handed to the runtime on first use.
    static NavigationSystem& Get();
    // Null when the current runtime has none (or there is no runtime).
    [[nodiscard]] static NavigationSystem* Find();

    // The mesh and crowd of a scene, made now if they were not yet. Null when the scene has no
    // enabled surface or its mesh failed (the surface's lastError says why).
    std::shared_ptr<const nav::NavMesh> MeshOf(Scene* scene);
    nav::NavCrowd* CrowdOf(Scene* scene);
    [[nodiscard]] bool HasMesh(const NavMeshSurface* surface) const;
    // Makes the surface's mesh again; see NavMeshSurface::Bake.
    bool Rebake(NavMeshSurface* surface);

    void AnimationStep(float dt) override;
    void OnSceneUnloaded(Scene* scene) override;

    // Bookkeeping of the components (their OnEnable and OnDisable).
    void AddSurface(NavMeshSurface* surface);
    void RemoveSurface(NavMeshSurface* surface);
    void AddAgent(NavMeshAgent* agent);
    void RemoveAgent(NavMeshAgent* agent);

   private:
    struct SceneNav;
    SceneNav* EntryOf(const Scene* scene) const;
    void Prepare(SceneNav& entry);
    // Takes the entry's agents out of its crowd and forgets mesh and crowd (the entry stays).
    void Release(SceneNav& entry, bool keepDestinations);
    void Drop(SceneNav* entry);

    std::vector<std::unique_ptr<SceneNav>> scenes_;
    // Enabled agents in the order they were enabled; null marks one that left during a step.
    std::vector<NavMeshAgent*> agents_;
    int stepping_ = 0;
};

}  // namespace velkor
