#pragma once
// The three ability levels (speed boost, triple shot, power shot; 1 to 6) and the bonus each level
// gives. Every read goes to the save store and every write goes to it at once.

#include <string_view>

namespace VelkorProject {

class AbilityDataController {
   public:
    AbilityDataController() = delete;

    // Saved keys of the three levels.
    static constexpr std::string_view SB_Level_PPK = "SB_LEVEL_KEY";
    static constexpr std::string_view TS_Level_PPK = "TS_LEVEL_KEY";
    static constexpr std::string_view PS_Level_PPK = "PS_LEVEL_KEY";
    static constexpr int Max_SB_Level = 6;
    static constexpr int Max_TS_Level = 6;
    static constexpr int Max_PS_Level = 6;

    // Bonus at level 0 and at the top level; each level in between adds a sixth of the difference.
    static inline float originalSpeedBoostSpeed = 0.0f;
    static inline float maxSpeedBoostSpeed = 1.2f;
    static inline float originalTripleShotDamage = 0.0f;
    static inline float maxTripleShotDamage = 30.0f;
    static inline float originalPowerShotDamage = 0.0f;
    static inline float maxPowerShotDamage = 30.0f;

    // The saved level, 1 while never written.
    [[nodiscard]] static int Get_SB_Level();
    [[nodiscard]] static int Get_TS_Level();
    [[nodiscard]] static int Get_PS_Level();
    // Raise a level by the amount, kept between its current level and the top; saved at once.
    static void Increase_SB_Level(int increaseAmount);
    static void Increase_TS_Level(int increaseAmount);
    static void Increase_PS_Level(int increaseAmount);

    // Extra running speed while boosting (added to 1.5 times the normal speed).
    [[nodiscard]] static float GetSpeedBoostSpeed();
    // Extra damage; the bow adds the integer part to each triple-shot or power-shot arrow.
    [[nodiscard]] static float GetTripleShotDamage();
    [[nodiscard]] static float GetPowerShotDamage();
};

}  // namespace VelkorProject
