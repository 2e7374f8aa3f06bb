/*
 * Keeps the build list and turns load and unload requests into scene changes on the current
 * Runtime. LoadScene and LoadSceneAsync look up an entry and hand it to Schedule, which queues the
 * work with AtEndOfFrame, so a request made in mid-frame does not pull scenes away from running
 * code. A load parses the file first, then creates the scene, unloads the old ones in Single mode,
 * places the objects and raises sceneLoaded last. The asynchronous path takes the same steps in
 * AdvanceAsync, which queues itself again while activation is held back. The build list and the
 * last error are file-wide state shared by these calls.
 */
#include "platform/core/SceneManager.h"

#include <limits>

#include "platform/core/ContentReader.h"
#include "platform/core/Debug.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Value.h"

namespace velkor {

namespace {
// The index of an entry equals its position here; both setters number the entries that way, and
// lookup by index relies on it.
std::vector<BuildEntry> gBuild;
std::string gLastError;
}  // namespace

// State of an asynchronous load between two end-of-frame steps. It holds its own copy of the
// entry, so replacing the build list in the meantime does not change what gets loaded.
struct AsyncOperation::Job {
    BuildEntry entry;
    LoadSceneMode mode = LoadSceneMode::Single;
    bool unload = false;
    // 0 while the file still has to be built, 1 once `built` is ready and waits for activation.
    int stage = 0;
    std::shared_ptr<SceneLoader::Built> built;
};

bool SceneManager::LoadBuildList(std::string* error) {
    std::string text;
    if (!AssetDatabase::ReadText("build.json", text, error)) return false;
    return LoadBuildListText(text, AssetDatabase::FileOf("build.json"), error);
}

bool SceneManager::LoadBuildListText(std::string_view text, const std::string& label, std::string* error) {
    try {
        const ContentReader doc = ContentReader::Parse(text, label);
        const Json& root = doc.root();
        const Json* scenes = ContentReader::Member(root, "scenes");
        // A missing list is reported at the document root, a list of the wrong type at /scenes.
        if (!scenes || !scenes->is_array())
            doc.Fail(scenes ? "/scenes" : "", "expected { \"scenes\": [ ... ] }");
        // Indices are ints everywhere else; a list longer than that could not be addressed.
        if (scenes->size() > static_cast<size_t>(std::numeric_limits<int>::max()))
            doc.Fail("/scenes", "too many scenes");
        // Collected apart from gBuild, so an error at a later entry throws before the current list
        // has been touched.
        std::vector<BuildEntry> list;
        for (size_t i = 0; i < scenes->size(); ++i) {
            const Json& s = (*scenes)[i];
            const Json* name = ContentReader::Member(s, "name");
            const Json* file = ContentReader::Member(s, "file");
            if (!name || !file || !name->is_string() || !file->is_string())
                doc.Fail(ContentReader::Child("/scenes", i),
                         "scene " + std::to_string(i) + " needs a \"name\" and a \"file\"");
            list.push_back({static_cast<int>(i), name->get<std::string>(), file->get<std::string>()});
        }
        gBuild = std::move(list);
        return true;
    } catch (const ContentError& e) {
        if (error) *error = e.what();
        return false;
    }
}

const std::vector<BuildEntry>& SceneManager::BuildList() {
    return gBuild;
}
// Overwrites whatever index the caller filled in: entries given with indices 7 and 3 are stored as
// 0 and 1.
void SceneManager::SetBuildList(std::vector<BuildEntry> entries) {
    for (size_t i = 0; i < entries.size(); ++i) entries[i].index = static_cast<int>(i);
    gBuild = std::move(entries);
}
int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(gBuild.size());
}

// The pointer leads into gBuild and dies when the list is replaced, so copy the entry if it must
// outlive the call. An index out of range gives null.
const BuildEntry* SceneManager::FindBuildEntry(int index) {
    if (index < 0 || index >= static_cast<int>(gBuild.size())) return nullptr;
    return &gBuild[static_cast<size_t>(index)];
}

