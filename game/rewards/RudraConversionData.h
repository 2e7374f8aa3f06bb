#pragma once
// The weights that turn a finished run into Rudra: each kill, boss kill and rune counts this many
// times, and the weighted sum is doubled before it is credited.

namespace VelkorProject {

class RudraConversionData {
   public:
    static inline int killsWeight = 1;
    static inline int bossKillsWeight = 3;
    static inline int runesWeight = 5;

    // 2 x (kills x killsWeight + bossKills x bossKillsWeight + runes x runesWeight).
    [[nodiscard]] static int Earned(int kills, int bossKills, int runes) {
        return 2 * (kills * killsWeight + bossKills * bossKillsWeight + runes * runesWeight);
    }
};

}  // namespace VelkorProject
