#pragma once
// A loaded scene: its name, build index, file and ordered root objects.

#include <cstddef>
#include <string>
#include <vector>

namespace velkor {

class GameObject;

class Scene {
   public:
    std::string name;
    std::string path;  // asset path of its file, empty for scenes made in code
    int buildIndex = -1;
    bool isLoaded = true;
    bool isPersistent = false;  // the scene of objects that survive loads

    [[nodiscard]] const std::vector<GameObject*>& GetRootGameObjects() const { return Roots(); }
    [[nodiscard]] int rootCount() const { return static_cast<int>(roots_.size() - holes_); }

   private:
    friend class Runtime;
    // The roots in order. Removing one leaves a gap (found through the slot the object keeps), closed
    // when the list is next read, so a scene with many short-lived roots does not search its list
    // for every object that goes.
    const std::vector<GameObject*>& Roots() const;
    void AddRoot(GameObject* go);
    void RemoveRoot(GameObject* go);
    void InsertRoot(GameObject* go, int index);
    [[nodiscard]] int IndexOf(const GameObject* go) const;  // -1 if not a root here
    void ClearRoots();

    mutable std::vector<GameObject*> roots_;
    mutable size_t holes_ = 0;
};

}  // namespace velkor
