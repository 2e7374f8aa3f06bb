#pragma once
// The game's one random generator (xoshiro128**), seeded by --seed so headless runs repeat exactly.

#include <cstdint>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace velkor {

class Random {
   public:
    static void InitState(std::uint32_t seed);
    // Uniform in [0, 1].
    [[nodiscard]] static float value();
    // Integer range: [minInclusive, maxExclusive); returns min when the range is empty.
    [[nodiscard]] static int Range(int minInclusive, int maxExclusive);
    // Float range: [min, max].
    [[nodiscard]] static float Range(float minInclusive, float maxInclusive);
    [[nodiscard]] static Vector3 insideUnitSphere();
    [[nodiscard]] static Vector3 onUnitSphere();
    [[nodiscard]] static Vector2 insideUnitCircle();
    [[nodiscard]] static std::uint32_t NextUInt();
};

}  // namespace velkor
