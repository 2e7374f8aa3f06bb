#pragma once
// The runtime: owns every scene and object, runs the frame in its fixed order, and keeps the
// routines, scheduled calls and pending destructions.
//
// Frame order: advance time -> fixed steps (FixedUpdate, systems' FixedStep) -> input and UI ->
// first-active steps (Start) -> Update -> routines and scheduled calls -> animation -> LateUpdate
// -> layout and drawing -> end-of-frame routines -> deferred destruction and scene switches.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/ComponentIndex.h"
#include "platform/core/DestroyQueue.h"
#include "platform/core/InvokeScheduler.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace velkor {

class Object;
class GameObject;
class Component;
class Transform;
class Scene;
class FrameSystem;

class Runtime {
   public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime of this process (the most recently constructed one still alive).
    static Runtime& Current();
    static bool HasCurrent();

    // Runs one frame that took `realDeltaSeconds` of real time.
    void Step(float realDeltaSeconds);
    // Runs one headless frame: exactly 1 / target frame rate of real time (1/60 when unset).
    void StepHeadless();
    [[nodiscard]] static float HeadlessFrameTime();

    // Objects.
    GameObject* CreateGameObject(std::string_view name, Scene* scene = nullptr);
    // Builders for loaders: an object outside every scene (no hooks run while it is built), linking
    // it under a parent, and placing a finished tree in a scene or among the templates.
    GameObject* CreateDetached(std::string_view name);
    void LinkChild(GameObject* parent, GameObject* child);
    void PlaceInScene(GameObject* root, Scene* scene);
    // A template never receives hooks and is never found by searches (prefab assets).
    void MakeTemplate(GameObject* root, std::string assetPath);
    // Deep copy of an object (with its children) or of a component's object; returns the copy's root.
    GameObject* Instantiate(const GameObject* original, Transform* parent, bool instantiateInWorldSpace);
    // The deep copy alone, detached from every scene and not yet hooked (loaders place it later).
    GameObject* CloneDetached(const GameObject* original);
    GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                            Transform* parent);
    void Destroy(Object* target, float delaySeconds = 0.0f);
    // Withdraws every destruction of `target` still waiting (delayed, or due at the end of this
    // frame), so the object can be kept and used again; false if none was waiting. A destruction
    // of one of its parents still takes it along.
    bool CancelDestroy(Object* target);
    // Destroys now, running OnDisable and OnDestroy (tools and shutdown; game code uses Destroy).
    void DestroyImmediate(Object* target);
    void DontDestroyOnLoad(GameObject* go);

    // Searches (active objects of loaded scenes).
    [[nodiscard]] GameObject* Find(std::string_view pathOrName) const;
    // Object or component named by a hierarchy path, "path:Type" or a bare name; nullptr if none.
    [[nodiscard]] Object* ResolvePath(std::string_view path) const;
    void ForEachComponent(const std::function<void(Component*)>& fn, bool includeInactive = false) const;
    template <typename T>
    [[nodiscard]] T* FindObjectOfType(bool includeInactive = false) const;
    template <typename T>
    [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    [[nodiscard]] std::vector<GameObject*> AllObjects(bool includeInactive) const;

    // Scenes.
    Scene* CreateScene(std::string_view name, int buildIndex = -1, std::string_view path = "");
    [[nodiscard]] Scene* ActiveScene() const { return activeScene_; }
    void SetActiveScene(Scene* s);
    [[nodiscard]] std::vector<Scene*> LoadedScenes() const;  // without the persistent scene
    [[nodiscard]] Scene* PersistentScene();
    // Destroys a scene's objects now and forgets it (called at the scene-switch step).
    void UnloadSceneNow(Scene* scene);
    // Activates a built scene's objects (Awake, OnEnable) once all its references are set.
    void ActivateScene(Scene* scene);
    // Runs `fn` at the scene-switch step at the end of this frame.
    void AtEndOfFrame(std::function<void()> fn);

    // Engine layers.
    void AddSystem(FrameSystem* system);
    void RemoveSystem(FrameSystem* system);
    template <typename T>
    [[nodiscard]] T* GetSystem() const {
        for (FrameSystem* s : systems_)
            if (auto* t = dynamic_cast<T*>(s)) return t;
        return nullptr;
    }
    // Systems the runtime owns and deletes with itself.
    void AdoptSystem(std::unique_ptr<FrameSystem> system);

    RoutineScheduler& Routines() { return routines_; }
    InvokeScheduler& Invokes() { return invokes_; }

    // Used by GameObject, Component and Transform.
    void Reparent(GameObject* child, GameObject* newParent);
    [[nodiscard]] int RootIndexOf(const GameObject* go) const;
    void SetRootIndex(GameObject* go, int index);
    void OnComponentAttached(Component* c);
    void OnActiveChanged(GameObject* go, bool wasActive);
    void OnEnabledChanged(Component* c);
    void DestroyComponentNow(Component* c);

    [[nodiscard]] long long FrameCount() const;
    // Emptied copies of pooled templates waiting for reuse (see ObjectPool).
    [[nodiscard]] size_t PooledCopyCount() const { return pool_.ShelvedCount(); }

   private:
    void Activate(GameObject* go);
    void Deactivate(GameObject* go);
    void RunStarts();
    void RunDestructions(bool all);
    void DestroyObjectNow(GameObject* go);
    void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) const;
    GameObject* CloneTree(const GameObject* src, std::unordered_map<const Object*, Object*>& map,
                          std::vector<std::pair<const Component*, Component*>>& pairs);
    void CompactComponents();
    // Pooling (see ObjectPool).
    bool PoolsCopiesOf(const GameObject* templ);
    bool ShelveCopy(GameObject* root, const std::vector<GameObject*>& tree);
    GameObject* TakeShelvedCopy(const GameObject* templ);
    void RebuildCopy(GameObject* go, const GameObject* src, std::unordered_map<const Object*, Object*>& map,
                     std::vector<std::pair<const Component*, Component*>>& pairs);
    void FreeShelvedCopy(GameObject* root, const GameObject* templ);
    void CopyFields(const std::vector<std::pair<const Component*, Component*>>& pairs,
                    const std::unordered_map<const Object*, Object*>& map);
    void ForgetComponent(Component* c);
    static void RunHook(const std::vector<Component*>& list, void (Component::*hook)());

    std::unordered_map<const GameObject*, std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* persistentScene_ = nullptr;
    std::vector<GameObject*> templates_;

    ComponentIndex components_;  // every attached component, in creation order and by type
    // The components whose type overrides each per-frame hook, in creation order; null = gone.
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    std::vector<Component*> fixedUpdaters_;
    std::vector<Component*> pendingStart_;

    DestroyQueue destroyQueue_;
    ObjectPool pool_;
    std::vector<std::function<void()>> endOfFrame_;
    std::vector<FrameSystem*> systems_;
    std::vector<std::unique_ptr<FrameSystem>> ownedSystems_;

    RoutineScheduler routines_;
    InvokeScheduler invokes_;
    Runtime* previous_ = nullptr;
    bool shuttingDown_ = false;
};

