/*
 * Tests the level arithmetic by itself, without saved data: the bonus a level is worth, and the
 * level an increase leads to. Expected bonuses come from a plain loop that adds one step per
 * level, because repeated float addition can round differently from a single multiplication.
 */
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cstdint>
#include <optional>

#include "game/progression/LevelTrack.h"

namespace VelkorProject {
namespace {

// maxLevel must not be 0 here, since it divides the range. With levels at 0 or below the loop is
// skipped and the original value comes back.
float Summed(float original, float max, int maxLevel, int levels) {
    const float step = (max - original) / static_cast<float>(maxLevel);
    float value = original;
    for (int i = 0; i < levels; ++i) {
        value += step;
    }
    return value;
}

TEST(LevelTrackTest, BonusIsTheRunningSumToTheBit) {
    struct Track {
        float original, max;
        int maxLevel;
    };
    // A step of 30 / 6 is exact in float, but 1.2 / 6 or 0.9 / 6 is not, so those tracks reveal a
    // different order of additions.
    const Track tracks[] = {
        {0.0f, 30.0f, 6}, {0.0f, 1.2f, 6}, {0.0f, 0.9f, 6}, {2.5f, 7.1f, 6}, {-1.0f, 1.0f, 4}};
    for (const Track& t : tracks) {
        for (int level = 0; level <= t.maxLevel; ++level) {
            EXPECT_EQ(std::bit_cast<std::uint32_t>(LevelTrack::Bonus(t.original, t.max, t.maxLevel, level)),
                      std::bit_cast<std::uint32_t>(Summed(t.original, t.max, t.maxLevel, level)))
                << t.original << ".." << t.max << " level " << level;
        }
    }
}

// 0.9 / 6 added six times is not 6 * (0.9 / 6): a product would be caught here.
TEST(LevelTrackTest, BonusIsNotTheProduct) {
    const float step = 0.9f / 6.0f;
    // Confirms first that the sum and the product differ for these numbers; otherwise the next
    // check could not tell them apart.
    ASSERT_NE(Summed(0.0f, 0.9f, 6, 6), 6.0f * step);
    EXPECT_EQ(LevelTrack::Bonus(0.0f, 0.9f, 6, 6), Summed(0.0f, 0.9f, 6, 6));
}

TEST(LevelTrackTest, BonusOutsideTheTrack) {
    for (int level : {0, -1, -6, INT_MIN}) {
        EXPECT_EQ(LevelTrack::Bonus(2.0f, 30.0f, 6, level), 2.0f) << level;
    }
    const float top = LevelTrack::Bonus(0.0f, 30.0f, 6, 6);
    for (int level : {7, 100, INT_MAX}) {
        EXPECT_EQ(LevelTrack::Bonus(0.0f, 30.0f, 6, level), top) << level;
    }
    // A track with no levels gives its original value, so there must be no division by 0.
    EXPECT_EQ(LevelTrack::Bonus(4.0f, 30.0f, 0, 3), 4.0f);
}

// An empty stored value means that there is nothing to write, because current is already above the
// top.
struct IncreaseCase {
    int current, amount;
    std::optional<int> stored;
};

TEST(LevelTrackTest, IncreaseStaysBetweenCurrentAndTop) {
    // There is a cap but no floor: 2 + 10 stops at 6, while -5 + 1 gives -4. A sum such as 1 +
    // INT_MAX must not overflow on its way to the cap.
    const IncreaseCase cases[] = {
        {1, 1, 2},
        {2, 10, 6},
        {4, -3, 4},
        {6, 1, 6},
        {5, 0, 5},
        {1, INT_MAX, 6},
        {3, INT_MIN, 3},
        {0, 2, 2},
        {-5, 1, -4},
        {6, -1, 6},
        {7, 1, std::nullopt},
        {INT_MAX, INT_MAX, std::nullopt},
        {INT_MIN, INT_MAX, -1},
    };
    for (const IncreaseCase& c : cases) {
        EXPECT_EQ(LevelTrack::Increased(c.current, c.amount, 6), c.stored) << c.current << " + " << c.amount;
    }
}

}  // namespace
}  // namespace VelkorProject
