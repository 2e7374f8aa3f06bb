/*
 * Keeps one process-wide table of 32 layer names and turns names into layer numbers and bit masks.
 * Lookups scan the table, so a mask depends on the names set at the time of the call. Loading
 * checks a whole JSON text first and only then writes to the table through SetLayerName.
 */
#include "platform/core/LayerMask.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "platform/core/ContentReader.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Value.h"

namespace velkor {

namespace {
// Built on first use; an empty string marks a layer without a name, such as 3.
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n{};
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

// Unnamed slots are skipped, so an empty name gives -1. When two layers share a name, the lower
// one is returned.
int LayerMask::NameToLayer(std::string_view name) {
    auto& n = Names();
    for (int i = 0; i < 32; ++i)
        if (!n[static_cast<size_t>(i)].empty() && n[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return {};
    return Names()[static_cast<size_t>(layer)];
}

// Layer n is bit n: "Water" and "UI" give (1 << 4) | (1 << 5) = 48.
int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        if (l >= 0) mask |= 1 << l;
    }
    return mask;
}

// A layer outside 0 to 31 is ignored without a message.
void LayerMask::SetLayerName(int layer, std::string_view name) {
    if (layer >= 0 && layer < 32) Names()[static_cast<size_t>(layer)] = std::string(name);
}

void LayerMask::ResetNames() {
    auto& n = Names();
    // Clearing first drops the game's own names too. The list below must match the one in Names().
    n = {};
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
}

bool LayerMask::LoadNames(std::string* error) {
    std::string text;
    if (!AssetDatabase::ReadText("config/layers.json", text, nullptr)) return true;  // optional file
    return LoadNamesText(text, AssetDatabase::FileOf("config/layers.json"), error);
}

bool LayerMask::LoadNamesText(std::string_view text, const std::string& label, std::string* error) {
    try {
        const ContentReader doc = ContentReader::Parse(text, label);
        const Json& root = doc.root();
        if (!root.is_object()) doc.Fail("", "expected { \"8\": \"Player\", ... }");
        // Checked in full before any name changes, so a broken file changes nothing.
        std::vector<std::pair<int, std::string>> names;
        for (auto it = root.begin(); it != root.end(); ++it) {
            const std::string& key = it.key();
            int layer = -1;
            // At most two digits get through, so stoi can neither fail nor overflow; "32" parses
            // and is then refused by the range check.
            if (!key.empty() && key.size() <= 2 &&
                std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }))
                layer = std::stoi(key);
            if (layer < 0 || layer > 31 || !it.value().is_string())
                doc.Fail(ContentReader::Child("", key), "bad layer entry \"" + key + "\"");
            names.emplace_back(layer, it.value().get<std::string>());
        }
        // Layers the text leaves out keep their names.
        for (const auto& [layer, name] : names) SetLayerName(layer, name);
        return true;
    } catch (const ContentError& e) {
        if (error) *error = e.what();
        return false;
    }
}

}  // namespace velkor
