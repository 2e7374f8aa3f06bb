#pragma once
// Which per-frame hooks a component type overrides, found at compile time from the type alone.

#include <cstdint>
#include <type_traits>

namespace velkor {

class Component;

// The per-frame hooks a component type overrides. The runtime keeps one list per hook and visits
// only the components whose type overrides it; a hook inherited unchanged from Component is a no-op.
namespace hooks {
inline constexpr std::uint8_t kUpdate = 1;
inline constexpr std::uint8_t kLateUpdate = 2;
inline constexpr std::uint8_t kFixedUpdate = 4;
inline constexpr std::uint8_t kAll = kUpdate | kLateUpdate | kFixedUpdate;

// True exactly when no class between Component and T overrides the hook: `&T::Update` then still
// names Component's own function. A hook T cannot name (declared private) counts as overridden.
template <typename T>
inline constexpr bool kInheritsUpdate = requires {
    requires std::is_same_v<decltype(&T::Update), void (Component::*)()>;
};
template <typename T>
inline constexpr bool kInheritsLateUpdate = requires {
    requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
};
template <typename T>
inline constexpr bool kInheritsFixedUpdate = requires {
    requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
};

template <typename T>
constexpr std::uint8_t OverriddenBy() {
    std::uint8_t mask = 0;
    if (!kInheritsUpdate<T>) mask |= kUpdate;
    if (!kInheritsLateUpdate<T>) mask |= kLateUpdate;
    if (!kInheritsFixedUpdate<T>) mask |= kFixedUpdate;
    return mask;
}
}  // namespace hooks

}  // namespace velkor
