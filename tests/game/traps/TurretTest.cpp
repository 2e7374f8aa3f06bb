#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "game/traps/Cannon.h"
#include "game/traps/CrossBow.h"
#include "tests/game/traps/TrapsFixture.h"

using namespace velkor;
using namespace VelkorProject;
using namespace VelkorProject::test;

namespace {

// Both turrets, built the same way: a turret at the origin facing +z with its template and one
// shot point in front of it; `shots` counts the copies it has made so far.
struct TurretCase {
    std::string name;
    std::function<Component*(TrapScene&, GameObject* turret)> build;
    std::string shot;  // name of the copies a shot makes
    std::function<float&(Component*)> timer;
};

void PrintTo(const TurretCase& c, std::ostream* os) {
    *os << c.name;
}

class Turret : public TrapScene, public ::testing::WithParamInterface<TurretCase> {
   protected:
    void Build(Vector3 heroAt = {0, 0, 10}) {
        manager = Manager();
        hero = Hero(heroAt);
        GameObject* go = GameObject::Create("Turret");
        turret = GetParam().build(*this, go);
    }
    [[nodiscard]] int Shots() const { return Count(GetParam().shot); }
    float& T() const { return GetParam().timer(turret); }
    [[nodiscard]] Vector3 Facing() const { return turret->transform()->forward(); }

