#pragma once
// The copies of prefab templates kept for reuse. A template whose root carries a component of a
// pooled type (TypeBuilder::Pooled) gets a shelf. When one of its copies is destroyed whole and
// still has the template's shape (the same objects, components and children), the runtime runs
// every destruction hook as usual, then empties the copy (its components destroyed in place, every
// reference to it reading as gone) and puts it on the shelf instead of freeing it; the next
// Instantiate of that template builds fresh components in that storage and copies the template's
// fields again. Game code sees a new object either way: new instance ids, Awake, OnEnable, Start,
// and a place at the end of the update order.
//
// This class only keeps the shelves; the runtime empties and rebuilds the copies.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace velkor {

class GameObject;

class ObjectPool {
   public:
    struct Shelf {
        std::uint64_t serial = 0;  // tells a shelf from a later one of a template at the same address
        bool pooled = false;       // judged once, when the template is first copied
        std::vector<GameObject*> copies;
    };

    // At most this many emptied copies wait on one shelf; further ones are freed.
    static constexpr size_t kMaxShelved = 4096;

    // The shelf of `templ`, nullptr when it has not been judged yet.
    [[nodiscard]] Shelf* Find(const GameObject* templ);
    // The shelf of `templ`, made with its verdict (only the first call for a template decides).
    Shelf& Judge(const GameObject* templ, bool pooled);
    // The shelf `serial` of `templ` if it still exists and takes copies; nullptr otherwise.
    [[nodiscard]] Shelf* Accepting(const GameObject* templ, std::uint64_t serial);
    // Forgets the shelf of `templ` (the template is going); returns the copies it held.
    std::vector<GameObject*> Drop(const GameObject* templ);
    // Every emptied copy on every shelf.
    [[nodiscard]] size_t ShelvedCount() const;

   private:
    std::unordered_map<const GameObject*, Shelf> shelves_;
    std::uint64_t nextSerial_ = 1;
};

}  // namespace velkor
