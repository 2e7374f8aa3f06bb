#pragma once
// Component types register their fields, properties, methods and statics under the game's names.
// The registry drives scene loading, Instantiate, calls by name (Invoke, button bindings, key-frame
// events) and automation.
//
//   void Player::Reflect(TypeBuilder<Player>& t) {
//       t.Field("health", &Player::health).Method("TakeHit", &Player::TakeHit);
//   }
//   TypeRegistry::Register<Player>("Player");

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Value.h"

namespace velkor {

class TypeInfo {
   public:
    struct Member {
        std::string name;
        bool isField = true;  // fields are copied by Instantiate; properties only read and written
        std::function<Json(const Component&)> get;
        std::function<void(Component&, const Json&, ValueContext&)> set;  // empty: read-only
        std::function<void(Component&, const Component&, const CloneMap&)> copy;
    };
    struct Method {
        std::string name;
        int arity = 0;
        std::function<Json(Component*, const std::vector<Json>&, ValueContext&)> call;
    };
    struct Static {
        std::string name;
        std::function<Json()> get;
        std::function<void(const Json&, ValueContext&)> set;  // empty: read-only
    };
    struct StaticMethod {
        std::string name;
        int arity = 0;
        std::function<Json(const std::vector<Json>&, ValueContext&)> call;
    };

    std::string name;
    const TypeInfo* base = nullptr;
    std::type_index cppType = typeid(void);
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
    // Builds a fresh component of this type where one destroyed in place began (set with create).
    std::function<void(void*)> rebuild;
    // Copies of a prefab whose root carries a component of this type are kept for reuse once
    // destroyed (ObjectPool), instead of being freed.
    bool pooled = false;
    std::function<bool(const Component*)> isInstance;

    std::vector<Member> members;
    std::vector<Method> methods;
    std::vector<Static> statics;
    std::vector<StaticMethod> staticMethods;

    // Lookups walk up to the base types.
    [[nodiscard]] const Member* FindMember(std::string_view n) const;
    [[nodiscard]] const Method* FindMethod(std::string_view n) const;
    [[nodiscard]] const Static* FindStatic(std::string_view n) const;
    [[nodiscard]] const StaticMethod* FindStaticMethod(std::string_view n) const;
    [[nodiscard]] bool IsA(const TypeInfo& other) const;
    // Every field from the root base down (the order Instantiate copies them in).
    void ForEachField(const std::function<void(const Member&)>& fn) const;
};

namespace detail {
template <typename A>
std::remove_cvref_t<A> ArgFromJson(const std::vector<Json>& args, size_t i, ValueContext& ctx) {
    std::remove_cvref_t<A> v{};
    try {
        ValueTraits<std::remove_cvref_t<A>>::FromJson(args[i], v, ctx);
    } catch (const ValueError& e) {
        throw ValueError("argument " + std::to_string(i + 1) + ": " + e.what());
    }
    return v;
}

template <typename R, typename... A, typename F, size_t... I>
Json CallWithJson(const F& f, const std::vector<Json>& args, ValueContext& ctx, std::index_sequence<I...>) {
    if (args.size() != sizeof...(A))
        throw ValueError("expects " + std::to_string(sizeof...(A)) + " argument(s), got " +
                         std::to_string(args.size()));
    std::tuple<std::remove_cvref_t<A>...> values{ArgFromJson<A>(args, I, ctx)...};
    if constexpr (std::is_void_v<R>) {
        f(std::get<I>(values)...);
        return Json();
    } else {
        return ValueTraits<std::remove_cvref_t<R>>::ToJson(f(std::get<I>(values)...));
    }
}
}  // namespace detail

template <typename C>
class TypeBuilder {
   public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <typename F, typename Owner>
    requires std::is_base_of_v<Owner, C> TypeBuilder& Field(std::string name, F Owner::*field) {
        TypeInfo::Member m;
        m.name = std::move(name);
        m.isField = true;
        m.get = [field](const Component& c) {
            return ValueTraits<F>::ToJson(static_cast<const C&>(c).*field);
        };
        m.set = [field](Component& c, const Json& j, ValueContext& ctx) {
            ValueTraits<F>::FromJson(j, static_cast<C&>(c).*field, ctx);
        };
        m.copy = [field](Component& d, const Component& s, const CloneMap& map) {
            ValueTraits<F>::Copy(static_cast<C&>(d).*field, static_cast<const C&>(s).*field, map);
        };
        info_.members.push_back(std::move(m));
        return *this;
    }

    // A property with a getter and an optional setter (nullptr for read-only).
    template <typename G, typename Owner, typename V = G>
    TypeBuilder& Property(std::string name, G (Owner::*getter)() const, void (Owner::*setter)(V) = nullptr) {
        using Value = std::remove_cvref_t<G>;
        TypeInfo::Member m;
        m.name = std::move(name);
        m.isField = false;
        m.get = [getter](const Component& c) {
            return ValueTraits<Value>::ToJson((static_cast<const C&>(c).*getter)());
        };
        if (setter) {
            m.set = [setter](Component& c, const Json& j, ValueContext& ctx) {
                std::remove_cvref_t<V> v{};
                ValueTraits<std::remove_cvref_t<V>>::FromJson(j, v, ctx);
                (static_cast<C&>(c).*setter)(v);
            };
        }
        info_.members.push_back(std::move(m));
        return *this;
    }

