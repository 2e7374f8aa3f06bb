#pragma once
// The searches by type (GetComponent<T>, FindObjectsOfType<T>) ask every component they pass
// whether it is a T. A failing dynamic_cast is slow (it compares type names along the hierarchy),
// and whether a component is a T depends only on its most derived type, so each thread remembers
// the answer per type and only a component that is a T pays for a cast.

#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include "platform/core/Component.h"

namespace velkor {

template <typename T>
T* ComponentCast(Component* c) {
    if (c == nullptr) return nullptr;
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
        return c;
    } else {
        thread_local std::unordered_map<const std::type_info*, bool> isT;
        const std::type_info* type = &typeid(*c);
        auto it = isT.find(type);
        if (it == isT.end()) it = isT.emplace(type, dynamic_cast<T*>(c) != nullptr).first;
        if (!it->second) return nullptr;
        return dynamic_cast<T*>(c);
    }
}

}  // namespace velkor
