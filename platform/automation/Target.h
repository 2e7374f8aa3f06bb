#pragma once
// Targets of automation commands: objects, components, their members, statics, counts, saved values
// and calls, written as in the script language ("/Canvas/Play/KillText:Text.text", "@Player.health",
// "GameManager::_gameState", "#Enemy", "$HighScore", "BowDataController::GetBowPower()").

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Value.h"

namespace velkor {

class Object;

// What a target reads as: a JSON value, and the object when it names one.
struct TargetValue {
    Json value;
    Object* object = nullptr;
};

class Target {
   public:
    // Reads a target (calls run). Throws ValueError with a reason when it names nothing.
    static TargetValue Read(std::string_view text);
    // Assigns a field, property or static (or a member of one, such as ".x").
    static void Write(std::string_view text, const Json& value);
    // The object or component a target names (a path, a name, @Type, or a reference member).
    static Object* ResolveObject(std::string_view text);
};

}  // namespace velkor
