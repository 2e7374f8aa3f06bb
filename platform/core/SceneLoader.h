#pragma once
// Builds scenes and prefab templates from their JSON files under the assets directory.
//
// A scene file:   { "objects": [ OBJECT, ... ] }
// A prefab file:  { "object": OBJECT }
// OBJECT:         { "name": "Player", "tag": "Player", "layer": "Player" | 8, "active": true,
//                   "position": [x, y, z], "rotation": [ex, ey, ez], "scale": [x, y, z],
//                   "components": [ { "type": "Player", "enabled": true, "health": 100, ... } ],
//                   "children": [ OBJECT, ... ] }
//              or { "prefab": "prefabs/enemy_melee", "name": ..., "position": ..., "active": ...,
//                   "overrides": { "Model:Animator": { "speed": 2 }, ":Enemy": { "health": 3 } },
//                   "children": [ OBJECT, ... ] }
// References are hierarchy paths from the file's roots ("/Canvas/Play/KillText:Text") or asset paths
// ("prefabs/arrow", "prefabs/arrow:Arrow").

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/ContentError.h"

namespace velkor {

class GameObject;
class Scene;

// Errors of scene and prefab files: the content error (file, line, column, reason).
using LoadError = ContentError;

class SceneLoader {
   public:
    // Builds the scene file's objects into `scene` and activates them (Awake, OnEnable). Throws
    // LoadError; on error nothing of the file stays behind.
    static void LoadInto(const std::string& assetPath, Scene* scene);
    // Builds from text (tests and tools); `label` names the text in messages.
    static void LoadTextInto(std::string_view text, const std::string& label, Scene* scene);
    // Builds without placing: the roots stay detached until Place() (asynchronous loads).
    struct Built;
    static std::shared_ptr<Built> Build(const std::string& assetPath);
    static void Place(const std::shared_ptr<Built>& built, Scene* scene);
    static void Discard(const std::shared_ptr<Built>& built);

    // The template of a prefab file, built once per runtime (kept in the AssetCache). Throws LoadError.
    static GameObject* LoadPrefab(std::string_view assetPath);
    // The template of a prefab text (tests and tools), not cached; `label` names it in messages and
    // is its asset path. Throws LoadError.
    static GameObject* LoadPrefabText(std::string_view text, const std::string& label);

    // Objects nest at most this many levels of children in one file; prefabs instance prefabs (or
    // refer to them) at most this many deep. Both keep a hostile file from exhausting the stack.
    static constexpr int kMaxChildDepth = 64;
    static constexpr int kMaxPrefabChain = 16;
};

// Where the content lives; set once at start-up (tests point it at the source tree).
class AssetDatabase {
   public:
    static void SetRoot(std::string directory);
    [[nodiscard]] static const std::string& Root();
    // The file of an asset path: "<root>/<path>" with ".json" added when it has no extension.
    [[nodiscard]] static std::string FileOf(std::string_view assetPath);
    // Reads an asset file's text; false (and a message) when it cannot be read.
    static bool ReadText(std::string_view assetPath, std::string& out, std::string* error);
};

}  // namespace velkor
