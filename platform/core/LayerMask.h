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
    // The same from text; `label` names it in messages. A broken file changes no name.
    static bool LoadNamesText(std::string_view text, const std::string& label, std::string* error);

    [[nodiscard]] bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && (value & (1 << layer)) != 0;
    }
};

}  // namespace velkor

#include <cstdint>
#include <optional>

#include "platform/core/ContentReader.h"
#include "platform/core/Value.h"

namespace velkor {

// A mask is written as a number or as a list of layer names.
template <>
struct ValueTraits<LayerMask> {
    static Json ToJson(LayerMask m) { return m.value; }
    static void FromJson(const Json& j, LayerMask& m, ValueContext&) {
        if (j.is_number()) {
            std::optional<long long> v = ContentReader::ToInteger(j, INT32_MIN, INT32_MAX);
            if (!v) throw ValueError("layer mask: " + ContentReader::IntegerProblem(j, INT32_MIN, INT32_MAX));
            m.value = static_cast<int>(*v);
            return;
        }
        if (!j.is_array())
            throw ValueError("expected a layer mask (number or list of layer names), got " +
                             ContentReader::Show(j));
        int v = 0;
        for (const auto& e : j) {
            if (!e.is_string()) throw ValueError("expected a layer name, got " + ContentReader::Show(e));
            int l = LayerMask::NameToLayer(e.get<std::string>());
            if (l < 0) throw ValueError("unknown layer \"" + e.get<std::string>() + "\"");
            v |= 1 << l;
        }
        m.value = v;
    }
    static void Copy(LayerMask& d, const LayerMask& s, const CloneMap&) { d = s; }
};

}  // namespace velkor
