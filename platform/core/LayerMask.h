#pragma once
// The 32 named layers and masks over them.

#include <initializer_list>
#include <string>
#include <string_view>

namespace velkor {

struct LayerMask {
    int value = 0;

    // -1 for an unknown name.
    [[nodiscard]] static int NameToLayer(std::string_view name);
    [[nodiscard]] static std::string LayerToName(int layer);
    // The mask of the named layers (unknown names add nothing).
    [[nodiscard]] static int GetMask(std::initializer_list<std::string_view> names);
    static void SetLayerName(int layer, std::string_view name);
    // Back to the built-in names (Default, TransparentFX, Ignore Raycast, Water, UI).
    static void ResetNames();
    // Adds the game's names from assets/config/layers.json ({ "8": "Player", ... }) when the file
    // exists; false with a message when it is broken.
    static bool LoadNames(std::string* error);

    [[nodiscard]] bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value & (1 << layer)) != 0; }
};

}  // namespace velkor

#include "platform/core/Value.h"

namespace velkor {

// A mask is written as a number or as a list of layer names.
template <>
struct ValueTraits<LayerMask> {
    static Json ToJson(LayerMask m) { return m.value; }
    static void FromJson(const Json& j, LayerMask& m, ValueContext&) {
        if (j.is_number_integer()) {
            m.value = j.get<int>();
            return;
        }
        if (!j.is_array()) throw ValueError("expected a layer mask (number or list of layer names), got " + j.dump());
        int v = 0;
        for (const auto& e : j) {
            if (!e.is_string()) throw ValueError("expected a layer name, got " + e.dump());
            int l = LayerMask::NameToLayer(e.get<std::string>());
            if (l < 0) throw ValueError("unknown layer \"" + e.get<std::string>() + "\"");
            v |= 1 << l;
        }
        m.value = v;
    }
    static void Copy(LayerMask& d, const LayerMask& s, const CloneMap&) { d = s; }
};

}  // namespace velkor
