#pragma once
// Every attached component of a runtime, in creation order and grouped by its most derived type,
// so a search by type visits only the groups of that type and its subtypes instead of every
// component. Its answers are those of a walk over all components in creation order: the same
// members, the same order across several matching types.
//
// Removal leaves a null behind (lists being walked stay valid); Compact() at the end of the frame
// closes the gaps of the lists where they have piled up.

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace velkor {

class Component;

class ComponentIndex {
   public:
    void Add(Component* c);
    void Forget(Component* c);
    // Drops the gaps left by Forget from the lists where they have piled up (an eighth of the list or
    // more); true when the list of every component was among them.
    bool Compact();
    // Drops the null entries of a list of components, keeping the order, and tells each component its
    // new index through `slot`.
    static void CloseGaps(std::vector<Component*>& list, size_t Component::*slot);

    // Every component in creation order; null = gone, not yet compacted away.
    [[nodiscard]] const std::vector<Component*>& all() const { return components_; }

    // The first `T` in creation order that `passes`; nullptr if none.
    template <typename T, typename Pass>
    [[nodiscard]] T* First(Pass passes) const;
    // Every `T` that `passes`, in creation order.
    template <typename T, typename Pass>
    [[nodiscard]] std::vector<T*> All(Pass passes) const;

   private:
    struct TypeGroup {
        const std::type_info* type = nullptr;
        std::vector<Component*> members;
        size_t holes = 0;
        bool dirty = false;  // listed in dirtyGroups_
    };
    // Per searched type: the groups known to match, those not yet judged (no member to ask while
    // they were empty), and how many groups it has seen.
    struct TypeSearch {
        size_t seen = 0;
        std::vector<std::uint32_t> unjudged;
        std::vector<std::uint32_t> matching;
    };

    // The type groups whose members are `T`s, `isT` telling for one member.
    const std::vector<std::uint32_t>& GroupsOf(const std::type_info& t, bool (*isT)(Component*)) const;
    template <typename T>
    static bool IsA(Component* c) {
        return dynamic_cast<T*>(c) != nullptr;
    }
    // Where a component stands in creation order (a template so Component need not be complete here).
    template <typename C>
    static size_t SlotOf(const C* c) {
        return c->slot_;
    }

    std::vector<Component*> components_;
    size_t holes_ = 0;
    std::vector<TypeGroup> typeGroups_;
    std::unordered_map<const std::type_info*, std::uint32_t> groupOfType_;
    std::vector<std::uint32_t> dirtyGroups_;
    mutable std::unordered_map<const std::type_info*, TypeSearch> searches_;
};

template <typename T, typename Pass>
T* ComponentIndex::First(Pass passes) const {
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
        for (Component* c : components_)
            if (c && passes(c)) return c;
        return nullptr;
    } else {
        // The earliest created among each matching group's first hit.
        Component* first = nullptr;
        for (std::uint32_t g : GroupsOf(typeid(T), &IsA<T>)) {
            for (Component* c : typeGroups_[g].members) {
                if (!c) continue;
                if (first && SlotOf(c) > SlotOf(first)) break;
                if (passes(c)) {
                    first = c;
                    break;
                }
            }
        }
        return first ? dynamic_cast<T*>(first) : nullptr;
    }
}

template <typename T, typename Pass>
std::vector<T*> ComponentIndex::All(Pass passes) const {
    std::vector<T*> out;
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
        for (Component* c : components_)
            if (c && passes(c)) out.push_back(c);
    } else {
        const std::vector<std::uint32_t>& groups = GroupsOf(typeid(T), &IsA<T>);
        if (groups.size() == 1) {
            for (Component* c : typeGroups_[groups[0]].members)
                if (c && passes(c)) out.push_back(dynamic_cast<T*>(c));
        } else if (!groups.empty()) {
            // Several types match: their members, merged back into creation order.
            std::vector<Component*> hits;
            for (std::uint32_t g : groups)
                for (Component* c : typeGroups_[g].members)
                    if (c && passes(c)) hits.push_back(c);
            std::sort(hits.begin(), hits.end(),
                      [](const Component* a, const Component* b) { return SlotOf(a) < SlotOf(b); });
            out.reserve(hits.size());
            for (Component* c : hits) out.push_back(dynamic_cast<T*>(c));
        }
    }
    return out;
}

}  // namespace velkor
