#pragma once
// An object of a scene: a name, tag, layer, active switch, a Transform and its components.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"

namespace velkor {

class Component;
class Transform;
class Scene;
class TypeInfo;
template <typename T>
T* ComponentCast(Component* c);

class GameObject final : public Object {
   public:
    // Creates an empty active object at the root of the active scene. Use this, or Instantiate.
    static GameObject* Create(std::string_view name = "GameObject");

    ~GameObject() override;

    [[nodiscard]] Transform* transform() const { return transform_; }
    [[nodiscard]] const std::string& tag() const { return tag_; }
    void set_tag(std::string_view t) { tag_ = std::string(t); }
    [[nodiscard]] bool CompareTag(std::string_view t) const { return tag_ == t; }
    [[nodiscard]] int layer() const { return layer_; }
    void set_layer(int l) { layer_ = l; }

    [[nodiscard]] bool activeSelf() const { return activeSelf_; }
    [[nodiscard]] bool activeInHierarchy() const;
    void SetActive(bool value);

    [[nodiscard]] Scene* scene() const;

    template <typename T>
    T* AddComponent();
    Component* AddComponent(const TypeInfo& type);

    template <typename T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !IsGone(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    [[nodiscard]] std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !IsGone(c.get())) out.push_back(t);
        return out;
    }
    template <typename T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    [[nodiscard]] T* GetComponentInParent() const;

    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Searches active objects of every loaded scene: a hierarchy path ("/Canvas/Play") or a name.
    static GameObject* Find(std::string_view pathOrName);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // The path from the scene root, e.g. "/Canvas/Play/KillText".
    [[nodiscard]] std::string HierarchyPath() const;
    // Part of a prefab template (loaded asset): never hooked, never found by searches.
    [[nodiscard]] bool IsTemplate() const;
    // The template's asset path ("prefabs/enemy_melee"), with "#/Root/Child" for objects inside it.
    [[nodiscard]] std::string AssetPath() const;

   private:
    friend class Runtime;
    friend class Transform;
    friend class Component;
    friend class Scene;
    GameObject();
    void Attach(std::unique_ptr<Component> c);
    static bool IsGone(const Component* c);
    [[nodiscard]] size_t ChildCount() const;
    [[nodiscard]] GameObject* ChildObject(size_t i) const;
    [[nodiscard]] GameObject* ParentObject() const;
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    Scene* scene_ = nullptr;  // the scene whose root list holds this object's root
    size_t rootSlot_ = 0;     // where in it, when this is a root (see Scene)
    bool isAsset_ = false;    // a prefab template: never receives hooks, never found by searches
    std::string assetPath_;   // on template roots
    bool destroyed_ = false;
    // On the root of a copy of a pooled template: the template and its shelf (see ObjectPool).
    const GameObject* copiedFrom_ = nullptr;
    std::uint64_t shelfSerial_ = 0;
};

}  // namespace velkor

#include "platform/core/Component.h"
#include "platform/core/ComponentCast.h"

namespace velkor {

template <typename T>
T* GameObject::AddComponent() {
    auto c = Component::Make<T>();
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
}

template <typename T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_) {
        if (auto* t = ComponentCast<T>(c.get()); t && !IsGone(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    const size_t n = ChildCount();
    for (size_t i = 0; i < n; ++i) {
        ChildObject(i)->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->ParentObject()) {
        if (auto* c = g->GetComponent<T>()) return c;
    }
    return nullptr;
}

}  // namespace velkor

#include "platform/core/Transform.h"
