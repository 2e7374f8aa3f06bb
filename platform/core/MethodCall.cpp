/*
 * Finds a component's method by name through the type registry and calls it with JSON arguments.
 * CallMethodByName handles one component and turns a ValueError into false and a message;
 * SendMessage runs it over a whole object. References among the arguments are resolved through
 * ImmediateValueContext while the arguments are read, before the method runs.
 */
#include "platform/core/MethodCall.h"

#include "platform/core/Reflection.h"
#include "platform/core/Runtime.h"

namespace velkor {

// Both error and result may be null, and result is written only on success. Only ValueError is
// caught; other exceptions reach the caller.
bool CallMethodByName(Component* target, std::string_view method, const std::vector<Json>& args,
                      std::string* error, Json* result) {
    if (!target) {
        if (error) *error = "no target for " + std::string(method);
        return false;
    }
    const TypeInfo* type = TypeRegistry::Of(target);
    const TypeInfo::Method* m = type ? type->FindMethod(method) : nullptr;
    if (!m) {
        if (error)
            *error = "no method \"" + std::string(method) + "\" on " + TypeNameOf(target) + " of \"" +
                     target->gameObject()->name() + "\"";
        return false;
    }
    ImmediateValueContext ctx;
    try {
        Json r = m->call(target, args, ctx);
        if (result) *result = std::move(r);
    } catch (const ValueError& e) {
        if (error) *error = TypeNameOf(target) + "." + std::string(method) + ": " + e.what();
        return false;
    }
    return true;
}

int SendMessage(GameObject* target, std::string_view method, const std::vector<Json>& args) {
    if (!target) return 0;
    int answered = 0;
    std::vector<Component*> comps;
    // The pointers are copied first, so the loop does not walk the object's own list while called
    // methods may change it.
    for (const auto& c : target->components()) comps.push_back(c.get());
    for (Component* c : comps) {
        const TypeInfo* type = TypeRegistry::Of(c);
        if (!type || !type->FindMethod(method)) continue;
        std::string error;
        // A component whose call fails is not counted, and its message is dropped.
        if (CallMethodByName(c, method, args, &error)) ++answered;
    }
    return answered;
}

// The assign callback returns false when the object found has the wrong type. Both failures throw,
// which CallMethodByName reports as a failed call.
void ImmediateValueContext::Reference(const std::string& path, std::function<bool(Object*)> assign,
                                      std::string_view expected) {
    Object* o = Runtime::Current().ResolvePath(path);
    if (!o) throw ValueError("nothing found at \"" + path + "\"");
    if (!assign(o)) throw ValueError("\"" + path + "\" is not a " + std::string(expected));
}

}  // namespace velkor
