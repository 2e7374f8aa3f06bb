#include "platform/render/Material.h"

#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/core/ContentReader.h"
#include "platform/core/SceneLoader.h"

namespace velkor {

namespace {

class NoReferences final : public ValueContext {
   public:
    void Reference(const std::string& path, std::function<bool(Object*)>, std::string_view) override {
        throw ValueError("a material cannot refer to \"" + path + "\"");
    }
};

struct SharedMaterials {
    std::mutex mutex;
    std::unordered_map<std::string, std::unique_ptr<Material>> byFile;
    std::unordered_map<const Material*, std::string> paths;
};

SharedMaterials& Shared() {
    static auto* shared = new SharedMaterials();  // renderers may point into it until the process ends
    return *shared;
}

}  // namespace

Material* Material::LoadShared(std::string_view assetPath, std::string* error) {
    const std::string file = AssetDatabase::FileOf(assetPath);
    SharedMaterials& shared = Shared();
    {
        std::lock_guard lock(shared.mutex);
        if (auto it = shared.byFile.find(file); it != shared.byFile.end()) return it->second.get();
    }
    std::string text;
    std::string readError;
    if (!AssetDatabase::ReadText(assetPath, text, &readError)) {
        if (error) *error = "no material \"" + std::string(assetPath) + "\" (" + readError + ")";
        return nullptr;
    }
    auto m = std::make_unique<Material>();
    try {
        const ContentReader doc = ContentReader::Parse(text, file);
        NoReferences ctx;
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
        std::string_view n =
            assetPath.substr(assetPath.rfind('/') == std::string_view::npos ? 0 : assetPath.rfind('/') + 1);
        m->name = std::string(n);
    }
    std::lock_guard lock(shared.mutex);
    auto& slot = shared.byFile[file];
    if (!slot) {
        slot = std::move(m);
        shared.paths[slot.get()] = std::string(assetPath);
    }
    return slot.get();
}

std::string Material::AssetPathOf(const Material* m) {
    SharedMaterials& shared = Shared();
    std::lock_guard lock(shared.mutex);
    auto it = shared.paths.find(m);
    return it == shared.paths.end() ? std::string() : it->second;
}

}  // namespace velkor
