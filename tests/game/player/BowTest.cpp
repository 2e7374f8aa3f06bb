/*
 * Fires a bow in its three modes and inspects the arrows that appear in the scene: how many, where
 * they start and head, and which speed, range and damage they carry. The fixture builds the bow
 * with its models, spawn point, arrow templates and effects, then runs one frame so that the first
 * shot is allowed. Tests select a bow or set the bonuses first and shoot afterwards, since the
 * values are read from the finished arrows. Most of them read the arrows in the frame of the shot,
 * before any has flown.
 */
#include <cmath>
#include <functional>

#include "game/player/Arrow.h"
#include "game/player/Bow.h"
#include "game/progression/AbilityDataController.h"
#include "game/progression/BowDataController.h"
#include "platform/render/ParticleSystem.h"
#include "tests/game/player/PlayerTestSupport.h"

using namespace velkor;
using namespace VelkorProject;
using namespace VelkorProject::playertest;

namespace {

enum class Mode { Normal, Triple, Power };

// A bow holder with models "0", "3", "5" and "9", a spawn point beside it, arrow templates 2 units
// long (local scale z) and a particle effect per mode.
class BowScene : public GameFixture {
   protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Upgrades overwrites these static members. They are handed to state.Keep before that,
        // because a static would otherwise carry its value into the next test of the same process.
        state.Keep(BowDataController::originalBowPower);
        state.Keep(BowDataController::maxBowPower);
        state.Keep(AbilityDataController::originalTripleShotDamage);
        state.Keep(AbilityDataController::maxTripleShotDamage);
        state.Keep(AbilityDataController::originalPowerShotDamage);
        state.Keep(AbilityDataController::maxPowerShotDamage);
        holder = GameObject::Create("Bow");
        for (const char* id : {"0", "3", "5", "9"}) {
            GameObject* model = GameObject::Create(id);
            model->transform()->SetParent(holder->transform(), false);
        }
        bow = holder->AddComponent<Bow>();
        spawn = GameObject::Create("SpawnPoint")->transform();
        bow->spawnPoint = spawn;
        bow->normalArrow = ArrowTemplate("NormalArrow");
        bow->tripleArrow = ArrowTemplate("TripleArrow");
        bow->powerArrow = ArrowTemplate("PowerArrow");
        bow->normalArrowParticle = Effect("NormalFlash");
        bow->tripleArrowParticle = Effect("TripleFlash");
        bow->PowerArrowParticle = Effect("PowerFlash");
        Frames(1);  // game time is past 0, where every next-shot time starts
    }

    // Builds a detached template that the bow copies for a shot. The templates themselves do not
    // show up in Arrows(), which is why the tests can compare its size directly with the number of
    // arrows shot. The length scale of 2 makes its deduction from the range visible.
    Arrow* ArrowTemplate(const char* name) {
        GameObject* t = rt.CreateDetached(name);
        t->transform()->set_localScale({1, 1, 2});
        auto* arrow = t->AddComponent<Arrow>();
        rt.MakeTemplate(t, std::string("test/") + name);
        return arrow;
    }
    // Creates an effect that is certainly at rest, so that isPlaying() can turn true only through
    // a shot.
    ParticleSystem* Effect(const char* name) {
        auto* p = GameObject::Create(name)->AddComponent<ParticleSystem>();
        p->playOnAwake = false;
        p->Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
        return p;
    }
    void Shoot(Mode m) {
        switch (m) {
            case Mode::Normal:
                bow->ShootNormalArrow();
                break;
            case Mode::Triple:
                bow->ShootTripleArrow();
                break;
            case Mode::Power:
                bow->ShootPowerArrow();
                break;
        }
    }
    static std::vector<Arrow*> Arrows() { return FindObjectsOfType<Arrow>(); }
    // Names the active models in child order, which is the order in which SetUp parents them. An
    // empty result means that every model is hidden.
    std::vector<std::string> Shown() const {
        std::vector<std::string> names;
        for (Transform* c : holder->transform()->children())
            if (c->gameObject()->activeSelf()) names.push_back(c->name());
        return names;
    }
    // Bonuses that come out exactly so whatever the saved level.
    static void Upgrades(float bowPower, float tripleShot, float powerShot) {
        // With the original and the maximum equal there is no span left for a level to move the
        // bonus in.
        BowDataController::originalBowPower = BowDataController::maxBowPower = bowPower;
        AbilityDataController::originalTripleShotDamage = AbilityDataController::maxTripleShotDamage =
            tripleShot;
        AbilityDataController::originalPowerShotDamage = AbilityDataController::maxPowerShotDamage =
            powerShot;
    }

    GameObject* holder = nullptr;
    Bow* bow = nullptr;
    Transform* spawn = nullptr;
};

TEST_F(BowScene, CreationSetsTheInstance) {
    EXPECT_EQ(Bow::instance, bow);
}

// The expected state after switching from bow 3. shown and active are separate because an id
// without a model hides everything and yet leaves activeBow on the previous model.
struct BowCase {
    const char* name;
    int id;
    std::vector<std::string> shown;
    const char* active;  // the model in activeBow afterwards
    int basePower;
};

