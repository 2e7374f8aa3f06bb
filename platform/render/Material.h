#pragma once
// How a surface looks: a lit colour, an optional texture with offset and scale, and an emission
// colour (glows, eyes, runes). A material is a value; renderers hold their own copy (see Renderer).
//
// Shared materials are asset files (materials/stone.json) holding the same fields as a scene's
// "material" value; each file is loaded once per process and shared by every renderer naming it.

#include <string>
#include <string_view>

#include "platform/core/Value.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace velkor {

struct Material {
    std::string name;
    Color color = Color::white();
    std::string mainTexture;  // texture name; empty: none
    Vector2 mainTextureOffset{0.0f, 0.0f};
    Vector2 mainTextureScale{1.0f, 1.0f};
    Color emissionColor = Color::black();

    static void Reflect(RecordBuilder<Material>& b) {
        b.Field("name", &Material::name)
            .Field("color", &Material::color)
            .Field("mainTexture", &Material::mainTexture)
            .Field("mainTextureOffset", &Material::mainTextureOffset)
            .Field("mainTextureScale", &Material::mainTextureScale)
            .Field("emissionColor", &Material::emissionColor);
    }

    // The shared material of an asset; nullptr (and a positioned message) when it is missing or bad.
    static Material* LoadShared(std::string_view assetPath, std::string* error = nullptr);
    // The asset path of a shared material; empty for any other material.
    [[nodiscard]] static std::string AssetPathOf(const Material* m);
};

template <>
struct ValueTraits<Material*> {
    static Json ToJson(const Material* m) {
        if (!m) return nullptr;
        return Material::AssetPathOf(m);
    }
    static void FromJson(const Json& j, Material*& m, ValueContext&) {
        if (j.is_null()) {
            m = nullptr;
            return;
        }
        if (!j.is_string()) throw ValueError("expected a material asset path or null, got " + j.dump());
        std::string error;
        Material* loaded = Material::LoadShared(j.get<std::string>(), &error);
        if (!loaded) throw ValueError(error);
        m = loaded;
    }
    static void Copy(Material*& d, Material* const& s, const CloneMap&) { d = s; }
};

}  // namespace velkor