// Game-facing shortcuts over the current runtime.
template <typename T>
T* Instantiate(const T* original, Transform* parent = nullptr, bool instantiateInWorldSpace = false);
template <typename T>
T* Instantiate(const T* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
void Destroy(Object* target, float delaySeconds = 0.0f);
void DontDestroyOnLoad(Object* target);
template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
    return Runtime::Current().FindObjectOfType<T>(includeInactive);
}
template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Runtime::Current().FindObjectsOfType<T>(includeInactive);
}

}  // namespace velkor

#include "platform/core/Component.h"
#include "platform/core/ComponentCast.h"

namespace velkor {

template <typename T>
T* Runtime::FindObjectOfType(bool includeInactive) const {
    return components_.First<T>([includeInactive](const Component* c) {
        if (includeInactive) return true;
        return c->gameObject()->activeInHierarchy() && !c->IsTemplateOwned();
    });
}

template <typename T>
std::vector<T*> Runtime::FindObjectsOfType(bool includeInactive) const {
    return components_.All<T>([includeInactive](const Component* c) {
        if (c->IsTemplateOwned()) return false;
        return includeInactive || c->gameObject()->activeInHierarchy();
    });
}

template <typename T>
T* Instantiate(const T* original, Transform* parent, bool instantiateInWorldSpace) {
    if (!original) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
        return Runtime::Current().Instantiate(original, parent, instantiateInWorldSpace);
    } else {
        GameObject* copy =
            Runtime::Current().Instantiate(original->gameObject(), parent, instantiateInWorldSpace);
        return copy ? copy->template GetComponent<T>() : nullptr;
    }
}

template <typename T>
T* Instantiate(const T* original, Vector3 position, Quaternion rotation, Transform* parent) {
    if (!original) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
        return Runtime::Current().Instantiate(original, position, rotation, parent);
    } else {
        GameObject* copy = Runtime::Current().Instantiate(original->gameObject(), position, rotation, parent);
        return copy ? copy->template GetComponent<T>() : nullptr;
    }
}

}  // namespace velkor
