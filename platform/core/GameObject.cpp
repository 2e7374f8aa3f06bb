/*
 * Implements an object's place in its tree and its ownership of components. Questions about scene,
 * template or activity climb the Transform parents, because the root's fields hold the answer for
 * the whole tree. Changes to the active switch and new components are passed to the current
 * Runtime, which also does the searching.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Reflection.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"

namespace velkor {

GameObject::GameObject() = default;

// Popping from the back fixes the order, last attached first; clear() alone promises none.
GameObject::~GameObject() {
    // Components go before the transform they may point at.
    while (components_.size() > 1) components_.pop_back();
    components_.clear();
}

GameObject* GameObject::Create(std::string_view name) {
    return Runtime::Current().CreateGameObject(name);
}

// One inactive ancestor settles the answer; otherwise the loop ends with g at the root.
bool GameObject::activeInHierarchy() const {
    const GameObject* g = this;
    for (;;) {
        if (!g->activeSelf_) return false;
        const Transform* p = g->transform_->parent();
        if (!p) break;
        g = p->gameObject();
    }
    // The root decides whether the tree is placed in a scene at all (templates and copies under
    // construction are not).
    return !g->isAsset_ && g->scene_ != nullptr;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    // Read before the flag flips, since the runtime is told the earlier state. Under an inactive
    // parent it is false before and after.
    const bool was = activeInHierarchy();
    activeSelf_ = value;
    if (Runtime::HasCurrent()) Runtime::Current().OnActiveChanged(this, was);
}

Scene* GameObject::scene() const {
    const Transform* t = transform_;
    while (t->parent()) t = t->parent();
    return t->gameObject()->scene_;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.create) return nullptr;
    auto c = type.create();
    Component* raw = c.get();
    Attach(std::move(c));
    return raw;
}

// The owner is set and the component listed before the runtime hears of it, so it can already be
// reached through its object.
void GameObject::Attach(std::unique_ptr<Component> c) {
    c->gameObject_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    Runtime::Current().OnComponentAttached(raw);
}

bool GameObject::IsGone(const Component* c) {
    return c->destroyed_;
}

size_t GameObject::ChildCount() const {
    return transform_->children().size();
}

GameObject* GameObject::ChildObject(size_t i) const {
    return transform_->children()[i]->gameObject();
}

GameObject* GameObject::ParentObject() const {
    Transform* p = transform_->parent();
    return p ? p->gameObject() : nullptr;
}

GameObject* GameObject::Find(std::string_view pathOrName) {
    return Runtime::Current().Find(pathOrName);
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    // Objects already scheduled for destruction are passed over.
    for (GameObject* go : Runtime::Current().AllObjects(false))
        if (go->tag_ == tag && !go->IsDestroyScheduled()) return go;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* go : Runtime::Current().AllObjects(false))
        if (go->tag_ == tag) out.push_back(go);
    return out;
}

// Built from the leaf up, each name put in front: "/KillText", "/Play/KillText",
// "/Canvas/Play/KillText".
std::string GameObject::HierarchyPath() const {
    std::string path;
    for (const Transform* t = transform_; t; t = t->parent())
        path.insert(0, "/").insert(1, t->gameObject()->name());
    return path;
}

bool GameObject::IsTemplate() const {
    return transform_->root()->gameObject()->isAsset_;
}

// A root gives its bare path; a child adds its hierarchy path, which itself starts with the root's
// name.
std::string GameObject::AssetPath() const {
    const GameObject* root = transform_->root()->gameObject();
    if (root == this) return assetPath_;
    return root->assetPath_ + "#" + HierarchyPath();
}

}  // namespace velkor
