/*
 * Keeps one process-wide map from class name to factory, filled by registration and read by Create
 * to make behaviours on request.
 */
#include "platform/anim/StateMachineBehaviour.h"

#include <map>

namespace velkor {

namespace {
std::map<std::string, StateMachineBehaviours::Factory, std::less<>>& Factories() {
    // Built on first use, so code that registers during static initialisation finds a ready map.
    static std::map<std::string, StateMachineBehaviours::Factory, std::less<>> factories;
    return factories;
}
}  // namespace

void StateMachineBehaviours::Register(std::string className, Factory factory) {
    Factories()[std::move(className)] = std::move(factory);
}

void StateMachineBehaviours::Unregister(std::string_view className) {
    auto& f = Factories();
    if (auto it = f.find(className); it != f.end()) f.erase(it);
}

bool StateMachineBehaviours::Has(std::string_view className) {
    return Factories().find(className) != Factories().end();
}

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviours::Create(std::string_view className) {
    auto& f = Factories();
    auto it = f.find(className);
    // Calling an empty std::function would throw, so Create answers null for one, though Has still
    // reports the name.
    if (it == f.end() || !it->second) return nullptr;
    return it->second();
}

}  // namespace velkor
