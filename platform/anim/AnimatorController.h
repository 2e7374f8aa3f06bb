#pragma once
// The parsed animator asset: parameters, layers, states and transitions. Immutable once loaded and
// shared by every AnimatorStateMachine that plays it. Loading lives in AnimationLoader.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace velkor::anim {

enum class ParameterType : std::uint8_t { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;  // also the initial state of a trigger (normally false)
};

enum class ConditionMode : std::uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = -1;  // index into AnimatorController::parameters
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;  // compared as an int for int parameters
};

struct AnimatorTransition {
    int destination = -1;  // state index within the layer
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalised time of the source state
    float duration = 0.0f;  // seconds, or a fraction of the source length when !fixedDuration
    bool fixedDuration = true;
    float offset = 0.0f;               // normalised start time of the destination
    bool canTransitionToSelf = false;  // any-state transitions only
};

// A behaviour class named on a state. `id` is unique within the controller (0 .. HookCount()-1) so
// an animator can keep one behaviour instance per listed entry.
struct StateHook {
    std::string className;
    int id = 0;
};

struct AnimatorState {
    std::string name;
    std::string fullPath;  // "Base Layer.Idle"
    std::uint32_t nameHash = 0;
    std::uint32_t fullPathHash = 0;
    AnimationClip clip;
    float speed = 1.0f;
    int speedParameter = -1;  // float parameter multiplying the speed, or -1
    std::vector<StateHook> hooks;
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorLayer {
    std::string name;
    float weight = 1.0f;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;

    [[nodiscard]] int FindState(std::string_view stateName) const;  // -1 if absent
};

class AnimatorController {
   public:
    std::string file;  // where it was loaded from, for messages
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    [[nodiscard]] int FindParameter(std::string_view name) const;  // -1 if absent
    [[nodiscard]] int FindLayer(std::string_view name) const;      // -1 if absent
    [[nodiscard]] int HookCount() const { return hookCount; }
    // Every child path animated by some clip of the controller, in first-seen order.
    [[nodiscard]] const std::vector<std::string>& TrackPaths() const { return trackPaths; }

    // Assigns hook ids, names and hashes; called by the loader, or by code that builds a
    // controller by hand.
    void Finish();

   private:
    int hookCount = 0;
    std::vector<std::string> trackPaths;
};

// 32-bit FNV-1a of a state, layer or parameter name.
[[nodiscard]] std::uint32_t NameHash(std::string_view name) noexcept;

[[nodiscard]] std::string_view ToString(ParameterType type) noexcept;
[[nodiscard]] std::string_view ToString(ConditionMode mode) noexcept;

}  // namespace velkor::anim
