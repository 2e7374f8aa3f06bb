#include <gtest/gtest.h>

#include "game/autoplay/TrapAvoidance.h"
#include "game/traps/PoisonAttack.h"
#include "game/traps/StoneArrow.h"
#include "tests/game/traps/TrapsFixture.h"

using namespace velkor;
using namespace VelkorProject;
using namespace VelkorProject::test;

namespace {

using TrapAvoidanceScene = TrapScene;

// Out of a contact volume's way: pushed off its nearest edge when close, out through the side
// nearest the middle when inside, and not at all from far off or once the trap is hidden.
TEST_F(TrapAvoidanceScene, StepsAwayFromAContactVolumeAndIgnoresAHiddenOne) {
    PoisonAttack* pool = Volume<PoisonAttack>({0, 1, 0});  // covers -1..1 in x and z
    TrapAvoidance avoid;
    avoid.Scan();
    const Vector2 nearEdge = avoid.Push({1.5f, 0, 0});
    EXPECT_GT(nearEdge.x, 0.5f);
    EXPECT_NEAR(nearEdge.y, 0.0f, 1e-5f);
    const Vector2 inside = avoid.Push({0, 0, -0.5f});
    EXPECT_LT(inside.y, -1.0f);
    EXPECT_GT(inside.magnitude(), nearEdge.magnitude());
    EXPECT_EQ(avoid.Push({4, 0, 0}).magnitude(), 0.0f);

    pool->gameObject()->SetActive(false);
    EXPECT_EQ(avoid.Push({0, 0, -0.5f}).magnitude(), 0.0f) << "a trap hidden since the scan";
    avoid.Scan();
    EXPECT_EQ(avoid.Push({0, 0, -0.5f}).magnitude(), 0.0f);
}

// A dash is refused over a contact volume (with a little margin round it), whichever way it meets
// it, and allowed past it, short of it, away from it and over a hidden one.
TEST_F(TrapAvoidanceScene, ADashOverAContactVolumeIsSeenAndOneBesideItIsNot) {
    PoisonAttack* pool = Volume<PoisonAttack>({0, 1, 0});  // covers -1..1 in x and z
    TrapAvoidance avoid;
    avoid.Scan();
    struct Case {
        Vector3 from;
        Vector2 way;
        float length;
        bool crosses;
    };
    const Case cases[] = {
        {{-5, 0, 0}, {1, 0}, 7.0f, true},      // straight through
        {{-5, 0, 0}, {1, 0}, 3.0f, false},     // stops well short
        {{-5, 0, 1.4f}, {1, 0}, 7.0f, true},   // grazes the edge, inside the margin
        {{-5, 0, 2.0f}, {1, 0}, 7.0f, false},  // passes beside it
        {{-5, 0, 0}, {-1, 0}, 7.0f, false},    // heads away
        {{0, 0, 5}, {0, -3}, 6.4f, true},      // a way of any length, from the other side
        {{-4, 0, -4}, {1, 1}, 7.5f, true},     // on the diagonal
        {{0.5f, 0, 0}, {1, 0}, 6.0f, true},    // starting inside
        {{-5, 0, 0}, {0, 0}, 7.0f, false},     // no way at all
    };
    for (const Case& c : cases)
        EXPECT_EQ(avoid.Crosses(c.from, c.way, c.length), c.crosses)
            << "from " << c.from.x << "," << c.from.z << " way " << c.way.x << "," << c.way.y << " length "
            << c.length;
    pool->gameObject()->SetActive(false);
    EXPECT_FALSE(avoid.Crosses({-5, 0, 0}, {1, 0}, 7.0f)) << "a trap hidden since the scan";
}

// Off a stone shooter's lane, sideways, over its range only; harder while its beams are lit.
TEST_F(TrapAvoidanceScene, StepsOffAStoneShootersLaneHarderWhileItsBeamsShow) {
    GameObject* go = GameObject::Create("StoneShooter");
    auto* shooter = go->AddComponent<StoneArrow>();
    GameObject* lane = GameObject::Create("Lane");
    lane->transform()->SetParent(go->transform(), false);
    shooter->arrowSpawnPoint = {Ref<Transform>(lane->transform())};  // along +z, 15 long
    TrapAvoidance avoid;
    avoid.Scan();
    const Vector2 beside = avoid.Push({0.5f, 0, 6});
    EXPECT_GT(beside.x, 0.0f);
    EXPECT_NEAR(beside.y, 0.0f, 1e-5f);
    EXPECT_EQ(avoid.Push({0.5f, 0, 18}).magnitude(), 0.0f) << "beyond the range";
    EXPECT_EQ(avoid.Push({3, 0, 6}).magnitude(), 0.0f);
    // Standing right on the line still gets a way off it.
    EXPECT_GT(avoid.Push({0, 0, 6}).magnitude(), 1.0f);
    shooter->isShooting = true;
    EXPECT_GT(avoid.Push({0.5f, 0, 6}).x, beside.x);
}

}  // namespace
