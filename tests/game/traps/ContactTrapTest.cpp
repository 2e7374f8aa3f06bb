#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "game/traps/FanAttack.h"
#include "game/traps/NeedleAttack.h"
#include "game/traps/PoisonAttack.h"
#include "tests/game/traps/TrapsFixture.h"

using namespace velkor;
using namespace VelkorProject;
using namespace VelkorProject::test;

namespace {

using testsupport::HitRecorder;

// Fifty frames a second: one physics step a frame, so a frame is a step of the poison's timer.
class ContactTrap : public TrapScene {
   protected:
    void SetUp() override {
        TrapScene::SetUp();
        manager = Manager();
        Application::targetFrameRate = 50;
    }
    // Steps in (the move is felt at the next physics step) and runs that step.
    void Enter(HitRecorder* body, Vector3 at) {
        body->transform()->set_position(at);
        Frames(1);
    }
    void Steps(int n) { Frames(n); }

    GameManager* manager = nullptr;
};

// Fan and needles hurt the hero once per entry and nobody else; each pushes its own way.
struct OnceCase {
    std::string name;
    std::function<Component*(ContactTrap&)> build;
    float force;
    std::function<void(const testsupport::Hit&, Vector3 body, Component* trap)> direction;
};

void PrintTo(const OnceCase& c, std::ostream* os) {
    *os << c.name;
}

class OncePerEntry : public ContactTrap, public ::testing::WithParamInterface<OnceCase> {};

const OnceCase kOnce[] = {
    {"Fan",
     [](ContactTrap& s) -> Component* {
         return s.Volume<FanAttack>({0, 1, 0});
     },
     30.0f,
     [](const testsupport::Hit& h, Vector3 body, Component* trap) {
         // Away from the fan.
         const Vector3 away = (body - trap->transform()->position()).normalized() * 30.0f;
         EXPECT_NEAR(Vector3::Distance(h.direction, away), 0.0f, 1e-4f);
     }},
    {"Needles",
     [](ContactTrap& s) -> Component* {
         return s.Volume<NeedleAttack>({0, 1, 0});
     },
     10.0f,
     [](const testsupport::Hit& h, Vector3, Component* trap) {
         // Along the needles' right or left.
         const Vector3 right = trap->transform()->right();
         EXPECT_NEAR(std::abs(Vector3::Dot(h.direction, right)), 10.0f, 1e-4f);
         EXPECT_NEAR(h.direction.magnitude(), 10.0f, 1e-4f);
     }},
};

TEST_P(OncePerEntry, HitsTheHeroOncePerEntryAndNobodyElse) {
    Component* trap = GetParam().build(*this);
    trap->transform()->set_rotation(Quaternion::Euler(0, 40, 0));
    HitRecorder* hero = Body({5, 0, 0}, true, "Hero");
    HitRecorder* enemy = Body({-5, 0, 0}, false, "Enemy");
    Steps(1);
    Enter(hero, {0.6f, 0, 0.3f});
    Enter(enemy, {-0.5f, 0, 0});
    ASSERT_EQ(hero->hits.size(), 1u);
    EXPECT_EQ(hero->hits[0].damage, 20);
    EXPECT_EQ(hero->hits[0].attacker, "");
    // The point of the hero's bounds nearest his position: his position itself.
    EXPECT_NEAR(Vector3::Distance(hero->hits[0].point, {0.6f, 0, 0.3f}), 0.0f, 1e-4f);
    GetParam().direction(hero->hits[0], {0.6f, 0, 0.3f}, trap);
    EXPECT_TRUE(enemy->hits.empty());
    // Staying is not another entry; stepping out and back in is.
    Steps(150);
    EXPECT_EQ(hero->hits.size(), 1u);
    Enter(hero, {5, 0, 0});
    Enter(hero, {0, 0, -0.5f});
    EXPECT_EQ(hero->hits.size(), 2u);
}

TEST_P(OncePerEntry, DoesNothingWhileABossArrives) {
    GetParam().build(*this);
    HitRecorder* hero = Body({5, 0, 0}, true, "Hero");
    manager->bossEntry = true;
    Steps(1);
    Enter(hero, {0.5f, 0, 0});
    Steps(10);
    EXPECT_TRUE(hero->hits.empty());
}

INSTANTIATE_TEST_SUITE_P(Traps, OncePerEntry, ::testing::ValuesIn(kOnce),
                         [](const auto& param) { return param.param.name; });

class Poison : public ContactTrap {
   protected:
    void SetUp() override {
        ContactTrap::SetUp();
        pool = Volume<PoisonAttack>({0, 1, 0});
        hero = Body({5, 0, 0}, true, "Hero");
        Steps(1);
    }
    PoisonAttack* pool = nullptr;
    HitRecorder* hero = nullptr;
};

// A hit on entry, then one every 2 seconds (100 physics steps) while he stays, without a push.
TEST_F(Poison, HitsOnEntryThenEveryTwoSecondsWhileTheHeroStays) {
    Enter(hero, {0.5f, 0, 0});
    ASSERT_EQ(hero->hits.size(), 1u);
    EXPECT_EQ(hero->hits[0].damage, 20);
    EXPECT_FLOAT_EQ(hero->hits[0].direction.magnitude(), 0.0f);
    Steps(99);
    EXPECT_EQ(hero->hits.size(), 1u);
    Steps(2);
    EXPECT_EQ(hero->hits.size(), 2u);
    Steps(100);
    EXPECT_EQ(hero->hits.size(), 3u);
    // Out of the pool nothing more comes.
    Enter(hero, {5, 0, 0});
    Steps(300);
    EXPECT_EQ(hero->hits.size(), 3u);
}

// An enemy wading in starts the 2 seconds again: the hero's next hit comes 2 seconds after the
// enemy's entry, not after his own.
TEST_F(Poison, AnEnemyEnteringDelaysTheHerosNextHit) {
    HitRecorder* enemy = Body({-5, 0, 0}, false, "Enemy");
    Enter(hero, {0.5f, 0, 0});
    Steps(75);
    Enter(enemy, {-0.5f, 0, 0});
    EXPECT_LT(pool->t, 0.05f);
    Steps(50);  // 2.5 s after the hero stepped in, 1 s after the enemy
    EXPECT_EQ(hero->hits.size(), 1u);
    Steps(52);
    EXPECT_EQ(hero->hits.size(), 2u);
    EXPECT_TRUE(enemy->hits.empty());
}

// While a boss arrives the pool still bites a hero who walks in, once; the repeats wait for the
// arrival to end and then count on.
TEST_F(Poison, HitsOnceOnEntryWhileABossArrivesButDoesNotRepeat) {
    manager->bossEntry = true;
    Enter(hero, {0.5f, 0, 0});
    EXPECT_EQ(hero->hits.size(), 1u);
    Steps(300);
    EXPECT_EQ(hero->hits.size(), 1u);
    EXPECT_FLOAT_EQ(pool->t, 0.0f);
    manager->bossEntry = false;
    Steps(101);
    EXPECT_EQ(hero->hits.size(), 2u);
}

}  // namespace
