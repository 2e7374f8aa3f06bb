/*
 * Keeps one entry with mesh and crowd for each scene that has a registered surface, and one list
 * of agents across scenes. An entry is prepared on first demand, by MeshOf, CrowdOf or the frame
 * step, and a failed attempt is not repeated on later frames. Agents are matched to an entry by
 * their crowd pointer, so they are detached before that crowd is destroyed. Agents may be removed
 * in the middle of a step, which leaves null slots in the list until the step ends.
 */
#include "platform/nav/NavigationSystem.h"

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"

namespace velkor {

struct NavigationSystem::SceneNav {
    Scene* scene = nullptr;
    Ref<NavMeshSurface> surface;
    bool prepared = false;  // a bake or load was tried since the surface came (or Bake was called)
    std::shared_ptr<nav::NavMesh> mesh;
    std::unique_ptr<nav::NavCrowd> crowd;  // exists exactly when mesh does
};

NavigationSystem::NavigationSystem() = default;

// Members are destroyed after this body, so the crowds still exist while the agents detach.
NavigationSystem::~NavigationSystem() {
    for (NavMeshAgent* a : agents_)
        if (a) a->Detach(false);
}

// Needs a current runtime, which takes ownership of the new system; the raw pointer is taken first
// because the move empties `created`.
NavigationSystem& NavigationSystem::Get() {
    Runtime& rt = Runtime::Current();
    if (auto* system = rt.GetSystem<NavigationSystem>()) return *system;
    auto created = std::make_unique<NavigationSystem>();
    NavigationSystem* raw = created.get();
    rt.AdoptSystem(std::move(created));
    return *raw;
}

NavigationSystem* NavigationSystem::Find() {
    return Runtime::HasCurrent() ? Runtime::Current().GetSystem<NavigationSystem>() : nullptr;
}

NavigationSystem::SceneNav* NavigationSystem::EntryOf(const Scene* scene) const {
    for (const auto& e : scenes_)
        if (e->scene == scene) return e.get();
    return nullptr;
}

// Null means that the scene has no registered surface or that its bake failed.
std::shared_ptr<const nav::NavMesh> NavigationSystem::MeshOf(Scene* scene) {
    SceneNav* e = EntryOf(scene);
    if (e == nullptr) return nullptr;
    if (!e->prepared) Prepare(*e);
    return e->mesh;
}

nav::NavCrowd* NavigationSystem::CrowdOf(Scene* scene) {
    SceneNav* e = EntryOf(scene);
    if (e == nullptr) return nullptr;
    if (!e->prepared) Prepare(*e);
    return e->crowd.get();
}

bool NavigationSystem::HasMesh(const NavMeshSurface* surface) const {
    for (const auto& e : scenes_)
        if (e->surface.get() == surface) return e->mesh != nullptr;
    return false;
}

void NavigationSystem::Prepare(SceneNav& e) {
    // Set before the attempt, so a failure is logged once instead of being retried every frame.
    e.prepared = true;
    NavMeshSurface* surface = e.surface.get();
    if (surface == nullptr) return;
    nav::NavMeshResult r = surface->BuildMesh();
    if (!r) {
        surface->lastError_ = "navigation mesh of scene \"" + e.scene->name + "\": " + r.error;
        Debug::LogError("NavMeshSurface: " + surface->lastError_ + "; its agents stay where they are");
        return;
    }
    surface->lastError_.clear();
    nav::NavCrowdSettings settings;
    // Agents as wide as the mesh was baked for always fit.
    settings.maxAgentRadius = std::max(settings.maxAgentRadius, 2.0f * r.navMesh->AgentRadius());
    // The radius had to be read above, since this move leaves r.navMesh empty.
    e.mesh = std::move(r.navMesh);
    e.crowd = std::make_unique<nav::NavCrowd>(e.mesh, settings);
}

// Leaves `prepared` as it was, so a caller that wants a new mesh must call Prepare itself.
void NavigationSystem::Release(SceneNav& e, bool keepDestinations) {
    if (e.crowd) {
        for (NavMeshAgent* a : agents_)
            if (a && a->crowd_ == e.crowd.get()) a->Detach(keepDestinations);
    }
    e.crowd.reset();
    e.mesh.reset();
}

// The entry is freed here, so `e` must not be used afterwards.
void NavigationSystem::Drop(SceneNav* e) {
    Release(*e, false);
    std::erase_if(scenes_, [e](const std::unique_ptr<SceneNav>& p) { return p.get() == e; });
}

bool NavigationSystem::Rebake(NavMeshSurface* surface) {
    SceneNav* e = nullptr;
    for (const auto& p : scenes_)
        if (p->surface.get() == surface) e = p.get();
    if (e == nullptr) return false;
    // Collected before Release, which destroys the crowd that these agents are recognised by.
    std::vector<NavMeshAgent*> rejoin;
    for (NavMeshAgent* a : agents_)
        if (a && e->crowd && a->crowd_ == e->crowd.get()) rejoin.push_back(a);
    Release(*e, true);
    // Called whatever `prepared` says, so Bake can also retry after a failure.
    Prepare(*e);
    for (NavMeshAgent* a : rejoin) a->Join();
    return e->mesh != nullptr;
}

void NavigationSystem::AddSurface(NavMeshSurface* surface) {
    Scene* scene = surface->gameObject()->scene();
    if (scene == nullptr) return;
    if (SceneNav* e = EntryOf(scene)) {
        // A different live surface keeps the entry; if the reference has gone null, the newcomer
        // takes it over.
        if (e->surface && e->surface.get() != surface) {
            Debug::LogOnce(LogLevel::Warning,
                           "NavMeshSurface on \"" + surface->gameObject()->HierarchyPath() +
                               "\" is ignored: scene \"" + scene->name + "\" already has an enabled surface");
            return;
        }
        e->surface = surface;
        return;
    }
    auto e = std::make_unique<SceneNav>();
    e->scene = scene;
    e->surface = surface;
    scenes_.push_back(std::move(e));
}

void NavigationSystem::RemoveSurface(NavMeshSurface* surface) {
    for (size_t i = 0; i < scenes_.size();) {
        SceneNav* e = scenes_[i].get();
        // Entries whose surface no longer exists are swept out too. After Drop the next entry has
        // moved to index i, so i stays put.
        if (e->surface.get() == surface || !e->surface) {
            Drop(e);
        } else {
            ++i;
        }
    }
}

void NavigationSystem::AddAgent(NavMeshAgent* agent) {
    if (std::find(agents_.begin(), agents_.end(), agent) == agents_.end()) agents_.push_back(agent);
}

// Erasing during a step would shift later agents down and make the running loop skip one.
void NavigationSystem::RemoveAgent(NavMeshAgent* agent) {
    auto it = std::find(agents_.begin(), agents_.end(), agent);
    if (it == agents_.end()) return;
    if (stepping_ > 0) {
        *it = nullptr;  // compacted when the step ends
    } else {
        agents_.erase(it);
    }
}

void NavigationSystem::AnimationStep(float dt) {
    // A counter rather than a flag, so a nested step does not compact the list under the outer
    // one.
    ++stepping_;
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (!scenes_[i]->prepared) Prepare(*scenes_[i]);
    // Agents go before and after the crowd update, in separate passes, so every PreStep is done
    // before any crowd moves. Indexing and rereading size() keep the loops valid if an agent is
    // added meanwhile.
    for (size_t i = 0; i < agents_.size(); ++i)
        if (agents_[i]) agents_[i]->PreStep();
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i]->crowd) scenes_[i]->crowd->Update(dt);
    for (size_t i = 0; i < agents_.size(); ++i)
        if (agents_[i]) agents_[i]->PostStep();
    --stepping_;
    if (stepping_ == 0) std::erase(agents_, nullptr);
}

// Entries are keyed by scene pointer, so this one must go before the pointer becomes stale.
void NavigationSystem::OnSceneUnloaded(Scene* scene) {
    if (SceneNav* e = EntryOf(scene)) Drop(e);
}

}  // namespace velkor
