#include "platform/core/LayerMask.h"

#include <array>

#include "platform/core/SceneLoader.h"
#include "platform/core/Value.h"

namespace velkor {

namespace {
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

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        if (l >= 0) mask |= 1 << l;
    }
    return mask;
}

void LayerMask::SetLayerName(int layer, std::string_view name) {
    if (layer >= 0 && layer < 32) Names()[static_cast<size_t>(layer)] = std::string(name);
}

void LayerMask::ResetNames() {
    auto& n = Names();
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
    const std::string file = AssetDatabase::FileOf("config/layers.json");
    Json doc;
    try {
        doc = Json::parse(text, nullptr, true, true);
    } catch (const Json::parse_error& e) {
        if (error) *error = file + ": " + e.what();
        return false;
    }
    if (!doc.is_object()) {
        if (error) *error = file + ": expected { \"8\": \"Player\", ... }";
        return false;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        int layer = -1;
        try {
            size_t used = 0;
            layer = std::stoi(it.key(), &used);
            if (used != it.key().size()) layer = -1;
        } catch (const std::exception&) {
        }
        if (layer < 0 || layer > 31 || !it.value().is_string()) {
            if (error) *error = file + ": bad layer entry \"" + it.key() + "\"";
            return false;
        }
        SetLayerName(layer, it.value().get<std::string>());
    }
    return true;
}

}  // namespace velkor
