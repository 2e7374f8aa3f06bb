/*
 * Runs, saves, loads and copies the bindings a UiEvent holds besides its code listeners. A call
 * resolves the target to a component, finds the method in the reflected type data, picks the
 * arguments and calls it by name, and a failure on the way ends that one binding with a log entry.
 * Loading is stricter: the first malformed entry throws a ValueError that carries its position in
 * the list.
 */
#include "platform/ui/UiEvent.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/MethodCall.h"
#include "platform/core/Reflection.h"

namespace velkor {
namespace detail {

namespace {

std::string Describe(const PersistentCall& call) {
    const Json where = ReferenceToJson(call.target.get());
    return "UI binding " + (where.is_string() ? where.get<std::string>() : std::string("(gone)")) + "." +
           call.method;
}

// The component a binding calls: the target itself, or the first component of a target object whose
// type has the method.
Component* Receiver(Object* target, const std::string& method) {
    // A component is returned without checking that it has the method; the caller looks the method
    // up again and reports it when missing.
    if (auto* c = dynamic_cast<Component*>(target)) return c;
    GameObject* go = AsGameObject(target);
    if (!go) return nullptr;
    for (const auto& c : go->components()) {
        const TypeInfo* type = TypeRegistry::Of(c.get());
        if (type && type->FindMethod(method)) return c.get();
    }
    return nullptr;
}

}  // namespace

void InvokePersistentCall(const PersistentCall& call, const std::vector<Json>& eventValues) {
    Object* target = call.target.get();
    if (!target) {
        Debug::LogOnce(LogLevel::Error, Describe(call) + ": the target is gone");
        return;
    }
    Component* receiver = Receiver(target, call.method);
    const TypeInfo* type = receiver ? TypeRegistry::Of(receiver) : nullptr;
    const TypeInfo::Method* m = type ? type->FindMethod(call.method) : nullptr;
    if (!m) {
        Debug::LogOnce(LogLevel::Error, Describe(call) + ": no such method on the target");
        return;
    }
    static const std::vector<Json> kNone;
    // Explicit args win, even an empty list. Without them, a toggle's event passes [true] to a
    // method of arity 1 and nothing to one of arity 0. All three choices are existing vectors, so
    // the reference binds without a copy.
    const std::vector<Json>& args = call.hasArgs ? call.args : (m->arity == 0 ? kNone : eventValues);
    std::string error;
    if (!CallMethodByName(receiver, call.method, args, &error))
        Debug::LogOnce(LogLevel::Error, Describe(call) + ": " + error);
}

Json PersistentCallsToJson(const std::vector<PersistentCall>& calls) {
    Json out = Json::array();
    for (const PersistentCall& c : calls) {
        Json j = {{"target", ReferenceToJson(c.target.get())}, {"method", c.method}};
        // Written only when given, so that a binding with an empty args list and one with none
        // stay different after saving and loading.
        if (c.hasArgs) j["args"] = c.args;
        out.push_back(std::move(j));
    }
    return out;
}

// Anything but an array throws before the old calls are touched; a bad entry throws after they are
// cleared, leaving the entries before it filled.
void PersistentCallsFromJson(const Json& j, std::vector<PersistentCall>& calls, ValueContext& ctx) {
    if (!j.is_array())
        throw ValueError("expected a list of bindings { \"target\", \"method\", \"args\" }, got " + j.dump());
    // Sized first: the loader keeps the address of each target until it resolves the paths.
    calls.clear();
    calls.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        const std::string at = "/" + std::to_string(i);
        const Json& b = j[i];
        if (!b.is_object())
            throw ValueError("a binding is an object { \"target\", \"method\", \"args\" }", at);
        // Other keys are refused, so a misspelt "arg" is an error and not a binding that quietly
        // passes the event's values.
        for (auto it = b.begin(); it != b.end(); ++it) {
            if (it.key() != "target" && it.key() != "method" && it.key() != "args")
                throw ValueError("unknown key \"" + it.key() + "\" in a binding", at + "/" + it.key());
        }
        if (!b.contains("target") || !b["target"].is_string())
            throw ValueError("a binding needs a \"target\" path", at);
        if (!b.contains("method") || !b["method"].is_string() || b["method"].get<std::string>().empty())
            throw ValueError("a binding needs a \"method\" name", at);
        PersistentCall& call = calls[i];
        call.method = b["method"].get<std::string>();
        if (b.contains("args")) {
            if (!b["args"].is_array())
                throw ValueError("args: expected a list, got " + b["args"].dump(), at + "/args");
            call.args = b["args"].get<std::vector<Json>>();
            call.hasArgs = true;
        }
        try {
            ValueTraits<Ref<Object>>::FromJson(b["target"], call.target, ctx);
        } catch (const ValueError& e) {
            // The inner error knows only its place within the target; the entry's index is put in
            // front, as in "/2/target" for the third binding.
            throw ValueError(e.what(), at + "/target" + e.where);
        }
    }
}

// Only the target goes through the clone map; the rest is plain data. Each field is copied by
// name, so a field added to PersistentCall needs a line here.
void CopyPersistentCalls(std::vector<PersistentCall>& d, const std::vector<PersistentCall>& s,
                         const CloneMap& map) {
    d.resize(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        ValueTraits<Ref<Object>>::Copy(d[i].target, s[i].target, map);
        d[i].method = s[i].method;
        d[i].args = s[i].args;
        d[i].hasArgs = s[i].hasArgs;
    }
}

}  // namespace detail
}  // namespace velkor
