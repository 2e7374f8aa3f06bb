/*
 * Turns JSON scene and prefab files into live objects. Text read through AssetDatabase is parsed
 * by a FileBuilder, which creates detached objects recursively, sets their component fields
 * through reflection and queues references within the file until its roots exist. A finished scene
 * is then placed and activated, while a finished prefab becomes a template that instances are
 * cloned from. Prefabs met on the way re-enter LoadPrefab, with a shared set of keys stopping
 * cycles and long chains. Until Keep() is called, a builder destroys what it made, so a failure at
 * any depth unwinds cleanly.
 */
#include "platform/core/SceneLoader.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "platform/core/AssetCache.h"
#include "platform/core/ContentReader.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Reflection.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"

namespace velkor {

// ---------------------------------------------------------------------------------------------
// AssetDatabase

namespace {
std::string gAssetRoot = "assets";
}

void AssetDatabase::SetRoot(std::string directory) {
    gAssetRoot = std::move(directory);
}
const std::string& AssetDatabase::Root() {
    return gAssetRoot;
}

// Only a dot after the last slash counts as an extension. With the default root, "prefabs/arrow"
// becomes "assets/prefabs/arrow.json", "v1.2/arrow" also gains ".json" because its dot belongs to
// the directory, and "notes.txt" keeps its name.
std::string AssetDatabase::FileOf(std::string_view assetPath) {
    std::string p(assetPath);
    size_t slash = p.rfind('/');
    size_t dot = p.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) p += ".json";
    return gAssetRoot + "/" + p;
}

