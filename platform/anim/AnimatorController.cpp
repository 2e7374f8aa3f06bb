/*
 * Name lookups over a controller, and the finishing pass that derives full paths, hashes, hook ids
 * and the list of animated child paths from its layers. The lookups scan in order and return the
 * first match, so an earlier entry wins over a later one with the same name. Finish has to run
 * before a state machine is built on the controller, because the machine sizes its pose tables
 * from the path list.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>

namespace velkor::anim {

int AnimatorLayer::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName || states[i].fullPath == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindLayer(std::string_view name) const {
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == name) return static_cast<int>(i);
    return -1;
}

// The counter and path list start afresh, so a second call after an edit rebuilds them instead of
// appending.
void AnimatorController::Finish() {
    hookCount = 0;
    trackPaths.clear();
    for (AnimatorLayer& layer : layers) {
        for (AnimatorState& state : layer.states) {
            state.fullPath = layer.name + "." + state.name;
            state.nameHash = NameHash(state.name);
            state.fullPathHash = NameHash(state.fullPath);
            if (state.clip.name.empty()) state.clip.name = state.name;
            state.clip.SortEvents();
            // Ids run on across states and layers: two hooks on the first state and one on the
            // next get 0, 1 and 2.
            for (StateHook& hook : state.hooks) hook.id = hookCount++;
            for (const TransformTrack& track : state.clip.tracks)
                if (std::find(trackPaths.begin(), trackPaths.end(), track.path) == trackPaths.end())
                    trackPaths.push_back(track.path);
        }
    }
}

// The product wraps modulo 2^32, and the unsigned cast keeps bytes above 127 from being
// sign-extended into the upper bits.
std::uint32_t NameHash(std::string_view name) noexcept {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

std::string_view ToString(ParameterType type) noexcept {
    switch (type) {
        case ParameterType::Float:
            return "float";
        case ParameterType::Int:
            return "int";
        case ParameterType::Bool:
            return "bool";
        case ParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

std::string_view ToString(ConditionMode mode) noexcept {
    switch (mode) {
        case ConditionMode::If:
            return "If";
        case ConditionMode::IfNot:
            return "IfNot";
        case ConditionMode::Greater:
            return "Greater";
        case ConditionMode::Less:
            return "Less";
        case ConditionMode::Equals:
            return "Equals";
        case ConditionMode::NotEqual:
            return "NotEqual";
    }
    return "?";
}

}  // namespace velkor::anim
