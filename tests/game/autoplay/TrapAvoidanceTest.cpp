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
