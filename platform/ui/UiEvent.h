#pragma once
// The event of a widget (Button.onClick, Toggle.onValueChanged, Slider.onValueChanged): listeners
// added from code plus persistent bindings loaded from the scene file. Invoke calls the bindings in
// file order, then the listeners in the order they were added.
//
// A binding in a scene file:
//   "onClick": [ { "target": "/GameManager:GameManager", "method": "StartGame", "args": [] } ]
// `target` is a hierarchy path to a component (or to an object: the first of its components that has
// the method is called). `args` are JSON values passed to the registered method. Without "args", an
// event with values passes its own values (a toggle's bool, a slider's float), or none when the
// method takes none. A target that is gone, a missing method or arguments that do not fit log one
// error and the binding is skipped; the other bindings and listeners still run.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Value.h"

namespace velkor {

struct PersistentCall {
    Ref<Object> target;
    std::string method;
    std::vector<Json> args;
    bool hasArgs = false;  // false: the event's own values are passed
};

namespace detail {
void InvokePersistentCall(const PersistentCall& call, const std::vector<Json>& eventValues);
Json PersistentCallsToJson(const std::vector<PersistentCall>& calls);
void PersistentCallsFromJson(const Json& j, std::vector<PersistentCall>& calls, ValueContext& ctx);
void CopyPersistentCalls(std::vector<PersistentCall>& d, const std::vector<PersistentCall>& s,
                         const CloneMap& map);
}  // namespace detail

template <typename... A>
class UiEvent {
   public:
    using Listener = std::function<void(A...)>;
    using Token = typename Event<A...>::Token;

    // With an owner, the listener is skipped once the owner is destroyed and RemoveListeners(owner)
    // removes it.
    Token AddListener(Listener fn, const Object* owner = nullptr) {
        if (!owner) return listeners_.Add(std::move(fn));
        std::shared_ptr<ObjectControl> control = owner->Control();
        return listeners_.Add(
            [control, f = std::move(fn)](A... args) {
                if (control->object) f(args...);
            },
            owner);
    }
    void RemoveListener(Token token) { listeners_.Remove(token); }
    void RemoveListeners(const Object* owner) { listeners_.Remove(static_cast<const void*>(owner)); }
    // Removes the listeners added from code; the scene file's bindings stay.
    void RemoveAllListeners() { listeners_.Clear(); }

    [[nodiscard]] size_t ListenerCount() const { return listeners_.Count(); }
    [[nodiscard]] size_t GetPersistentEventCount() const { return persistentCalls.size(); }

    void Invoke(A... args) {
        if (!persistentCalls.empty()) {
            std::vector<Json> values{ValueTraits<std::remove_cvref_t<A>>::ToJson(args)...};
            // A binding may change the list (a scene load from a button): walk a copy.
            const std::vector<PersistentCall> calls = persistentCalls;
            for (const PersistentCall& c : calls) detail::InvokePersistentCall(c, values);
        }
        listeners_.Invoke(args...);
    }

    std::vector<PersistentCall> persistentCalls;

   private:
    Event<A...> listeners_;
};

// Scene files and Instantiate see only the persistent bindings; listeners belong to the code that
// added them and are not copied.
template <typename... A>
struct ValueTraits<UiEvent<A...>, void> {
    static Json ToJson(const UiEvent<A...>& e) { return detail::PersistentCallsToJson(e.persistentCalls); }
    static void FromJson(const Json& j, UiEvent<A...>& e, ValueContext& ctx) {
        detail::PersistentCallsFromJson(j, e.persistentCalls, ctx);
    }
    static void Copy(UiEvent<A...>& d, const UiEvent<A...>& s, const CloneMap& map) {
        detail::CopyPersistentCalls(d.persistentCalls, s.persistentCalls, map);
    }
};

}  // namespace velkor