// On failure out is left untouched, and error may be null when the caller has its own message. The
// ".." test is on the raw text, so a name such as "a..b" is refused too.
bool AssetDatabase::ReadText(std::string_view assetPath, std::string& out, std::string* error) {
    // Asset paths stay inside the content directory.
    if (assetPath.find("..") != std::string_view::npos || (!assetPath.empty() && assetPath.front() == '/')) {
        if (error) *error = "asset path \"" + std::string(assetPath) + "\" leaves the assets directory";
        return false;
    }
    std::ifstream in(FileOf(assetPath), std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + FileOf(assetPath);
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Building

struct SceneLoader::Built {
    // These are raw pointers, so dropping a Built destroys nothing: its holder has to pass it to
    // Place or Discard, and both empty this list.
    std::vector<GameObject*> roots;
    std::string label;
};

namespace {

// Keys of the prefab files being read right now, outermost included. Each nested file gets its own
// FileBuilder, so the set has to live outside them; its size is the current length of the chain.
std::set<std::string>& PrefabsLoading() {
    static std::set<std::string> s;
    return s;
}

// Each level of children and each prefab instancing another is a level of the builder's recursion.
constexpr int kMaxChildDepth = SceneLoader::kMaxChildDepth;
constexpr size_t kMaxPrefabChain = SceneLoader::kMaxPrefabChain;

// Callers add their own "/" before the key, so the separator that Child puts in front is cut off
// here.
std::string Escape(const std::string& key) {
    return ContentReader::Child("", key).substr(1);
}

// Builds one file and owns the result until Keep(). It is also the ValueContext handed to field
// setters, which is how a setter that meets a reference gets back to Reference().
class FileBuilder final : public ValueContext {
   public:
    FileBuilder(std::string_view text, std::string label)
        : doc_(ContentReader::Parse(text, std::move(label))) {}

    ~FileBuilder() override {
        if (!done_) {
            // The finished roots and whatever was half built when the load failed (not yet linked
            // under a parent, so not under a root either); each tree once, collected before any goes.
            std::vector<GameObject*> trees;
            // A root with two linked children has three entries in created_ but is one tree.
            // Destroying while still walking created_ would leave the children's entries dangling
            // before root() is called on them.
            for (GameObject* go : created_) {
                GameObject* top = go->transform()->root()->gameObject();
                if (std::find(trees.begin(), trees.end(), top) == trees.end()) trees.push_back(top);
            }
            Runtime& rt = Runtime::Current();
            for (GameObject* t : trees) rt.DestroyImmediate(t);
        }
    }

    const Json& Document() const { return doc_.root(); }

    [[noreturn]] void Fail(const std::string& pointer, const std::string& reason) const {
        doc_.Fail(pointer, reason);
    }

    void BuildScene(const Json& doc) {
        if (!doc.is_object()) Fail("", "a scene file is an object with \"objects\"");
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "objects" && it.key() != "comment")
                Fail("/" + Escape(it.key()), "unknown key \"" + it.key() + "\"");
        if (!doc.contains("objects") || !doc["objects"].is_array())
            Fail("", "a scene file needs an \"objects\" list");
        const Json& objs = doc["objects"];
        for (size_t i = 0; i < objs.size(); ++i)
            roots_.push_back(BuildObject(objs[i], "/objects/" + std::to_string(i), 0));
        // Waits for the last root, so an object early in the list may refer to one that comes
        // later.
        ResolvePending();
    }

    // Paths inside a prefab start at its single root, so they begin with that object's name, just
    // as scene paths begin with a root's name.
    GameObject* BuildPrefab(const Json& doc) {
        if (!doc.is_object() || !doc.contains("object"))
            Fail("", "a prefab file is an object with \"object\"");
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "object" && it.key() != "comment")
                Fail("/" + Escape(it.key()), "unknown key \"" + it.key() + "\"");
        roots_.push_back(BuildObject(doc["object"], "/object", 0));
        ResolvePending();
        return roots_.front();
    }

    // Ends the builder's ownership. Call it once the caller can take over the roots, because a
    // later exception no longer destroys them.
    void Keep() { done_ = true; }
    std::vector<GameObject*>& Roots() { return roots_; }

    // ValueContext
    void Reference(const std::string& path, std::function<bool(Object*)> assign,
                   std::string_view expected) override {
        // A leading "/" names an object of this file, which may not exist yet. The callback
        // therefore runs after the setter that made it has returned, and whatever it captures must
        // stay valid until ResolvePending.
        if (!path.empty() && path.front() == '/') {
            pending_.push_back({path, std::move(assign), std::string(expected), pointer_});
            return;
        }
        std::string asset = path;
        std::string type;
        // "prefabs/arrow:Arrow" splits into the asset "prefabs/arrow" and the type "Arrow".
        // Without a colon the target is the template's GameObject itself.
        if (size_t colon = path.rfind(':'); colon != std::string::npos) {
            asset = path.substr(0, colon);
            type = path.substr(colon + 1);
        }
        std::string text;
        // The text is thrown away; the read only proves that the file exists. LoadPrefab would
        // report a missing file against the asset, whereas a ValueError is placed by SetMembers at
        // the field that names it.
        if (!AssetDatabase::ReadText(asset, text, nullptr)) throw ValueError("no asset \"" + asset + "\"");
        // The nested load uses a builder of its own, so pointer_ and pending_ here are not
        // disturbed. What gets assigned is the shared template or one of its components, not a
        // fresh instance.
        GameObject* t = SceneLoader::LoadPrefab(asset);
        Object* target = t;
        if (!type.empty()) target = ComponentOf(t, type, pointer_);
        if (!assign(target)) throw ValueError("\"" + path + "\" does not fit this field");
    }

   private:
    struct Pending {
        std::string path;
        std::function<bool(Object*)> assign;
        std::string expected;
        // Where the reference was written. By the time it is resolved, pointer_ has moved on to
        // later fields, so the error position has to be saved here.
        std::string pointer;
    };

    // Returns the first component in list order that isInstance accepts. It never returns null: an
    // unknown type or a missing component fails at pointer.
    Component* ComponentOf(GameObject* go, const std::string& typeName, const std::string& pointer) const {
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type) Fail(pointer, "unknown component type \"" + typeName + "\"");
        for (const auto& c : go->components())
            if (type->isInstance(c.get())) return c.get();
        Fail(pointer, "\"" + go->name() + "\" has no " + typeName);
    }

    // Expects a path starting with "/". For "/Canvas/Play/KillText:Text" the type is "Text", the
    // root name "Canvas", and the part given to Find "Play/KillText". A missing object gives null
    // for the caller to report, while a missing component fails inside ComponentOf.
    Object* FindInRoots(const std::string& path, const std::string& pointer) const {
        std::string objectPart = path;
        std::string type;
        if (size_t colon = path.rfind(':'); colon != std::string::npos) {
            objectPart = path.substr(0, colon);
            type = path.substr(colon + 1);
        }
        // The views point into objectPart, which must stay alive and unchanged while they are in
        // use.
        std::string_view rest = std::string_view(objectPart).substr(1);
        size_t slash = rest.find('/');
        std::string_view rootName = rest.substr(0, slash);
        GameObject* found = nullptr;
        // Root names may repeat. A root with the right name but without the wanted child is passed
        // over, and the next one of that name is tried.
        for (GameObject* r : roots_) {
            if (r->name() != rootName) continue;
            if (slash == std::string_view::npos) {
                found = r;
            } else if (Transform* t = r->transform()->Find(rest.substr(slash + 1))) {
                found = t->gameObject();
            }
            if (found) break;
        }
        if (!found) return nullptr;
        if (type.empty()) return found;
        return ComponentOf(found, type, pointer);
    }

    // Resolves in the order the references were met, and the first failure ends the load. An
    // assign callback must not queue another reference, because growing pending_ would invalidate
    // this loop.
    void ResolvePending() {
        for (auto& p : pending_) {
            Object* o = FindInRoots(p.path, p.pointer);
            if (!o) Fail(p.pointer, "dangling reference \"" + p.path + "\"");
            if (!p.assign(o)) Fail(p.pointer, "\"" + p.path + "\" does not fit this field");
        }
        pending_.clear();
    }

    // A component entry carries "type" and "enabled" beside its fields, so skipHeader passes over
    // them. An override holds fields alone, and there the same two keys are looked up as members
    // like any other.
    void SetMembers(Component* c, const TypeInfo& type, const Json& fields, const std::string& ptr,
                    bool skipHeader) {
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            const std::string& key = it.key();
            if (skipHeader && (key == "type" || key == "enabled")) continue;
            const std::string at = ptr + "/" + Escape(key);
            const TypeInfo::Member* m = type.FindMember(key);
            if (!m) Fail(at, "unknown field \"" + key + "\" on " + type.name);
            if (!m->set) Fail(at, "field \"" + key + "\" of " + type.name + " is read-only");
            // Must be set before the setter runs, since Reference() saves or reports this
            // position.
            pointer_ = at;
            try {
                m->set(*c, it.value(), *this);
            } catch (const ValueError& e) {
                // The where part leads on from the field to the spot inside its value, so the
                // error can point deeper than the field itself.
                Fail(at + e.where, key + ": " + e.what());
            } catch (const Json::exception& e) {
                // A field's conversion that reads a value it did not check; never let it out unplaced.
                Fail(at, key + ": " + e.what());
            }
        }
    }

    // Absent keys change nothing, so a prefab instance keeps the template's values for them. The
    // key variable follows the conversion in progress, which lets the one handler at the end name
    // the field that failed.
    void ApplyTransform(GameObject* go, const Json& j, const std::string& ptr) {
        ValueContext& ctx = *this;
        const char* key = "position";
        try {
            if (j.contains("position")) {
                Vector3 v;
                ValueTraits<Vector3>::FromJson(j["position"], v, ctx);
                go->transform()->set_localPosition(v);
            }
            key = "rotation";
            if (j.contains("rotation")) {
                Quaternion q;
                ValueTraits<Quaternion>::FromJson(j["rotation"], q, ctx);
                go->transform()->set_localRotation(q);
            }
            key = "scale";
            if (j.contains("scale")) {
                Vector3 v;
                ValueTraits<Vector3>::FromJson(j["scale"], v, ctx);
                go->transform()->set_localScale(v);
            }
        } catch (const ValueError& e) {
            Fail(ptr + "/" + key, std::string(key) + ": " + e.what());
        }
    }

    // Serves new objects and prefab instances alike: a key that is absent leaves the default or
    // the cloned value in place. Each value's JSON type is checked before it is applied.
    void ApplyHeader(GameObject* go, const Json& j, const std::string& ptr) {
        if (j.contains("name")) {
            if (!j["name"].is_string()) Fail(ptr + "/name", "name: expected a string");
            go->set_name(j["name"].get<std::string>());
        }
        if (j.contains("tag")) {
            if (!j["tag"].is_string()) Fail(ptr + "/tag", "tag: expected a string");
            go->set_tag(j["tag"].get<std::string>());
        }
        if (j.contains("layer")) {
            const Json& l = j["layer"];
            // Stays -1 for a value that is neither number nor string, such as true, so the range
            // check below rejects it as an unknown layer. A number outside 0 to 31 has already
            // failed with its own message.
            long long layer = -1;
            if (l.is_number()) {
                std::optional<long long> n = ContentReader::ToInteger(l, 0, 31);
                if (!n) Fail(ptr + "/layer", "layer: " + ContentReader::IntegerProblem(l, 0, 31));
                layer = *n;
            } else if (l.is_string()) {
                layer = LayerMask::NameToLayer(l.get<std::string>());
            }
            if (layer < 0 || layer > 31) Fail(ptr + "/layer", "unknown layer " + ContentReader::Show(l));
            go->set_layer(static_cast<int>(layer));
        }
        if (j.contains("active")) {
            if (!j["active"].is_boolean()) Fail(ptr + "/active", "active: expected true or false");
            go->SetActive(j["active"].get<bool>());
        }
        ApplyTransform(go, j, ptr);
    }

    // Returns a detached object with its whole subtree linked beneath it. The order is fixed:
    // create or clone, header, then components or overrides, then children. Roots have depth 0, so
    // with a limit of 64 the depths 0 to 63 are built and depth 64 fails before anything is
    // created for it.
    GameObject* BuildObject(const Json& j, const std::string& ptr, int depth) {
        static const std::set<std::string> kKeys = {"name",     "tag",      "layer",     "active",
                                                    "position", "rotation", "scale",     "components",
                                                    "children", "prefab",   "overrides", "comment"};
        if (!j.is_object()) Fail(ptr, "an object entry must be a JSON object");
        if (depth >= kMaxChildDepth)
            Fail(ptr, "objects nest deeper than " + std::to_string(kMaxChildDepth) + " levels of children");
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!kKeys.count(it.key()))
                Fail(ptr + "/" + Escape(it.key()), "unknown key \"" + it.key() + "\"");
        Runtime& rt = Runtime::Current();
        GameObject* go = nullptr;
        if (j.contains("prefab")) {
            if (!j["prefab"].is_string()) Fail(ptr + "/prefab", "prefab: expected an asset path");
            const std::string asset = j["prefab"].get<std::string>();
            std::string probe;
            std::string why;
            // Read here only so that a missing file is reported at this object's "prefab" key,
            // together with the reason. LoadPrefab does its own reading.
            if (!AssetDatabase::ReadText(asset, probe, &why))
                Fail(ptr + "/prefab", "no prefab \"" + asset + "\" (" + why + ")");
            // A cached template needs no further recursion, so it may still be instanced when the
            // chain is full. With 16 prefabs in progress, only one that would have to be read now
            // fails, and the error points at the instance.
            if (PrefabsLoading().size() >= kMaxPrefabChain && !AssetCache::Holds<Ref<GameObject>>(asset))
                Fail(ptr + "/prefab", "prefabs instance prefabs more than " +
                                          std::to_string(kMaxPrefabChain) + " deep (\"" + asset + "\")");
            GameObject* templ = SceneLoader::LoadPrefab(asset);
            go = rt.CloneDetached(templ);
            // Recorded at once, before any check below can fail, so that the destructor can find
            // the clone.
            created_.push_back(go);
            if (j.contains("components"))
                Fail(ptr + "/components", "a prefab instance changes components through \"overrides\"");
            // Runs on the clone, so the changes leave the template as it was for other instances.
            ApplyHeader(go, j, ptr);
            if (j.contains("overrides")) {
                const Json& ov = j["overrides"];
                if (!ov.is_object()) Fail(ptr + "/overrides", "overrides: expected an object");
                for (auto it = ov.begin(); it != ov.end(); ++it) {
                    const std::string at = ptr + "/overrides/" + Escape(it.key());
                    // "Model:Animator" selects the Animator on the child "Model". In ":Enemy" the
                    // colon is at position 0, which leaves the path empty and selects the
                    // instance's root.
                    size_t colon = it.key().rfind(':');
                    if (colon == std::string::npos)
                        Fail(at, "an override key is \"path:Type\" (\":Type\" for the root)");
                    std::string sub = it.key().substr(0, colon);
                    GameObject* target = go;
                    if (!sub.empty()) {
                        Transform* t = go->transform()->Find(sub);
                        if (!t) Fail(at, "the prefab has no child \"" + sub + "\"");
                        target = t->gameObject();
                    }
                    Component* c = ComponentOf(target, it.key().substr(colon + 1), at);
                    if (!it.value().is_object()) Fail(at, "expected an object of field values");
                    // Fields are looked up on the type registered for the component found, not on
                    // the type named in the key. The instance's own "children" are not linked yet,
                    // so overrides reach only what the prefab brought.
                    SetMembers(c, *TypeRegistry::Of(c), it.value(), at, false);
                }
            }
        } else {
            go = rt.CreateDetached("GameObject");  // ApplyHeader names it once the name is checked
            created_.push_back(go);
            ApplyHeader(go, j, ptr);
            if (j.contains("components")) {
                const Json& comps = j["components"];
                if (!comps.is_array()) Fail(ptr + "/components", "components: expected a list");
                for (size_t i = 0; i < comps.size(); ++i) {
                    const std::string at = ptr + "/components/" + std::to_string(i);
                    const Json& cj = comps[i];
                    if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
                        Fail(at, "a component entry needs a \"type\"");
                    const std::string typeName = cj["type"].get<std::string>();
                    const TypeInfo* type = TypeRegistry::Find(typeName);
                    if (!type) Fail(at + "/type", "unknown component type \"" + typeName + "\"");
                    if (!type->create) Fail(at + "/type", "\"" + typeName + "\" cannot be added from a file");
                    Component* c = go->AddComponent(*type);
                    if (cj.contains("enabled")) {
                        if (!cj["enabled"].is_boolean())
                            Fail(at + "/enabled", "enabled: expected true or false");
                        c->set_enabled(cj["enabled"].get<bool>());
                    }
                    SetMembers(c, *type, cj, at, true);
                }
            }
        }
        if (j.contains("children")) {
            const Json& kids = j["children"];
            if (!kids.is_array()) Fail(ptr + "/children", "children: expected a list");
            for (size_t i = 0; i < kids.size(); ++i) {
                GameObject* child = BuildObject(kids[i], ptr + "/children/" + std::to_string(i), depth + 1);
                // A child is linked only once it is complete. If building it fails, it is still a
                // separate tree, which is why created_ is needed besides roots_.
                rt.LinkChild(go, child);
            }
        }
        return go;
    }

    ContentReader doc_;
    // Filled as each root is completed; FindInRoots searches this list.
    std::vector<GameObject*> roots_;
    // Objects this builder created or cloned, children included, kept for cleanup. A clone is
    // entered by its root alone.
    std::vector<GameObject*> created_;
    std::vector<Pending> pending_;
    std::string pointer_;
    bool done_ = false;
};

}  // namespace

