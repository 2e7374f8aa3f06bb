#pragma once
// The value of an Animation component's `clips` field: the asset path of a clip library and the
// library it loaded, cached and shared the same way as animator controllers.

#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/AnimationLoader.h"
#include "platform/core/Value.h"

namespace velkor {

struct ClipLibraryAsset {
    std::string path;  // "animations/door"; empty = none
    std::shared_ptr<const anim::ClipLibrary> library;

    [[nodiscard]] explicit operator bool() const { return library != nullptr; }

    // Loads (or finds in the cache) a clip library. Throws ValueError with the loader's positioned
    // message when the file is missing or broken. An empty path gives "none".
    [[nodiscard]] static ClipLibraryAsset Load(std::string_view assetPath);
    // A library built in code; not cached.
    [[nodiscard]] static ClipLibraryAsset FromLibrary(std::shared_ptr<const anim::ClipLibrary> l,
                                                      std::string path = {});
};

template <>
struct ValueTraits<ClipLibraryAsset> {
    static Json ToJson(const ClipLibraryAsset& a) { return a.path.empty() ? Json() : Json(a.path); }
    static void FromJson(const Json& j, ClipLibraryAsset& a, ValueContext&) {
        if (j.is_null()) {
            a = {};
            return;
        }
        if (!j.is_string()) throw ValueError("expected a clip library asset path, got " + j.dump());
        a = ClipLibraryAsset::Load(j.get<std::string>());
    }
    static void Copy(ClipLibraryAsset& d, const ClipLibraryAsset& s, const CloneMap&) { d = s; }
};

}  // namespace velkor
