#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/autoplay/TowerAutoplayBot.h"
#include "game/autoplay/TowerShotSolver.h"
#include "tests/game/tower/TowerFixture.h"

using namespace velkor;
using namespace VelkorProject;
using tower_testing::TowerLevel;

namespace {

// A walker of the shipped level somewhere on lane 0: how far from the tower, how high above the
// ground it stands, and how fast it walks in.
struct WalkerCase {
    const char* name;
    float distance;
    float height;
    float speed;
};

// A shipped raider standing (or walking in at `speed`) on lane 0 of the level.
::Enemy* PlaceWalker(Spawner& spawner, const WalkerCase& c) {
    Transform* lane = spawner.spawnpoints.at(0).spawnPoint.get();
    Vector3 in = lane->position() - spawner.towerPosition;
    in.y = 0.0f;
    Vector3 at = spawner.towerPosition + in.normalized() * c.distance;
    at.y = lane->position().y + c.height;
    GameObject* go = Instantiate(SceneLoader::LoadPrefab("prefabs/tower/enemy_raider"), at, lane->rotation());
    auto* e = go->GetComponent<::Enemy>();
    e->runSpeed = e->walkSpeed = c.speed;
    e->spawnPoint = 0;
    return e;
}

class TowerBotAim : public TowerLevel, public ::testing::WithParamInterface<WalkerCase> {
   protected:
    void SetUp() override {
        TowerLevel::SetUp();
        Load(0);
        spawner = manager->GetComponent<Spawner>();
        spawner->startWait = 1000.0f;  // only the test's walker is on the field
        // No kill camera: the arrow is looked at where it stuck.
        data->killCamChance = 0;
        Frames(1);
    }
    ::Enemy* Walker(const WalkerCase& c) { return PlaceWalker(*spawner, c); }
    // The arrows in flight or stuck, by what they struck.
    static std::vector<std::string> Hits() {
        std::vector<std::string> hits;
        for (::Arrow* a : Runtime::Current().FindObjectsOfType<::Arrow>())
            if (!a->flying) hits.push_back(a->hitClass());
        return hits;
    }
    Spawner* spawner = nullptr;
};

// The bot turns with the spawner to the walker's lane, solves the drag for its head and lets go:
// the first arrow drops it with a head shot, near or far, on high or low ground, standing or running.
TEST_P(TowerBotAim, TheFirstArrowDropsTheWalkerWithAHeadShot) {
    const WalkerCase c = GetParam();
    ::Enemy* walker = Walker(c);
    Ref<::Enemy> alive = walker;
    TowerAutoplayBot bot(1);
    int shots = 0;
    for (int frame = 0; frame < 30 * 8 && alive; ++frame) {
        bot.Act();
        rt.StepHeadless();
        shots = static_cast<int>(Runtime::Current().FindObjectsOfType<::Arrow>().size());
        if (shots > 1) break;
    }
    EXPECT_FALSE(alive) << "the walker still stands";
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(manager->enemyDeathCount, 1);
    const std::vector<std::string> hits = Hits();
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], "head");
}

INSTANTIATE_TEST_SUITE_P(
    Lanes, TowerBotAim,
    ::testing::Values(WalkerCase{"Near", 14.0f, 0.0f, 0.0f}, WalkerCase{"Middle", 28.0f, 0.0f, 0.0f},
                      WalkerCase{"Far", 46.0f, 0.0f, 0.0f}, WalkerCase{"UpAHill", 30.0f, 4.0f, 0.0f},
                      WalkerCase{"OnARampart", 18.0f, 8.0f, 0.0f},
                      WalkerCase{"RunningFar", 44.0f, 0.0f, 3.2f},
                      WalkerCase{"RunningNear", 20.0f, 0.0f, 3.2f}),
    [](const ::testing::TestParamInfo<WalkerCase>& i) { return std::string(i.param.name); });

// The special arrows, recharged at the start: the fire arrow for two walkers standing together
// (the explosion drops both), the frost arrow for one walker close to the tower, none for a lone
// walker far out.
struct SpecialCase {
    const char* name;
    int character;
    std::vector<float> distances;  // walkers standing on lane 0 at these distances from the tower
    arrowTypes firstArrow;
};

class TowerBotSpecial : public TowerLevel, public ::testing::WithParamInterface<SpecialCase> {};