namespace {

// Reads a prefab file and builds its template in the current runtime. Throws LoadError.
GameObject* ReadPrefab(const std::string& key) {
    std::string text;
    std::string error;
    if (!AssetDatabase::ReadText(key, text, &error)) throw LoadError(AssetDatabase::FileOf(key), 1, 1, error);
    auto& loading = PrefabsLoading();
    // If A instances B and B instances A, the set holds both when A comes round again, and the
    // load stops here. The check must come before the insert and outside the try, or the inner
    // failure would erase the outer load's key.
    if (loading.count(key))
        throw LoadError(AssetDatabase::FileOf(key), 1, 1, "prefab \"" + key + "\" contains itself");
    if (loading.size() >= kMaxPrefabChain)
        throw LoadError(AssetDatabase::FileOf(key), 1, 1,
                        "prefabs refer to prefabs more than " + std::to_string(kMaxPrefabChain) + " deep");
    loading.insert(key);
    try {
        FileBuilder b(text, AssetDatabase::FileOf(key));
        GameObject* root = b.BuildPrefab(b.Document());
        // Comes before Keep(), so if it throws, the builder still destroys the tree.
        Runtime::Current().MakeTemplate(root, key);
        b.Keep();
        loading.erase(key);
        return root;
    } catch (...) {
        // The key has to go on failure as well. Left behind, it would make the next attempt report
        // that the prefab contains itself, and it would count towards the chain limit for good.
        loading.erase(key);
        throw;
    }
}

}  // namespace

