/*
 * Delivers one key-frame event to an object's components by method name. SendKeyframeEvent first
 * collects the components whose registered type has the method, then calls them one by one,
 * turning the argument into JSON for each call, and counts the calls that succeed. A failed call
 * is logged and the remaining receivers still get theirs.
 */
#include "platform/anim/KeyframeEvents.h"

#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/MethodCall.h"
#include "platform/core/Reflection.h"

namespace velkor {

Json EventArgumentToJson(const anim::EventArgument& argument) {
    switch (argument.kind) {
        case anim::EventArgument::Kind::Int:
            return argument.intValue;
        case anim::EventArgument::Kind::Float:
            return argument.floatValue;
        case anim::EventArgument::Kind::String:
            return argument.stringValue;
        case anim::EventArgument::Kind::None:
            break;
    }
    return Json();
}

int SendKeyframeEvent(GameObject& target, std::string_view method, const anim::EventArgument& argument,
                      std::string_view sender) {
    // Receivers are picked first and held weakly: a receiver may destroy the others.
    std::vector<Ref<Component>> receivers;
    for (Component* c : target.GetComponents<Component>()) {
        const TypeInfo* type = TypeRegistry::Of(c);
        if (type && type->FindMethod(method)) receivers.emplace_back(c);
    }
    // Built before any receiver runs, so the loop below never reads target, which a receiver might
    // destroy.
    const std::string where = std::string(sender) + " on \"" + target.name() + "\": key-frame event \"" +
                              std::string(method) + "\"";
    if (receivers.empty()) {
        Debug::LogOnce(LogLevel::Warning, where + " has no receiver");
        return 0;
    }
    const bool hasArgument = argument.kind != anim::EventArgument::Kind::None;
    int answered = 0;
    for (const Ref<Component>& r : receivers) {
        Component* c = r.get();
        // The weak reference comes back null when an earlier receiver destroyed this component.
        if (!c) continue;
        const TypeInfo::Method* m = TypeRegistry::Of(c)->FindMethod(method);
        std::vector<Json> args;
        // An Int event of 3 sends [3] to a method that takes parameters and [] to one with arity
        // 0. An event without an argument sends [] to both, and CallMethodByName decides whether
        // that fits.
        if (hasArgument && m->arity != 0) args.push_back(EventArgumentToJson(argument));
        std::string error;
        if (CallMethodByName(c, method, args, &error)) {
            ++answered;
        } else {
            Debug::LogOnce(LogLevel::Warning, std::string(where).append(": ").append(error));
        }
    }
    return answered;
}

}  // namespace velkor
