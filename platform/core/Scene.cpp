/*
 * Keeps a scene's ordered roots in a vector that agrees with the rootSlot_ stored in each object,
 * so removal and lookup go straight to a slot and check that it holds the same object.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace velkor {

const std::vector<GameObject*>& Scene::Roots() const {
    if (holes_ == 0) return roots_;
    size_t out = 0;
    for (GameObject* go : roots_) {
        if (!go) continue;
        go->rootSlot_ = out;
        roots_[out++] = go;
    }
    roots_.resize(out);
    holes_ = 0;
    return roots_;
}

void Scene::AddRoot(GameObject* go) {
    go->rootSlot_ = roots_.size();
    roots_.push_back(go);
}

void Scene::RemoveRoot(GameObject* go) {
    const size_t slot = go->rootSlot_;
    if (slot < roots_.size() && roots_[slot] == go) {
        roots_[slot] = nullptr;
        ++holes_;
        return;
    }
    Roots();
    auto it = std::find(roots_.begin(), roots_.end(), go);
    if (it == roots_.end()) return;
    *it = nullptr;
    ++holes_;
}

void Scene::InsertRoot(GameObject* go, int index) {
    // Gaps must be closed first: index then counts live roots only, and the renumbering loop below
    // dereferences each entry it visits. With three roots, index 9 is clamped to 3 and appends.
    Roots();
    const auto at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(roots_.size())));
    roots_.insert(roots_.begin() + static_cast<std::ptrdiff_t>(at), go);
    for (size_t i = at; i < roots_.size(); ++i) roots_[i]->rootSlot_ = i;
}

int Scene::IndexOf(const GameObject* go) const {
    const std::vector<GameObject*>& roots = Roots();
    const size_t slot = go->rootSlot_;
    if (slot < roots.size() && roots[slot] == go) return static_cast<int>(slot);
    return -1;
}

void Scene::ClearRoots() {
    roots_.clear();
    holes_ = 0;
}

}  // namespace velkor
