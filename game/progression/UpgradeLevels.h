#pragma once
// Every upgrade track at once: the equipped bow's power and attack speed and the three abilities
// (speed boost, triple shot, power shot). The autoplay bot starts from a given level with it
// (velkor --autoplay S --upgrades N), so a balance run can compare a new player with one who has
// bought everything.

namespace VelkorProject {

class UpgradeLevels {
   public:
    UpgradeLevels() = delete;

    static constexpr int kTop = 6;

    // Raises each track to `level` (1..kTop); a track already above it stays where it is. Saved at
    // once, like a purchase in the shop.
    static void RaiseAll(int level);
    // The lowest of the five levels.
    [[nodiscard]] static int Lowest();
};

}  // namespace VelkorProject
