#pragma once
// Lifetime and best-run statistics that the achievements test, read from and written to the save
// store at once. Getters read 0 while a key was never written. The Highest* setters store only a
// value greater than the stored one, so a best-run record is never lowered.

namespace VelkorProject {

class AchievementData {
   public:
    AchievementData() = delete;

    [[nodiscard]] static int KillCount();
    static void set_KillCount(int value);
    [[nodiscard]] static int HighestKillCount();
    static void set_HighestKillCount(int value);
    [[nodiscard]] static int BossKillCount();
    static void set_BossKillCount(int value);
    [[nodiscard]] static int HighestBossKillCount();
    static void set_HighestBossKillCount(int value);
    [[nodiscard]] static int RuneCount();
    static void set_RuneCount(int value);
    [[nodiscard]] static int HighestRuneCount();
    static void set_HighestRuneCount(int value);
    [[nodiscard]] static int CompleteCount();
    static void set_CompleteCount(int value);
    // Whole seconds played over all runs.
    [[nodiscard]] static int PlayTime();
    static void set_PlayTime(int value);
    // The hero died to a flying-machine bomb; stored as 1 / 0, any non-zero value reads true.
    [[nodiscard]] static bool GarudaKill();
    static void set_GarudaKill(bool value);
};

}  // namespace VelkorProject
