#include <gtest/gtest.h>

#include <string>

#include "game/traps/StoneArrow.h"
#include "tests/game/traps/TrapsFixture.h"

using namespace velkor;
using namespace VelkorProject;
using namespace VelkorProject::test;

namespace {

// A stone shooter with two lanes, each spawn point with its beam as first child (left lit, so the
// first-active step has something to put out), and a repeat time of 1 second.
class StoneShooter : public TrapScene {
   protected:
    StoneArrow* Build(GameState gameState) {
        manager = Manager(gameState);
        hero = Hero({0, 0, 10});
        GameObject* go = GameObject::Create("StoneShooter");
        shooter = go->AddComponent<StoneArrow>();
        shooter->repeatTime = 1.0f;
        shooter->enemyArrow = ArrowTemplate();
        shooter->arrowSpeed = 1.0f;
        shooter->arrowRange = 100.0f;
        for (float x : {-3.0f, 3.0f}) {
            GameObject* point = GameObject::Create("Lane");
            point->transform()->SetParent(go->transform(), false);
            point->transform()->set_localPosition({x, 1, 0});
            GameObject* beam = GameObject::Create("Beam");
            beam->transform()->SetParent(point->transform(), false);
            GameObject::Create("Other")->transform()->SetParent(point->transform(), false);
            shooter->arrowSpawnPoint.emplace_back(point->transform());
        }
        return shooter;
    }
    [[nodiscard]] int LitBeams() const {
        int lit = 0;
        for (const auto& p : shooter->arrowSpawnPoint)
            lit += p->GetChild(0)->gameObject()->activeSelf() ? 1 : 0;
        return lit;
    }
    [[nodiscard]] static int Bolts() { return Count("Bolt(Clone)"); }

    GameManager* manager = nullptr;
    Player* hero = nullptr;
    StoneArrow* shooter = nullptr;
};

// Beams out at first; after just over repeatTime both light for a second, then go out as one arrow
// per lane leaves; the timer stands while the beams show, so the next warning comes repeatTime after.
TEST_F(StoneShooter, WarnsWithItsBeamsForASecondThenShootsEveryLane) {
    Build(GameState::GameStart);
    Frames(1);
    EXPECT_EQ(LitBeams(), 0);
    EXPECT_FALSE(shooter->isShooting);
    // Only the first child is a beam.
    EXPECT_TRUE(shooter->arrowSpawnPoint[0]->GetChild(1)->gameObject()->activeSelf());
    Frames(3);  // t = 1: not above repeatTime yet
    EXPECT_EQ(LitBeams(), 0);
    Frames(1);
    EXPECT_EQ(LitBeams(), 2);
    EXPECT_TRUE(shooter->isShooting);
    Frames(3);
    EXPECT_EQ(LitBeams(), 2);
    EXPECT_FLOAT_EQ(shooter->t, 0.0f);
    EXPECT_EQ(Bolts(), 0);
    Frames(1);
    EXPECT_EQ(LitBeams(), 0);
    EXPECT_FALSE(shooter->isShooting);
    EXPECT_EQ(Bolts(), 2);
    Frames(5);
    EXPECT_EQ(LitBeams(), 2);
}

// Outside a run being played (before it, on the revive screen, after it) it never counts, so it
// never warns and never fires.
TEST_F(StoneShooter, NeverShootsOutsideGameStart) {
    for (GameState s : {GameState::Initialized, GameState::Revive, GameState::GameOver}) {
        Build(s);
        Frames(20);
        EXPECT_FLOAT_EQ(shooter->t, 0.0f) << static_cast<int>(s);
        EXPECT_EQ(LitBeams(), 0) << static_cast<int>(s);
        EXPECT_EQ(Bolts(), 0) << static_cast<int>(s);
        // The revive brings the run back: it counts again from where it stood.
        manager->set_GameState(GameState::GameStart);
        Frames(5);
        EXPECT_EQ(LitBeams(), 2) << static_cast<int>(s);
        rt.DestroyImmediate(shooter->gameObject());
        rt.DestroyImmediate(manager->gameObject());
        rt.DestroyImmediate(hero->gameObject());
        Frames(1);
    }
}

TEST_F(StoneShooter, HoldsWhileABossArrivesOrTheHeroIsDead) {
    Build(GameState::GameStart);
    manager->bossEntry = true;
    Frames(20);
    EXPECT_FLOAT_EQ(shooter->t, 0.0f);
    manager->bossEntry = false;
    hero->isDead = true;
    Frames(20);
    EXPECT_FLOAT_EQ(shooter->t, 0.0f);
    EXPECT_EQ(LitBeams(), 0);
    EXPECT_EQ(Bolts(), 0);
}

// Hiding the live set mid-warning ends the volley: no beam stays lit and no arrow follows.
TEST_F(StoneShooter, HidingItDuringTheWarningPutsTheBeamsOut) {
    Build(GameState::GameStart);
    Frames(5);
    ASSERT_EQ(LitBeams(), 2);
    shooter->gameObject()->SetActive(false);
    Frames(8);
    EXPECT_EQ(LitBeams(), 0);
    EXPECT_FALSE(shooter->isShooting);
    EXPECT_EQ(Bolts(), 0);
}

}  // namespace
