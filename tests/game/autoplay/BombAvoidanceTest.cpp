#include <gtest/gtest.h>

#include "game/autoplay/BombAvoidance.h"
#include "game/flying/BombMarker.h"
#include "tests/game/traps/TrapsFixture.h"

using namespace velkor;
using namespace VelkorProject;
using namespace VelkorProject::test;

namespace {

using BombAvoidanceScene = TrapScene;

// A mark 2 across (reach 1) at the origin whose bomb is still falling.
BombMarker* Mark(Vector3 at, GameObject* bomb, float fallTime = 2.0f) {
    GameObject* go = GameObject::Create("Mark");
    go->transform()->set_localScale({2, 1, 2});
    go->transform()->set_position(at);
    auto* m = go->AddComponent<BombMarker>();
    m->Watch(bomb, fallTime);
    return m;
}

// Off a mark: pushed straight away from its middle while within its reach and the margin beyond,
// harder the nearer, a fixed way when right on it, and not at all from further off.
TEST_F(BombAvoidanceScene, WalksOffAMarkAndIgnoresOneFarAway) {
    GameObject* bomb = GameObject::Create("Bomb");
    Mark({0, 0, 0}, bomb);
    BombAvoidance avoid;
    avoid.Scan();
    const float range = 1.0f + BombAvoidance::kMargin;
    struct Case {
        Vector3 hero;
        bool pushed;
    };
    const Case cases[] = {
        {{0.5f, 0, 0}, true},   {{0, 0, -1.5f}, true}, {{1.3f, 0, 1.3f}, true},
        {{range, 0, 0}, false}, {{0, 0, 5}, false},
    };
    for (const Case& c : cases) {
        const Vector2 push = avoid.Push(c.hero);
        if (!c.pushed) {
            EXPECT_EQ(push.magnitude(), 0.0f) << c.hero.x << "," << c.hero.z;
            continue;
        }
        const Vector2 away = Vector2{c.hero.x, c.hero.z}.normalized();
        EXPECT_GT(Vector2::Dot(push.normalized(), away), 0.999f) << c.hero.x << "," << c.hero.z;
    }
    EXPECT_GT(avoid.Push({0.5f, 0, 0}).magnitude(), avoid.Push({1.5f, 0, 0}).magnitude());
    EXPECT_GT(avoid.Push({0, 0, 0}).magnitude(), 0.0f) << "right on the middle";
}

// Two marks side by side push apart from both; once a mark has gone its push is gone too.
TEST_F(BombAvoidanceScene, MarksAddUpAndAGoneMarkPushesNoMore) {
    GameObject* bomb = GameObject::Create("Bomb");
    BombMarker* west = Mark({-1.0f, 0, 0}, bomb);
    Mark({1.0f, 0, 0}, bomb);
    BombAvoidance avoid;
    avoid.Scan();
    const Vector2 between = avoid.Push({0, 0, 0.5f});
    EXPECT_NEAR(between.x, 0.0f, 1e-4f);
    EXPECT_GT(between.y, 0.0f);

    Destroy(west->gameObject());
    Frames(1);
    EXPECT_LT(avoid.Push({0, 0, 0.5f}).x, 0.0f) << "the east mark alone pushes west";
}

}  // namespace
