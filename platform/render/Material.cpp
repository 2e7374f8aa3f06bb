/*
 * Loads materials from files through a cache and returns plain pointers to them. When the cache
 * runs the reader, ReadMaterial parses the text, fills a default Material and names it; failures
 * come back as null with a message.
 */
#include "platform/render/Material.h"

#include <memory>

#include "platform/core/AssetCache.h"
#include "platform/core/ContentReader.h"
#include "platform/core/SceneLoader.h"

namespace velkor {

namespace {

// FromJson needs a context for object references; here any reference throws, which ends in the
// "broken material" message.
class NoReferences final : public ValueContext {
   public:
    void Reference(const std::string& path, std::function<bool(Object*)>, std::string_view) override {
        throw ValueError("a material cannot refer to \"" + path + "\"");
    }
};

// Reads and parses a material file; nullptr (and the message) when it cannot.
std::shared_ptr<Material> ReadMaterial(std::string_view assetPath, std::string* error) {
    const std::string file = AssetDatabase::FileOf(assetPath);
    std::string text;
    std::string readError;
    if (!AssetDatabase::ReadText(assetPath, text, &readError)) {
        if (error) *error = "no material \"" + std::string(assetPath) + "\" (" + readError + ")";
        return nullptr;
    }
    auto m = std::make_shared<Material>();
    try {
        const ContentReader doc = ContentReader::Parse(text, file);
        NoReferences ctx;
        // The inner try turns a value error into one with a place in the document, so it must sit
        // where doc is still in scope.
        try {
            ValueTraits<Material>::FromJson(doc.root(), *m, ctx);
        } catch (const ValueError& e) {
            throw doc.ErrorAt(e.where, e.what());
        }
    } catch (const ContentError& e) {
        if (error) *error = "broken material: " + std::string(e.what());
        return nullptr;
    }
    if (m->name.empty()) {
        // "ui/gold" gives "gold"; a path without a slash is used whole.
        std::string_view n =
            assetPath.substr(assetPath.rfind('/') == std::string_view::npos ? 0 : assetPath.rfind('/') + 1);
        m->name = std::string(n);
    }
    return m;
}

}  // namespace

Material* Material::LoadShared(std::string_view assetPath, std::string* error) {
    // A null shared_ptr comes out as a null pointer. Ownership stays with the shared_ptr, so
    // callers must not delete the result.
    return AssetCache::Get<std::shared_ptr<Material>>(assetPath,
                                                      [&] { return ReadMaterial(assetPath, error); })
        .get();
}

std::string Material::AssetPathOf(const Material* m) {
    return AssetCache::PathOf(m);
}

}  // namespace velkor
