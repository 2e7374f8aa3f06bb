#pragma once
// The saved bow state: the equipped bow, which bows are owned, and each bow's two upgrade tracks
// (power and attack speed, levels 1 to 6, stored per bow). Every read goes to the save store and
// every write goes to it at once; the class holds only its constants and tuning values.

#include <concepts>
#include <string_view>

namespace VelkorProject {

class BowDataController {
   public:
    BowDataController() = delete;

    // Names of the per-bow level keys; the stored key is the bow's ID, "_", then this name.
    static constexpr std::string_view BP_Level_PPK = "BP_LEVEL_KEY";
    static constexpr std::string_view BAS_Level_PPK = "BAS_LEVEL_KEY";
    static constexpr int Max_BP_Level = 6;
    static constexpr int Max_BAS_Level = 6;

    // Bonus at level 0 and at the top level; each level in between adds a sixth of the difference.
    static inline float originalBowPower = 0.0f;
    static inline float maxBowPower = 30.0f;
    static inline float originalBowAttackSpeed = 0.0f;
    static inline float maxBowAttackSpeed = 30.0f;

    // The ID of the equipped bow ("BowID", 0 while never written).
    [[nodiscard]] static int SelectedBowID();
    static void set_SelectedBowID(int value);

    // Owned: a bow with ID 0 or price 0 always; any other once its "<ID>_Bought" holds anything
    // but "f".
    [[nodiscard]] static bool IsBought(int ID, int cost);
    // For a bow entry of the bow screen; only its ID and cost are read. A missing entry is not owned.
    template <typename BowEntry>
    requires requires(const BowEntry& b) {
        { b.ID } -> std::convertible_to<int>;
        { b.cost } -> std::convertible_to<int>;
    }
    [[nodiscard]] static bool IsBought(const BowEntry* bowInfo) {
        return bowInfo != nullptr && IsBought(bowInfo->ID, bowInfo->cost);
    }
    template <typename BowEntry>
    requires requires(const BowEntry& b) {
        { b.ID } -> std::convertible_to<int>;
        { b.cost } -> std::convertible_to<int>;
    }
    [[nodiscard]] static bool IsBought(const BowEntry& bowInfo) { return IsBought(bowInfo.ID, bowInfo.cost); }
    // Marks the bow owned ("t").
    static void Buy(int BowID);

    // The bow's stored level, 1 while never written; -1 means the equipped bow.
    [[nodiscard]] static int Get_BP_Level(int BowID);
    [[nodiscard]] static int Get_BAS_Level(int BowID);
    // Raise the equipped bow's level by the amount, kept between its current level and the top.
    static void Increase_BP_Level(int increaseAmount);
    static void Increase_BAS_Level(int increaseAmount);

    // The equipped bow's bonus from its level (5 per level with the shipped values). The bow adds
    // the integer part of the power to every arrow's damage.
    [[nodiscard]] static float GetBowPower();
    [[nodiscard]] static float GetBowAttackSpeed();
};

}  // namespace VelkorProject
