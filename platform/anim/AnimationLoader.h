#pragma once
// Reads animator controllers and legacy clip libraries from JSON (comments allowed). Syntax errors
// carry the line and column; data errors carry the JSON path of the bad value as well, e.g.
//   animators/enemy_melee.json:24:42: layers[0].states[2].transitions[0]: unknown state "Atack"
// Loading never throws; a result with errors has no asset.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/ContentError.h"

namespace velkor::anim {

// One problem of a file: the content error, with `path` naming the value in words.
using AnimationLoadError = ContentError;

struct ControllerLoadResult {
    std::shared_ptr<const AnimatorController> controller;  // null when there are errors
    std::vector<AnimationLoadError> errors;
    [[nodiscard]] bool ok() const { return controller != nullptr; }
    // The first error's message, or "" (callers that stop at the first problem print this).
    [[nodiscard]] std::string Message() const {
        return errors.empty() ? std::string() : errors.front().Message();
    }
};

// The clips of one legacy Animation component.
struct ClipLibrary {
    std::vector<AnimationClip> clips;
    std::string defaultClip;  // "" = none
    bool playAutomatically = false;
};

struct ClipLibraryLoadResult {
    std::shared_ptr<const ClipLibrary> library;  // null when there are errors
    std::vector<AnimationLoadError> errors;
    [[nodiscard]] bool ok() const { return library != nullptr; }
    [[nodiscard]] std::string Message() const {
        return errors.empty() ? std::string() : errors.front().Message();
    }
};

class AnimationLoader {
   public:
    // `file` is only used in messages (pass the asset path the designer knows, "animators/boss.json").
    [[nodiscard]] static ControllerLoadResult ParseController(std::string_view text, std::string_view file);
    // Reads `path` from disk; messages name `displayName` when given, else `path`.
    [[nodiscard]] static ControllerLoadResult LoadController(const std::string& path,
                                                             std::string_view displayName = {});

    [[nodiscard]] static ClipLibraryLoadResult ParseClipLibrary(std::string_view text, std::string_view file);
    [[nodiscard]] static ClipLibraryLoadResult LoadClipLibrary(const std::string& path,
                                                               std::string_view displayName = {});

    // One clip from a value that was already parsed (a clip embedded in a scene file). Errors name
    // `jsonPath` but no line, since the text is not at hand. Returns false on errors.
    static bool ParseClip(const nlohmann::json& value, std::string_view file, std::string_view jsonPath,
                          AnimationClip& out, std::vector<AnimationLoadError>& errors);
};

}  // namespace velkor::anim
