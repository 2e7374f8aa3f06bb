/*
 * Keeps one shelf of emptied copies per template, keyed by the template's address. Judge makes the
 * shelf, Accepting guards what goes on it, and Drop removes it.
 */
#include "platform/core/ObjectPool.h"

namespace velkor {

ObjectPool::Shelf* ObjectPool::Find(const GameObject* templ) {
    auto it = shelves_.find(templ);
    return it == shelves_.end() ? nullptr : &it->second;
}

ObjectPool::Shelf& ObjectPool::Judge(const GameObject* templ, bool pooled) {
    auto [it, fresh] = shelves_.try_emplace(templ);
    if (fresh) {
        it->second.serial = nextSerial_++;
        it->second.pooled = pooled;
    }
    return it->second;
}

// If shelf 1 is dropped and a new template at the same address gets shelf 2, a late copy carrying
// serial 1 is refused.
ObjectPool::Shelf* ObjectPool::Accepting(const GameObject* templ, std::uint64_t serial) {
    Shelf* shelf = Find(templ);
    if (!shelf || !shelf->pooled || shelf->serial != serial || shelf->copies.size() >= kMaxShelved)
        return nullptr;
    return shelf;
}

std::vector<GameObject*> ObjectPool::Drop(const GameObject* templ) {
    auto it = shelves_.find(templ);
    if (it == shelves_.end()) return {};
    // Moved out before the erase, as the caller must still deal with these copies.
    std::vector<GameObject*> copies = std::move(it->second.copies);
    shelves_.erase(it);
    return copies;
}

size_t ObjectPool::ShelvedCount() const {
    size_t n = 0;
    for (const auto& [templ, shelf] : shelves_) n += shelf.copies.size();
    return n;
}

}  // namespace velkor