GameObject* SceneLoader::LoadPrefab(std::string_view assetPath) {
    // A template belongs to its runtime: once that ends, the entry reads as empty and is built again.
    std::string key(assetPath);
    // The lambda runs when the cache has no live entry for the key. Building may load further
    // prefabs, so Get can be entered again with another key before this call returns.
    return AssetCache::Get<Ref<GameObject>>(key, [&] { return Ref<GameObject>(ReadPrefab(key)); }).get();
}

// Each call builds a new template. The label is not entered in PrefabsLoading, so this text does
// not count towards the chain limit.
GameObject* SceneLoader::LoadPrefabText(std::string_view text, const std::string& label) {
    FileBuilder b(text, label);
    GameObject* root = b.BuildPrefab(b.Document());
    Runtime::Current().MakeTemplate(root, label);
    b.Keep();
    return root;
}

std::shared_ptr<SceneLoader::Built> SceneLoader::Build(const std::string& assetPath) {
    std::string text;
    std::string error;
    if (!AssetDatabase::ReadText(assetPath, text, &error))
        throw LoadError(AssetDatabase::FileOf(assetPath), 1, 1, error);
    FileBuilder b(text, AssetDatabase::FileOf(assetPath));
    b.BuildScene(b.Document());
    // From here the roots belong to no scene and no builder; the returned Built is the only record
    // of them.
    b.Keep();
    auto built = std::make_shared<Built>();
    built->roots = b.Roots();
    built->label = assetPath;
    return built;
}

