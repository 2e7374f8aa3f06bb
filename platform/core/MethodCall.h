#pragma once
// Calling a registered method of a component by its name (scheduled calls, button bindings,
// key-frame events).

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Value.h"

namespace velkor {

class Component;
class GameObject;

// Calls `method` on `target`. False (and a reason in *error) when the method is unknown, the
// arguments do not fit, or the type is not registered.
bool CallMethodByName(Component* target, std::string_view method, const std::vector<Json>& args,
                      std::string* error, Json* result = nullptr);

// Calls `method` on every component of the object that has it, as key-frame events do. Returns how
// many components answered.
int SendMessage(GameObject* target, std::string_view method, const std::vector<Json>& args = {});

// Resolves references in call arguments against the loaded scenes at once.
class ImmediateValueContext : public ValueContext {
   public:
    void Reference(const std::string& path, std::function<bool(Object*)> assign,
                   std::string_view expected) override;
};

}  // namespace velkor