    GameManager* manager = nullptr;
    Player* hero = nullptr;
    Component* turret = nullptr;
};

Transform* Point(GameObject* turret, const char* name) {
    GameObject* p = GameObject::Create(name);
    p->transform()->SetParent(turret->transform(), false);
    p->transform()->set_localPosition({0, 1, 1});
    return p->transform();
}

const TurretCase kTurrets[] = {
    {"Cannon",
     [](TrapScene& s, GameObject* go) -> Component* {
         auto* c = go->AddComponent<Cannon>();
         c->projectile = s.BallTemplate();
         c->projectileSpawnPoint = Point(go, "Muzzle");
         return c;
     },
     "Ball(Clone)", [](Component* c) -> float& { return static_cast<Cannon*>(c)->t; }},
    {"CrossBow",
     [](TrapScene& s, GameObject* go) -> Component* {
         auto* c = go->AddComponent<CrossBow>();
         c->enemyArrow = s.ArrowTemplate();
         c->arrowSpawnPoint = {Ref<Transform>(Point(go, "Point"))};
         c->arrowSpeed = 1.0f;  // slow and long-lived, so every arrow is still there to count
         c->arrowRange = 100.0f;
         return c;
     },
     "Bolt(Clone)", [](Component* c) -> float& { return static_cast<CrossBow*>(c)->t; }},
};

// Live from the first frame: at 0.25 s a frame the timer stands at exactly 2 after 8 frames, which
// is not yet above 2; the shot comes on the 9th, and the next 9 frames after it.
TEST_P(Turret, FiresFirstJustAfterTwoSecondsThenEveryTwoSeconds) {
    Build();
    Frames(8);
    EXPECT_FLOAT_EQ(T(), 2.0f);
    EXPECT_EQ(Shots(), 0);
    Frames(1);
    EXPECT_EQ(Shots(), 1);
    EXPECT_FLOAT_EQ(T(), 0.0f);
    Frames(8);
    EXPECT_EQ(Shots(), 1);
    Frames(1);
    EXPECT_EQ(Shots(), 2);
}

// It turns about the vertical axis only, easing towards the hero, and follows him when he moves.
TEST_P(Turret, TurnsLevelTowardsTheHero) {
    Build({10, 6, 0});
    Frames(1);
    // One frame of 0.25 s covers three quarters of the turn: part way, not there yet.
    EXPECT_GT(Facing().x, 0.3f);
    EXPECT_GT(Facing().z, 0.05f);
    Frames(12);
    EXPECT_NEAR(Facing().x, 1.0f, 1e-3f);
    EXPECT_NEAR(Facing().y, 0.0f, 1e-5f);
    hero->transform()->set_position({0, 0, -10});
    Frames(12);
    EXPECT_NEAR(Facing().z, -1.0f, 1e-3f);
    EXPECT_NEAR(Facing().y, 0.0f, 1e-5f);
}

// A boss arriving and a dead hero both hold the turret: it neither turns nor counts, and counts on
// from where it stood once the hold is over.
TEST_P(Turret, StandsStillWhileABossArrivesOrTheHeroIsDead) {
    Build({10, 0, 0});
    manager->bossEntry = true;
    Frames(20);
    EXPECT_EQ(Shots(), 0);
    EXPECT_FLOAT_EQ(T(), 0.0f);
    EXPECT_NEAR(Facing().z, 1.0f, 1e-5f);

    manager->bossEntry = false;
    Frames(4);
    EXPECT_FLOAT_EQ(T(), 1.0f);
    hero->isDead = true;
    Frames(20);
    EXPECT_FLOAT_EQ(T(), 1.0f);
    EXPECT_EQ(Shots(), 0);
    hero->isDead = false;
    Frames(5);
    EXPECT_EQ(Shots(), 1);
}

INSTANTIATE_TEST_SUITE_P(Traps, Turret, ::testing::ValuesIn(kTurrets),
                         [](const auto& param) { return param.param.name; });

using TurretShot = TrapScene;

// A cannon ball leaves the muzzle with no rotation and is launched at the hero's chest with the
// cannon's angle and damage; a crossbow bolt leaves every point along the point's own direction,
// its range shortened by its own length.
TEST_F(TurretShot, CannonLaunchesAtTheHerosChestAndCrossBowShootsAlongItsPoints) {
    Manager();
    Hero({0, 0, 8});
    GameObject* go = GameObject::Create("Cannon");
    auto* cannon = go->AddComponent<Cannon>();
    cannon->projectile = BallTemplate();
    cannon->projectileSpawnPoint = Point(go, "Muzzle");
    cannon->damage = 7;
    Frames(1);
    cannon->Fire();
    Projectile* ball = nullptr;
    for (Projectile* p : rt.FindObjectsOfType<Projectile>())
        if (p->gameObject()->name() == "Ball(Clone)") ball = p;
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->damage, 7);
    // Without gravity the ball flies straight at its target in one second.
    const Vector3 from = ball->transform()->position();
    Frames(2);
    const Vector3 moved = ball->transform()->position() - from;
    const Vector3 wanted = Vector3{0, 1.5f, 8} - Vector3{0, 1, 1};
    EXPECT_NEAR(Vector3::Angle(moved, wanted), 0.0f, 0.5f);

    GameObject* bowObject = GameObject::Create("CrossBow");
    auto* bow = bowObject->AddComponent<CrossBow>();
    Arrow* templ = ArrowTemplate();
    templ->transform()->set_localScale({1, 1, 0.8f});
    bow->enemyArrow = templ;
    Transform* left = Point(bowObject, "Left");
    left->set_localRotation(Quaternion::Euler(0, -30, 0));
    Transform* right = Point(bowObject, "Right");
    right->set_localRotation(Quaternion::Euler(0, 30, 0));
    bow->arrowSpawnPoint = {Ref<Transform>(left), Ref<Transform>(right)};
    bow->arrowDamage = 3;
    bow->Fire();
    std::vector<Arrow*> bolts;
    for (Arrow* a : rt.FindObjectsOfType<Arrow>())
        if (a->gameObject()->name() == "Bolt(Clone)") bolts.push_back(a);
    ASSERT_EQ(bolts.size(), 2u);
    for (Arrow* a : bolts) {
        EXPECT_EQ(a->get_damage(), 3);
        EXPECT_FLOAT_EQ(a->get_Range(), 15.0f - 0.8f);
        EXPECT_NEAR(std::abs(a->transform()->forward().x), 0.5f, 1e-3f);
    }
}

}  // namespace
