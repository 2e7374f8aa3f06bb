#pragma once
// The value of an Animator's `controller` field: the asset path a scene names and the controller it
// loaded. Controllers are parsed once and shared by every animator that names the same file (kept in
// the AssetCache).

#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Value.h"

namespace velkor {

struct AnimatorControllerAsset {
    std::string path;  // "animators/enemy_melee"; empty = none
    std::shared_ptr<const anim::AnimatorController> controller;

    [[nodiscard]] explicit operator bool() const { return controller != nullptr; }

    // Loads (or finds in the cache) the controller at an asset path. Throws ValueError with the
    // loader's positioned message when the file is missing or broken. An empty path gives "none".
    [[nodiscard]] static AnimatorControllerAsset Load(std::string_view assetPath);
    // A controller built in code (tests, tools); not cached. `path` only names it in messages.
    [[nodiscard]] static AnimatorControllerAsset FromController(
        std::shared_ptr<const anim::AnimatorController> c, std::string path = {});
};

// Written as the asset path (null when none); copies share the loaded controller.
template <>
struct ValueTraits<AnimatorControllerAsset> {
    static Json ToJson(const AnimatorControllerAsset& a) { return a.path.empty() ? Json() : Json(a.path); }
    static void FromJson(const Json& j, AnimatorControllerAsset& a, ValueContext&) {
        if (j.is_null()) {
            a = {};
            return;
        }
        if (!j.is_string()) throw ValueError("expected an animator controller asset path, got " + j.dump());
        a = AnimatorControllerAsset::Load(j.get<std::string>());
    }
    static void Copy(AnimatorControllerAsset& d, const AnimatorControllerAsset& s, const CloneMap&) { d = s; }
};

}  // namespace velkor