// Needs a non-null Built, unlike Discard. Every root is placed before activation starts, so the
// file's objects are all in the scene by then. Clearing the list makes a later Discard harmless to
// the placed objects.
void SceneLoader::Place(const std::shared_ptr<Built>& built, Scene* scene) {
    Runtime& rt = Runtime::Current();
    for (GameObject* r : built->roots) rt.PlaceInScene(r, scene);
    built->roots.clear();
    rt.ActivateScene(scene);
}

// Accepts null, and does nothing after Place or an earlier Discard because the list is then empty.
void SceneLoader::Discard(const std::shared_ptr<Built>& built) {
    if (!built) return;
    for (GameObject* r : built->roots) Runtime::Current().DestroyImmediate(r);
    built->roots.clear();
}

void SceneLoader::LoadInto(const std::string& assetPath, Scene* scene) {
    Place(Build(assetPath), scene);
}

void SceneLoader::LoadTextInto(std::string_view text, const std::string& label, Scene* scene) {
    FileBuilder b(text, label);
    b.BuildScene(b.Document());
    // Ownership ends before placing, so an exception during placement or activation does not make
    // the builder destroy objects already handed to the scene.
    b.Keep();
    Runtime& rt = Runtime::Current();
    for (GameObject* r : b.Roots()) rt.PlaceInScene(r, scene);
    rt.ActivateScene(scene);
}

}  // namespace velkor
