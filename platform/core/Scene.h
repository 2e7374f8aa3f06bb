#pragma once
// A loaded scene: its name, build index, file and ordered root objects.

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

    [[nodiscard]] const std::vector<GameObject*>& GetRootGameObjects() const { return roots; }
    [[nodiscard]] int rootCount() const { return static_cast<int>(roots.size()); }

   private:
    friend class Runtime;
    std::vector<GameObject*> roots;
};

}  // namespace velkor