TEST_P(TowerBotSpecial, FireForABunchFrostForOneCloseNormalForOneFar) {
    const SpecialCase c = GetParam();
    Load(c.character);
    data->killCamChance = 0;
    Spawner* spawner = manager->GetComponent<Spawner>();
    spawner->startWait = 1000.0f;
    Frames(1);
    // Recharged already: the bot need not wait out the delay a level starts with.
    for (size_t i = 0; i < manager->buttonsTime.size(); ++i)
        manager->buttonsTime[i] = data->specialArrows[i].delay;
    for (float d : c.distances) PlaceWalker(*spawner, {"", d, 0.0f, 0.0f});
    TowerAutoplayBot bot(1);
    ::Arrow* first = nullptr;
    for (int frame = 0; frame < 30 * 8 && !first; ++frame) {
        bot.Act();
        rt.StepHeadless();
        for (::Arrow* a : Runtime::Current().FindObjectsOfType<::Arrow>()) first = a;
    }
    ASSERT_NE(first, nullptr) << "no shot";
    EXPECT_EQ(first->arrowType, c.firstArrow);
    Seconds(2.0f);
    if (c.firstArrow == arrowTypes::Explode) {
        EXPECT_EQ(manager->enemyDeathCount, 2);
    }
    if (c.firstArrow == arrowTypes::Freeze) {
        auto* walker = Runtime::Current().FindObjectOfType<::Enemy>();
        ASSERT_NE(walker, nullptr);
        EXPECT_TRUE(walker->freeze);
    }
    if (c.firstArrow == arrowTypes::Normal) {
        EXPECT_EQ(manager->enemyDeathCount, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Arrows, TowerBotSpecial,
                         ::testing::Values(SpecialCase{"Bunch", 1, {30.0f, 30.6f}, arrowTypes::Explode},
                                           SpecialCase{"Close", 0, {15.0f}, arrowTypes::Freeze},
                                           SpecialCase{"FarAlone", 1, {40.0f}, arrowTypes::Normal}),
                         [](const ::testing::TestParamInfo<SpecialCase>& i) {
                             return std::string(i.param.name);
                         });

// An ended level: the bot waits for the end panel to be fully in (the coins banked), then takes
// Retry after a loss and Next after a win.
class TowerBotEndPanel : public TowerLevel, public ::testing::WithParamInterface<bool> {};

TEST_P(TowerBotEndPanel, RetryAfterALossNextAfterAWinOnceTheCoinsAreBanked) {
    const bool victory = GetParam();
    Load(0);
    manager->GetComponent<Spawner>()->startWait = 1000.0f;
    Frames(1);
    manager->coins = 40;
    manager->endGame(victory);
    TowerAutoplayBot bot(1);
    const Manager* ended = manager;
    for (int frame = 0; frame < 30 * 10 && Runtime::Current().FindObjectOfType<Manager>() == ended; ++frame) {
        bot.Act();
        rt.StepHeadless();
    }
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", 0), 40) << "left before the panel banked the coins";
    ASSERT_NE(Runtime::Current().FindObjectOfType<Manager>(), ended) << "the bot never left the panel";
    Scene* now = SceneManager::GetActiveScene();
    ASSERT_NE(now, nullptr);
    if (victory) {
        EXPECT_NE(now->name, "IndraTower1") << "a win is not retried";
    } else {
        EXPECT_EQ(now->name, "IndraTower1");
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, TowerBotEndPanel, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Won" : "Lost"; });

// The solver's own contract, on a plain launch: of two flights through a mark it takes the flatter,
// and a mark beyond the range of every aim has no solution.
TEST(TowerShotSolver, TakesTheFlatterOfTwoFlightsAndGivesUpOutOfRange) {
    TowerShot shot;
    // Level with the mark, slow enough that the steep flight through it is inside the aim range.
    shot.launchPoint = {0.0f, 1.8f, 0.0f};
    shot.launchVelocity = {0.0f, 0.0f, 20.0f};
    const TowerMark mark{{0.0f, 1.8f, 38.0f}, {}};
    const std::optional<float> low = TowerShotSolver::Solve(shot, mark, -60.0f, 60.0f);
    ASSERT_TRUE(low.has_value());
    const TowerShotPath path = TowerShotSolver::Fly(shot, *low, mark);
    EXPECT_TRUE(path.reaches);
    EXPECT_NEAR(path.above, 0.0f, 0.01f);
    // The lob through the same mark exists, higher up the range, and takes longer.
    EXPECT_GT(*low, 25.0f);
    EXPECT_LT(*low, 45.0f);
    const std::optional<float> lob = TowerShotSolver::Solve(shot, mark, *low + 5.0f, 60.0f);
    ASSERT_TRUE(lob.has_value());
    EXPECT_GT(*lob, 45.0f);
    EXPECT_GT(TowerShotSolver::Fly(shot, *lob, mark).time, path.time);

    const TowerMark far{{0.0f, 1.8f, 400.0f}, {}};
    EXPECT_FALSE(TowerShotSolver::Solve(shot, far, -60.0f, 60.0f).has_value());
}

}  // namespace
