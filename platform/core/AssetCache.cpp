#include "platform/core/AssetCache.h"

#include <filesystem>

#include "platform/core/SceneLoader.h"

namespace velkor {

AssetCache::Store& AssetCache::Shared() {
    static auto* store = new Store();  // never freed: what it handed out may be used until exit
    return *store;
}

std::string AssetCache::KeyOf(std::string_view assetPath) {
    return std::filesystem::path(AssetDatabase::FileOf(assetPath)).lexically_normal().generic_string();
}

void AssetCache::Clear() {
    Store& store = Shared();
    std::lock_guard lock(store.mutex);
    for (auto& [key, entry] : store.entries) store.cleared.push_back(std::move(entry));
    store.entries.clear();
}

}  // namespace velkor
