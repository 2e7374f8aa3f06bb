#pragma once
// The one store of what has been loaded from asset files: prefab templates, materials, audio clips,
// animator controllers, clip libraries and collider meshes all go through it.
//
// Key: the asset's file, normalised (AssetDatabase::FileOf, then "." and ".." folded), so
// "prefabs/arrow", "prefabs/arrow.json" and "prefabs/./arrow" share one entry and the same path under
// another asset root is another entry. Each kind of value has its own entries.
//
// Lifetime: an entry lives for the process, until Clear(). Clear() only makes the next Get read the
// file again: what was handed out before stays valid until the process ends, so a material or clip
// pointer never dangles. A value that reads as empty (a prefab template whose runtime has ended) is
// loaded again by the next Get.
//
// Loaders run outside the cache's lock, so a loader may load other assets (prefabs inside prefabs).
// When two threads load the same asset at once, the first value stored wins and both get it.

#include <any>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace velkor {

class AssetCache {
   public:
    // The value cached for `assetPath`, or what `load()` returns (stored unless empty). `V` is a
    // handle that tests as bool: std::shared_ptr, Ref. An empty result is a failure the loader has
    // already reported (by its error out-parameter or an exception, which passes through).
    template <typename V, typename Load>
    static V Get(std::string_view assetPath, Load&& load);
    // Whether a live value of type `V` is cached for `assetPath` (nothing is loaded).
    template <typename V>
    [[nodiscard]] static bool Holds(std::string_view assetPath);
    // The asset path a cached shared value was first loaded by ("" when not from the cache).
    template <typename T>
    [[nodiscard]] static std::string PathOf(const T* value);
    // Forgets every entry (tests and tools that rewrite asset files).
    static void Clear();
    // The key of an asset path: its file under the current root, normalised.
    [[nodiscard]] static std::string KeyOf(std::string_view assetPath);

   private:
    struct Entry {
        std::any value;
        std::string assetPath;
    };
    using Key = std::pair<std::type_index, std::string>;
    struct Store {
        std::mutex mutex;
        std::map<Key, Entry> entries;
        std::vector<Entry> cleared;  // kept so what was handed out outlives Clear()
    };
    static Store& Shared();
};

template <typename V, typename Load>
V AssetCache::Get(std::string_view assetPath, Load&& load) {
    Key key{std::type_index(typeid(V)), KeyOf(assetPath)};
    Store& store = Shared();
    {
        std::lock_guard lock(store.mutex);
        if (auto it = store.entries.find(key); it != store.entries.end()) {
            if (const V& v = std::any_cast<const V&>(it->second.value)) return v;
        }
    }
    V loaded = load();
    if (!loaded) return loaded;
    std::lock_guard lock(store.mutex);
    Entry& slot = store.entries[std::move(key)];
    if (slot.value.has_value()) {
        if (const V& v = std::any_cast<const V&>(slot.value)) return v;
    }
    slot.value = loaded;
    slot.assetPath = std::string(assetPath);
    return loaded;
}

template <typename V>
bool AssetCache::Holds(std::string_view assetPath) {
    Key key{std::type_index(typeid(V)), KeyOf(assetPath)};
    Store& store = Shared();
    std::lock_guard lock(store.mutex);
    auto it = store.entries.find(key);
    return it != store.entries.end() && static_cast<bool>(std::any_cast<const V&>(it->second.value));
}

template <typename T>
std::string AssetCache::PathOf(const T* value) {
    if (!value) return {};
    Store& store = Shared();
    std::lock_guard lock(store.mutex);
    auto holds = [value](const Entry& e) {
        const auto* p = std::any_cast<std::shared_ptr<T>>(&e.value);
        return p && p->get() == value;
    };
    for (const auto& [key, entry] : store.entries)
        if (holds(entry)) return entry.assetPath;
    for (const Entry& entry : store.cleared)
        if (holds(entry)) return entry.assetPath;
    return {};
}

}  // namespace velkor