// With duplicate names the entry that comes first in the list wins; the later one can be reached
// by its index alone.
const BuildEntry* SceneManager::FindBuildEntry(std::string_view name) {
    for (const auto& e : gBuild)
        if (e.name == name) return &e;
    return nullptr;
}

const std::string& SceneManager::LastError() {
    return gLastError;
}

// Forgets the last error and the sceneLoaded listeners. The build list stays loaded.
void SceneManager::Reset() {
    gLastError.clear();
    sceneLoaded.Clear();
}

Scene* SceneManager::LoadSceneNow(const BuildEntry& entry, LoadSceneMode mode) {
    Runtime& rt = Runtime::Current();
    // Build first: a broken file leaves the current scenes untouched.
    auto built = SceneLoader::Build(entry.file);
    // Taken before CreateScene, so the new scene cannot be among those unloaded below. It is a
    // separate vector, so unloading does not disturb the loop over it.
    std::vector<Scene*> old = rt.LoadedScenes();
    Scene* scene = rt.CreateScene(entry.name, entry.index, entry.file);
    if (mode == LoadSceneMode::Single) {
        // The new scene becomes active before the old ones go, so the active scene is not one that
        // is being unloaded.
        rt.SetActiveScene(scene);
        for (Scene* s : old) rt.UnloadSceneNow(s);
    }
    // Objects are placed after the old scenes are unloaded, so in Single mode the new objects do
    // not meet the old ones.
    SceneLoader::Place(built, scene);
    gLastError.clear();
    sceneLoaded.Invoke(scene, mode);
    return scene;
}

// Common end of the four load calls. A null `op` means a plain load, whose errors go to the log
// and LastError; otherwise the outcome is also written to the operation. `requested` is the index
// or name as shown in messages, such as #4 or "Menu".
void SceneManager::Schedule(const std::optional<BuildEntry>& entry, const std::string& requested,
                            LoadSceneMode mode, const std::shared_ptr<AsyncOperation>& op) {
    if (!entry) {
        gLastError = "no scene " + requested + " in the build list";
        Debug::LogError(gLastError);
        // The operation is finished before the caller receives it, so isDone and error can be
        // checked right after LoadSceneAsync returns.
        if (op) {
            op->error = gLastError;
            op->isDone = true;
        }
        return;
    }
    if (!op) {
        // Captures the entry by value, because the list it came from may be replaced before the
        // frame ends.
        Runtime::Current().AtEndOfFrame([e = *entry, mode] {
            try {
                LoadSceneNow(e, mode);
            } catch (const LoadError& err) {
                gLastError = err.what();
                Debug::LogError(gLastError);
            }
        });
        return;
    }
    op->job_ = std::make_shared<AsyncOperation::Job>();
    op->job_->entry = *entry;
    op->job_->mode = mode;
    // The queue holds a weak pointer, so the load goes on just as long as someone keeps the
    // operation. If the last owner drops it before activation, the next step finds nothing and
    // stops.
    std::weak_ptr<AsyncOperation> weak = op;
    // The operation advances one stage per frame at the scene-switch step.
    Runtime::Current().AtEndOfFrame([weak] { AdvanceAsync(weak); });
}

