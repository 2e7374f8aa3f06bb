#pragma once
// A component lives on a GameObject and receives the runtime's hooks. Game classes derive from it
// and override the hooks they need; the runtime never calls a hook of an object that is inactive.

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ComponentHooks.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace velkor {

class GameObject;
class Transform;
class Collider;
struct Collision;
class TypeInfo;

class Component : public Object {
   public:
    Component() = default;
    ~Component() override;

    [[nodiscard]] GameObject* gameObject() const { return gameObject_; }
    [[nodiscard]] Transform* transform() const;
    [[nodiscard]] const std::string& tag() const;
    [[nodiscard]] bool CompareTag(std::string_view t) const;
    [[nodiscard]] const std::string& name() const;
    void set_name(std::string_view n) override;

    // The enabled switch; a disabled component keeps its data but gets no per-frame hooks.
    [[nodiscard]] bool enabled() const { return enabled_; }
    void set_enabled(bool value);
    // Enabled and on an object that is active in the hierarchy.
    [[nodiscard]] bool isActiveAndEnabled() const;
    // Components that cannot be switched off (Transform) say so.
    [[nodiscard]] virtual bool CanBeDisabled() const { return true; }

    // True for components of prefab templates (never hooked, never found).
    [[nodiscard]] bool IsTemplateOwned() const;

    // The registered type of this component (nullptr for unregistered helpers in tests).
    [[nodiscard]] virtual const TypeInfo* GetTypeInfo() const { return nullptr; }

    template <typename T>
    [[nodiscard]] T* GetComponent() const;
    template <typename T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    [[nodiscard]] T* GetComponentInParent() const;
    template <typename T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Timed routines, owned by this component. They end when it is destroyed or its object
    // deactivated.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    // Calls scheduled by method name (the method must be registered on this component's type).
    void Invoke(std::string_view methodName, float delaySeconds);
    void InvokeRepeating(std::string_view methodName, float delaySeconds, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(std::string_view methodName);
    [[nodiscard]] bool IsInvoking(std::string_view methodName) const;

    // The per-frame hooks this component's type overrides (hooks::kUpdate...). Set when it is made
    // through AddComponent<T>, a registered type or Instantiate; a component made any other way is
    // visited for every hook.
    [[nodiscard]] std::uint8_t overriddenHooks() const { return hooks_; }
    // Makes a component of type T that knows which hooks T overrides.
    template <typename T>
    static std::unique_ptr<T> Make() {
        auto c = std::make_unique<T>();
        c->hooks_ = hooks::OverriddenBy<T>();
        return c;
    }

    // Builds a fresh T, as Make<T> makes it, in `storage`: where a T destroyed in place began (a
    // pooled copy being reused, see ObjectPool).
    template <typename T>
    static void RebuildAs(void* storage) {
        T* fresh = ::new (storage) T();
        fresh->hooks_ = hooks::OverriddenBy<T>();
    }

    // Hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}

   private:
    friend class Runtime;
    friend class ComponentIndex;
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    // Lifecycle bookkeeping, driven by the runtime.
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyed_ = false;
    std::uint8_t hooks_ = hooks::kEvery;
    size_t slot_ = 0;  // index in the runtime's component list (ComponentIndex)
    // Indices in the runtime's per-hook lists (meaningful only for the hooks in hooks_).
    size_t updateSlot_ = 0;
    size_t lateUpdateSlot_ = 0;
    size_t fixedUpdateSlot_ = 0;
    // The index's group for this component's most derived type, and the index in it.
    std::uint32_t typeGroup_ = 0;
    size_t typeSlot_ = 0;
};

}  // namespace velkor

#include "platform/core/GameObject.h"

namespace velkor {

template <typename T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace velkor
