#pragma once
// What a caller can ask about the state a layer is playing (or blending into).

#include <cstdint>
#include <string>
#include <string_view>

namespace velkor::anim {

struct AnimatorStateInfo {
    bool valid = false;  // false for "no next state"
    int layer = 0;
    int stateIndex = -1;
    std::string name;      // "Idle"
    std::string fullPath;  // "Base Layer.Idle"
    std::uint32_t nameHash = 0;
    std::uint32_t fullPathHash = 0;
    // Play time / clip length. Keeps growing past 1: on a loop 2.25 means a quarter into the third
    // cycle; on a one-shot clip anything >= 1 means it has finished (and holds its last pose).
    float normalizedTime = 0.0f;
    float length = 0.0f;  // clip seconds
    float speed = 1.0f;   // the state's speed times its speed parameter (the animator's speed aside)
    bool loop = false;

    // True for the short name or the full path.
    [[nodiscard]] bool IsName(std::string_view n) const { return valid && (n == name || n == fullPath); }
};

}  // namespace velkor::anim