    template <typename R, typename Owner, typename... A>
    TypeBuilder& Method(std::string name, R (Owner::*fn)(A...)) {
        info_.methods.push_back({std::move(name), static_cast<int>(sizeof...(A)),
                                 [fn](Component* self, const std::vector<Json>& args, ValueContext& ctx) {
                                     auto* obj = static_cast<C*>(self);
                                     return detail::CallWithJson<R, A...>(
                                         [obj, fn](auto&&... a) -> R { return (obj->*fn)(a...); }, args, ctx,
                                         std::index_sequence_for<A...>{});
                                 }});
        return *this;
    }
    template <typename R, typename Owner, typename... A>
    TypeBuilder& Method(std::string name, R (Owner::*fn)(A...) const) {
        info_.methods.push_back({std::move(name), static_cast<int>(sizeof...(A)),
                                 [fn](Component* self, const std::vector<Json>& args, ValueContext& ctx) {
                                     auto* obj = static_cast<const C*>(self);
                                     return detail::CallWithJson<R, A...>(
                                         [obj, fn](auto&&... a) -> R { return (obj->*fn)(a...); }, args, ctx,
                                         std::index_sequence_for<A...>{});
                                 }});
        return *this;
    }

    template <typename T>
    TypeBuilder& Static(std::string name, T* variable, bool writable = true) {
        TypeInfo::Static s;
        s.name = std::move(name);
        s.get = [variable] { return ValueTraits<T>::ToJson(*variable); };
        if (writable)
            s.set = [variable](const Json& j, ValueContext& ctx) {
                ValueTraits<T>::FromJson(j, *variable, ctx);
            };
        info_.statics.push_back(std::move(s));
        return *this;
    }
    // A static property: getter and optional setter functions.
    template <typename G, typename V = G>
    TypeBuilder& StaticProperty(std::string name, G (*getter)(), void (*setter)(V) = nullptr) {
        using Value = std::remove_cvref_t<G>;
        TypeInfo::Static s;
        s.name = std::move(name);
        s.get = [getter] { return ValueTraits<Value>::ToJson(getter()); };
        if (setter)
            s.set = [setter](const Json& j, ValueContext& ctx) {
                std::remove_cvref_t<V> v{};
                ValueTraits<std::remove_cvref_t<V>>::FromJson(j, v, ctx);
                setter(v);
            };
        info_.statics.push_back(std::move(s));
        return *this;
    }

    template <typename R, typename... A>
    TypeBuilder& StaticMethod(std::string name, R (*fn)(A...)) {
        info_.staticMethods.push_back({std::move(name), static_cast<int>(sizeof...(A)),
                                       [fn](const std::vector<Json>& args, ValueContext& ctx) {
                                           return detail::CallWithJson<R, A...>(
                                               [fn](auto&&... a) -> R { return fn(a...); }, args, ctx,
                                               std::index_sequence_for<A...>{});
                                       }});
        return *this;
    }

    // Copies of prefabs whose root carries this component are reused after their destruction
    // (things made and destroyed by the dozen every second: arrows, projectiles, effects).
    TypeBuilder& Pooled() {
        info_.pooled = true;
        return *this;
    }

   private:
    TypeInfo& info_;
};

template <typename C>
concept Reflectable = requires(TypeBuilder<C>& b) {
    C::Reflect(b);
};

class TypeRegistry {
   public:
    // Registers C under `name` with base type B (already registered, or Component). Idempotent.
    template <typename C, typename B = void>
    static const TypeInfo& Register(std::string name) {
        if (const TypeInfo* existing = FindByCpp(typeid(C))) return *existing;
        auto info = std::make_unique<TypeInfo>();
        info->name = std::move(name);
        info->cppType = typeid(C);
        if constexpr (!std::is_void_v<B>) info->base = FindByCpp(typeid(B));
        if constexpr (std::is_base_of_v<Component, C>) {
            if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>) {
                info->create = [] { return std::unique_ptr<Component>(Component::Make<C>()); };
                info->rebuild = [](void* storage) { Component::RebuildAs<C>(storage); };
            }
            info->isInstance = [](const Component* c) { return dynamic_cast<const C*>(c) != nullptr; };
        } else {
            // A class of statics only (accessors over the save store): reachable as Type::name.
            info->isInstance = [](const Component*) { return false; };
        }
        if constexpr (Reflectable<C>) {
            TypeBuilder<C> b(*info);
            C::Reflect(b);
        }
        return Add(std::move(info));
    }

    [[nodiscard]] static const TypeInfo* Find(std::string_view name);
    [[nodiscard]] static const TypeInfo* FindByCpp(std::type_index t);
    // The most derived registered type of a live component.
    [[nodiscard]] static const TypeInfo* Of(const Component* c);
    [[nodiscard]] static std::vector<const TypeInfo*> All();
    // Adds a hand-built type description.
    static const TypeInfo& Add(std::unique_ptr<TypeInfo> info);
};

// Registers the engine's own component types (Transform and the core helpers). Safe to call twice.
void RegisterCoreTypes();

namespace detail {
template <typename T>
T* FitReference(Object* o) {
    if (!o) return nullptr;
    if constexpr (std::is_same_v<T, Object>) {
        return o;
    } else if constexpr (std::is_same_v<T, GameObject>) {
        return AsGameObject(o);
    } else {
        if (auto* t = dynamic_cast<T*>(o)) return t;
        GameObject* g = AsGameObject(o);
        return g ? g->GetComponent<T>() : nullptr;
    }
}
}  // namespace detail

}  // namespace velkor
