#pragma once
// Scene loading by build index or name: synchronous (at the end of this frame), asynchronous with
// progress and held activation, additive loads and unloads. The build list is assets/build.json:
//   { "scenes": [ { "name": "Loading Scene", "file": "scenes/loading.json" }, ... ] }  (index = order)

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"

namespace velkor {

class Scene;

enum class LoadSceneMode { Single, Additive };

struct BuildEntry {
    int index = -1;
    std::string name;
    std::string file;  // asset path
};

// A load or unload under way. Progress runs to 0.9 while the scene is prepared and stays there until
// allowSceneActivation is true; activation then brings it to 1 and isDone.
class AsyncOperation {
   public:
    float progress = 0.0f;
    bool isDone = false;
    bool allowSceneActivation = true;
    std::string error;  // set when the load failed (isDone is then true)
    Event<AsyncOperation*> completed;

   private:
    friend class SceneManager;
    struct Job;
    std::shared_ptr<Job> job_;
};

class SceneManager {
   public:
    // Reads the build list; false with a message on a missing or broken file.
    static bool LoadBuildList(std::string* error);
    // The same from text; `label` names it in messages. A broken list leaves the current one.
    static bool LoadBuildListText(std::string_view text, const std::string& label, std::string* error);
    [[nodiscard]] static const std::vector<BuildEntry>& BuildList();
    [[nodiscard]] static const BuildEntry* FindBuildEntry(int index);
    [[nodiscard]] static const BuildEntry* FindBuildEntry(std::string_view name);
    static void SetBuildList(std::vector<BuildEntry> entries);
    [[nodiscard]] static int sceneCountInBuildSettings();

    // Replaces (or, additive, joins) the loaded scenes at the end of this frame. A load that fails is
    // logged and leaves the current scenes as they are.
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(int buildIndex);

    // Loads at once, outside the frame (start-up, tools, the automation runner). Throws LoadError.
    static Scene* LoadSceneNow(const BuildEntry& entry, LoadSceneMode mode = LoadSceneMode::Single);

    [[nodiscard]] static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    [[nodiscard]] static int sceneCount();
    [[nodiscard]] static Scene* GetSceneAt(int i);
    [[nodiscard]] static Scene* GetSceneByName(std::string_view name);

    // Raised after a scene's objects have been created and activated.
    static inline Event<Scene*, LoadSceneMode> sceneLoaded;
    // The last load error (empty when the last load worked).
    [[nodiscard]] static const std::string& LastError();

    static void Reset();

   private:
    static void AdvanceAsync(const std::weak_ptr<AsyncOperation>& weak);
    static void Schedule(const std::optional<BuildEntry>& entry, const std::string& requested,
                         LoadSceneMode mode, const std::shared_ptr<AsyncOperation>& op);
};

}  // namespace velkor
