/*
 * Pure arithmetic for upgrade tracks: one function turns a level into a bonus, the other works out
 * the level after an upgrade. Neither touches the save store; the caller writes the result.
 */
#include "game/progression/LevelTrack.h"

#include <algorithm>
#include <cstdint>

namespace VelkorProject {

float LevelTrack::Bonus(float originalValue, float maxValue, int maxLevel, int level) {
    float value = originalValue;
    // Also guards the division below against zero.
    if (maxLevel <= 0) {
        return value;
    }
    const float step = (maxValue - originalValue) / static_cast<float>(maxLevel);
    // From 0 to 30 over 6 levels the step is 5: level 4 gives 20, level 9 counts as 6 and gives
    // 30, and a negative level adds nothing.
    const int count = std::min(level, maxLevel);
    for (int i = 0; i < count; ++i) {
        value += step;
    }
    return value;
}

std::optional<int> LevelTrack::Increased(int currentLevel, int increaseAmount, int maxLevel) {
    // std::clamp needs its lower bound not to exceed the upper one, so this case must leave first.
    if (currentLevel > maxLevel) {
        return std::nullopt;
    }
    // In 64 bits: a huge amount must not wrap around into a lower level.
    const std::int64_t wanted = std::int64_t{currentLevel} + increaseAmount;
    // At level 5 of 6, adding 3 gives 6, and adding -2 stays at 5.
    return static_cast<int>(std::clamp<std::int64_t>(wanted, currentLevel, maxLevel));
}

}  // namespace VelkorProject