class ActivateBow : public BowScene, public ::testing::WithParamInterface<BowCase> {};

// Each case starts from bow 3 (base power 22) on show.
TEST_P(ActivateBow, ShowsOneModelAndSetsTheBasePowerOfKnownIds) {
    const BowCase& c = GetParam();
    // Starting from a nonzero power lets a case tell a power that was kept (22) from one that was
    // set, such as bow 0's 0.
    bow->ActivateBow(3);
    ASSERT_EQ(bow->bowBasePower, 22);
    bow->ActivateBow(c.id);
    EXPECT_EQ(Shown(), c.shown);
    ASSERT_TRUE(bow->activeBow);
    EXPECT_EQ(bow->activeBow->name(), c.active);
    EXPECT_EQ(bow->bowBasePower, c.basePower);
}

// The base power changes only if the id has both a model and a table entry. Id 9 has a model but
// lies past the last index, 8; id 4 has the entry 35 but no model; both therefore stay at 22.
INSTANTIATE_TEST_SUITE_P(Ids, ActivateBow,
                         ::testing::Values(BowCase{"First", 0, {"0"}, "0", 0},
                                           BowCase{"Same", 3, {"3"}, "3", 22},
                                           BowCase{"Five", 5, {"5"}, "5", 55},
                                           BowCase{"ModelBeyondTheTableKeepsThePower", 9, {"9"}, "9", 22},
                                           BowCase{"KnownIdWithoutAModelChangesNothingElse", 4, {}, "3", 22},
                                           BowCase{"NegativeId", -1, {}, "3", 22}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(BowPowerTable, MatchesTheShopsBows) {
    // The index is the bow's id: 3 gives 22 and 5 gives 55, the figures the ActivateBow cases
    // expect.
    EXPECT_EQ(Bow::kBasePower, (std::array<int, 9>{0, 5, 10, 22, 35, 55, 70, 75, 100}));
}

// One pair of shots in the same mode. arrows is the total after both, so an accepted triple shot
// counts three: 3 if the second is refused, 6 if it goes.
struct RateCase {
    const char* name;
    Mode mode;
    float gap;
    size_t arrows;
};

class FireRate : public BowScene, public ::testing::WithParamInterface<RateCase> {};

TEST_P(FireRate, ASecondShotNeedsATenthOfASecond) {
    const RateCase& c = GetParam();
    Shoot(c.mode);
    // A single step of exactly the gap. Arrows of the first shot must outlive it to be counted: at
    // range 13 and speed 35, as for the triple and power modes, they last about 0.37 s against a
    // gap of at most 0.11 s.
    rt.Step(c.gap);
    Shoot(c.mode);
    EXPECT_EQ(Arrows().size(), c.arrows);
}

INSTANTIATE_TEST_SUITE_P(Modes, FireRate,
                         ::testing::Values(RateCase{"NormalTooSoon", Mode::Normal, 0.05f, 1},
                                           RateCase{"NormalInTime", Mode::Normal, 0.11f, 2},
                                           RateCase{"TripleTooSoon", Mode::Triple, 0.05f, 3},
                                           RateCase{"TripleInTime", Mode::Triple, 0.11f, 6},
                                           RateCase{"PowerTooSoon", Mode::Power, 0.05f, 1},
                                           RateCase{"PowerInTime", Mode::Power, 0.11f, 2}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(BowScene, EachModeHasItsOwnRateLimit) {
    bow->ShootNormalArrow();
    bow->ShootPowerArrow();
    bow->ShootTripleArrow();
    // One normal, one power and three triple arrows, all in the same frame: no mode's shot has
    // blocked another's.
    EXPECT_EQ(Arrows().size(), 5u);
    bow->ShootNormalArrow();  // the same frame: refused
    EXPECT_EQ(Arrows().size(), 5u);
    EXPECT_NEAR(bow->nextNormalArrowShotTime, static_cast<float>(Time::time) + 0.1f, 1e-5f);
}

TEST_F(BowScene, ARefusedShotPlaysNoEffect) {
    bow->ShootNormalArrow();
    EXPECT_TRUE(bow->normalArrowParticle->isPlaying());
    // Silences the accepted shot's effect first; otherwise it would still be playing and hide
    // whether the refused shot had started it again.
    bow->normalArrowParticle->Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
    bow->ShootNormalArrow();
    EXPECT_FALSE(bow->normalArrowParticle->isPlaying());
    EXPECT_FALSE(bow->tripleArrowParticle->isPlaying());
    bow->ShootTripleArrow();
    EXPECT_TRUE(bow->tripleArrowParticle->isPlaying());
    bow->ShootPowerArrow();
    EXPECT_TRUE(bow->PowerArrowParticle->isPlaying());
}

struct DamageCase {
    const char* name;
    Mode mode;
    int damage;
};

class ArrowDamage : public BowScene, public ::testing::WithParamInterface<DamageCase> {};

// Bow 3 (22), bow power 4.9, triple-shot 2.7, power-shot 7.99: each bonus is cut to a whole number
// before the sum.
TEST_P(ArrowDamage, SumsOwnDamageBowPowerBasePowerAndTheAbility) {
    // The fractions are large enough to expose a sum that is cut only at the end: the triple shot
    // would give 3 + 4.9 + 22 + 2.7 = 32.6, so 32 instead of 31, and the power shot 44 instead of
    // 43.
    Upgrades(4.9f, 2.7f, 7.99f);
    bow->ActivateBow(3);
    Shoot(GetParam().mode);
    const auto arrows = Arrows();
    // Without this check the loop below would pass when no arrow had been created. Each of the
    // three triple arrows must carry the full damage, not a share of it.
    ASSERT_FALSE(arrows.empty());
    for (Arrow* a : arrows) EXPECT_EQ(a->get_damage(), GetParam().damage);
}

INSTANTIATE_TEST_SUITE_P(Modes, ArrowDamage,
                         ::testing::Values(DamageCase{"Normal", Mode::Normal, 1 + 4 + 22},
                                           DamageCase{"Triple", Mode::Triple, 3 + 4 + 22 + 2},
                                           DamageCase{"Power", Mode::Power, 10 + 4 + 22 + 7}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(BowScene, DamageBonusesAreCutTowardsZeroEvenWhenNegative) {
    Upgrades(-1.5f, 0.0f, 0.0f);
    bow->ActivateBow(0);
    // -1.5 is cut to -1, which leaves 1 - 1 + 0 = 0. Rounding down would give -2 and a damage of
    // -1.
    EXPECT_EQ(bow->NormalArrowDamage(), 1 - 1);
}

TEST_F(BowScene, NormalAndPowerArrowsLeaveFromTheSpawnPoint) {
    spawn->set_position({1, 0.5f, 2});
    spawn->set_eulerAngles({0, 90, 0});
    // Differs from the power arrow's 35, so the speeds also show that each mode uses its own
    // setting.
    bow->normalArrowSpeed = 40.0f;
    bow->ShootNormalArrow();
    bow->ShootPowerArrow();
    const auto arrows = Arrows();
    ASSERT_EQ(arrows.size(), 2u);
    for (Arrow* a : arrows) {
        EXPECT_LT(Vector3::Distance(a->transform()->position(), {1, 0.5f, 2}), 1e-5f);
        EXPECT_LT(Vector3::Distance(a->transform()->forward(), {1, 0, 0}), 1e-5f);
        EXPECT_FLOAT_EQ(a->get_Range(), 15.0f - 2.0f);  // less the arrow's own length scale
    }
    // The indices rely on FindObjectsOfType returning the arrows in the order they were shot,
    // normal before power.
    EXPECT_FLOAT_EQ(arrows[0]->get_speed(), 40.0f);
    EXPECT_FLOAT_EQ(arrows[1]->get_speed(), 35.0f);
    EXPECT_EQ(arrows[0]->gameObject()->name(), "NormalArrow(Clone)");
    EXPECT_EQ(arrows[1]->gameObject()->name(), "PowerArrow(Clone)");
}

TEST_F(BowScene, TripleArrowsFanOutCentreRightLeft) {
    spawn->set_position({1, 0, 2});
    spawn->set_eulerAngles({0, 90, 0});  // facing +x, so its right is -z
    bow->tripleArrowRange = 20.0f;
    bow->ShootTripleArrow();
    const auto arrows = Arrows();
    ASSERT_EQ(arrows.size(), 3u);
    // Turns a yaw into a direction in the ground plane, with 0 along +z and 90 along +x. At 95
    // degrees z is about -0.087, which is a turn to the right for an archer facing +x.
    const auto heading = [](float yawDegrees) {
        const float r = yawDegrees * 3.14159265f / 180.0f;
        return Vector3{std::sin(r), 0, std::cos(r)};
    };
    // The side arrows start half a unit off the centre, along the spawn point's own right axis,
    // and turn 5 degrees further outwards. Yaws and positions must keep the same order, or the
    // paths would cross.
    const Vector3 positions[] = {{1, 0, 2}, {1, 0, 1.5f}, {1, 0, 2.5f}};
    const float yaws[] = {90, 95, 85};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_LT(Vector3::Distance(arrows[i]->transform()->position(), positions[i]), 1e-5f);
        EXPECT_LT(Vector3::Distance(arrows[i]->transform()->forward(), heading(yaws[i])), 1e-5f);
        EXPECT_FLOAT_EQ(arrows[i]->get_Range(), 18.0f);
        EXPECT_FLOAT_EQ(arrows[i]->get_speed(), 35.0f);
    }
}

TEST_F(BowScene, WithoutASpawnPointAShotCreatesNothing) {
    // The rate limit cannot be what stops this shot, as no normal arrow has been fired before it.
    bow->spawnPoint = nullptr;
    bow->ShootNormalArrow();
    EXPECT_TRUE(Arrows().empty());
}

}  // namespace
