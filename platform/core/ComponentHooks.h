#pragma once
// Which per-frame and contact hooks a component type overrides, found at compile time from the type
// alone.

#include <cstdint>
#include <type_traits>

namespace velkor {

class Component;
class Collider;
struct Collision;

// The per-frame hooks a component type overrides. The runtime keeps one list per hook and visits
// only the components whose type overrides it; a hook inherited unchanged from Component is a no-op.
namespace hooks {
inline constexpr std::uint8_t kUpdate = 1;
inline constexpr std::uint8_t kLateUpdate = 2;
inline constexpr std::uint8_t kFixedUpdate = 4;
inline constexpr std::uint8_t kAll = kUpdate | kLateUpdate | kFixedUpdate;
// The contact hooks: physics hands an event only to the components whose type overrides its hook.
inline constexpr std::uint8_t kTriggerEnter = 8;
inline constexpr std::uint8_t kTriggerStay = 16;
inline constexpr std::uint8_t kTriggerExit = 32;
inline constexpr std::uint8_t kCollisionEnter = 64;
inline constexpr std::uint8_t kContacts = kTriggerEnter | kTriggerStay | kTriggerExit | kCollisionEnter;
// What a component made without knowing its type is visited for.
inline constexpr std::uint8_t kEvery = kAll | kContacts;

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
inline constexpr bool kInheritsTriggerEnter = requires {
    requires std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider*)>;
};
template <typename T>
inline constexpr bool kInheritsTriggerStay = requires {
    requires std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider*)>;
};
template <typename T>
inline constexpr bool kInheritsTriggerExit = requires {
    requires std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(Collider*)>;
};
template <typename T>
inline constexpr bool kInheritsCollisionEnter = requires {
    requires std::is_same_v<decltype(&T::OnCollisionEnter), void (Component::*)(const Collision&)>;
};

template <typename T>
constexpr std::uint8_t OverriddenBy() {
    std::uint8_t mask = 0;
    if (!kInheritsUpdate<T>) mask |= kUpdate;
    if (!kInheritsLateUpdate<T>) mask |= kLateUpdate;
    if (!kInheritsFixedUpdate<T>) mask |= kFixedUpdate;
    if (!kInheritsTriggerEnter<T>) mask |= kTriggerEnter;
    if (!kInheritsTriggerStay<T>) mask |= kTriggerStay;
    if (!kInheritsTriggerExit<T>) mask |= kTriggerExit;
    if (!kInheritsCollisionEnter<T>) mask |= kCollisionEnter;
    return mask;
}
}  // namespace hooks

}  // namespace velkor
