#pragma once
// The rule every upgrade track follows (the bow's power and attack speed, the three abilities): a
// level from 1 to its maximum, raised and never lowered, and a bonus that grows by an equal step
// per level.

#include <optional>

namespace VelkorProject {

struct LevelTrack {
    // The bonus at `level`: `originalValue`, plus (maxValue - originalValue) / maxLevel added once
    // per level in single precision, so the values are those running sums (0.2f five times is not
    // 5 * 0.2f). A level of 0 or below gives originalValue; a level above maxLevel counts as
    // maxLevel, so a damaged save can neither stall the loop nor hand out more than the top bonus.
    [[nodiscard]] static float Bonus(float originalValue, float maxValue, int maxLevel, int level);

    // The level an increase stores: current + amount, kept between the current level and maxLevel.
    // Nothing (no write) when the current level is already above maxLevel: an increase neither
    // lowers a level nor stores one above the top.
    [[nodiscard]] static std::optional<int> Increased(int currentLevel, int increaseAmount, int maxLevel);
};

}  // namespace VelkorProject