void SceneManager::AdvanceAsync(const std::weak_ptr<AsyncOperation>& weak) {
    // The strong pointer keeps the operation and its job alive to the end of this step, even if a
    // listener lets go of its own copy.
    auto o = weak.lock();
    if (!o || !o->job_) return;
    auto& job = *o->job_;
    if (job.stage == 0) {
        try {
            job.built = SceneLoader::Build(job.entry.file);
            o->progress = 0.9f;
            job.stage = 1;
        } catch (const LoadError& err) {
            gLastError = err.what();
            Debug::LogError(gLastError);
            o->error = gLastError;
            o->isDone = true;
            // Listeners are told about failures too, so they must look at `error` before they
            // count on the scene.
            o->completed.Invoke(o.get());
            return;
        }
    }
    // Not an else branch: with allowSceneActivation already true, the scene built just above goes
    // live in this same call. With it false, progress stays at 0.9 and the flag is looked at again
    // in a later step.
    if (job.stage == 1 && o->allowSceneActivation) {
        Runtime& rt = Runtime::Current();
        std::vector<Scene*> old = rt.LoadedScenes();
        Scene* scene = rt.CreateScene(job.entry.name, job.entry.index, job.entry.file);
        if (job.mode == LoadSceneMode::Single) {
            rt.SetActiveScene(scene);
            for (Scene* s : old) rt.UnloadSceneNow(s);
        }
        SceneLoader::Place(job.built, scene);
        // Frees the prepared data now, since the caller may keep the finished operation for a long
        // time.
        job.built.reset();
        o->progress = 1.0f;
        // Set before the events, so a listener of either one already sees a finished operation.
        o->isDone = true;
        gLastError.clear();
        sceneLoaded.Invoke(scene, job.mode);
        o->completed.Invoke(o.get());
        return;
    }
    Runtime::Current().AtEndOfFrame([weak] { AdvanceAsync(weak); });
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    const BuildEntry* e = FindBuildEntry(buildIndex);
    Schedule(e ? std::optional<BuildEntry>(*e) : std::nullopt, "#" + std::to_string(buildIndex), mode,
             nullptr);
}

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    const BuildEntry* e = FindBuildEntry(name);
    Schedule(e ? std::optional<BuildEntry>(*e) : std::nullopt, "\"" + std::string(name) + "\"", mode,
             nullptr);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    const BuildEntry* e = FindBuildEntry(buildIndex);
    Schedule(e ? std::optional<BuildEntry>(*e) : std::nullopt, "#" + std::to_string(buildIndex), mode, op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    const BuildEntry* e = FindBuildEntry(name);
    Schedule(e ? std::optional<BuildEntry>(*e) : std::nullopt, "\"" + std::string(name) + "\"", mode, op);
    return op;
}

namespace {
// Queues the unload of the first loaded scene that `match` accepts. The operation completes even
// when no scene matches, and the unload still happens if the caller drops the operation, since
// just the report depends on it.
std::shared_ptr<AsyncOperation> UnloadWhere(const std::function<bool(Scene*)>& match) {
    auto op = std::make_shared<AsyncOperation>();
    std::weak_ptr<AsyncOperation> weak = op;
    Runtime::Current().AtEndOfFrame([weak, match] {
        Runtime& rt = Runtime::Current();
        for (Scene* s : rt.LoadedScenes()) {
            if (match(s)) {
                rt.UnloadSceneNow(s);
                // Ends the walk once a scene has been unloaded. If the same scene is loaded twice,
                // one call removes one of them.
                break;
            }
        }
        if (auto o = weak.lock()) {
            o->progress = 1.0f;
            o->isDone = true;
            o->completed.Invoke(o.get());
        }
    });
    return op;
}
}  // namespace

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    // The lambda runs at the end of the frame, when the text behind the view may be gone, so it
    // needs its own string.
    std::string n(name);
    return UnloadWhere([n](Scene* s) { return s->name == n; });
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(int buildIndex) {
    return UnloadWhere([buildIndex](Scene* s) { return s->buildIndex == buildIndex; });
}

Scene* SceneManager::GetActiveScene() {
    return Runtime::Current().ActiveScene();
}

bool SceneManager::SetActiveScene(Scene* scene) {
    // Refuses null and a scene that is not loaded, and leaves the active scene as it was.
    if (!scene || !scene->isLoaded) return false;
    Runtime::Current().SetActiveScene(scene);
    return true;
}

int SceneManager::sceneCount() {
    return static_cast<int>(Runtime::Current().LoadedScenes().size());
}

// Positions follow the list of loaded scenes, not the build list, and can shift when a scene is
// loaded or unloaded.
Scene* SceneManager::GetSceneAt(int i) {
    auto scenes = Runtime::Current().LoadedScenes();
    if (i < 0 || i >= static_cast<int>(scenes.size())) return nullptr;
    return scenes[static_cast<size_t>(i)];
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (Scene* s : Runtime::Current().LoadedScenes())
        if (s->name == name) return s;
    return nullptr;
}

}  // namespace velkor
