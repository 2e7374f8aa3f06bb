/*
 * Drives the spawning side of a run: enemies topped up to a bound, a boss turn every fifth kill,
 * runes placed at intervals, relics filling free spots, and the shuffle. The fixture builds a
 * controller from small templates and seeds the generator. Kill repeats the calls a dying enemy
 * makes, so score, boss state and replacements change in the same order as in play. Clones are
 * told apart by name, and the long waits are stepped frame by frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/GameTypes.h"
#include "game/enemies/Enemy.h"
#include "game/progression/AchievementData.h"
#include "game/run/GameManager.h"
#include "game/run/RelicManager.h"
#include "platform/core/Application.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/store/PlayerPrefs.h"

using namespace velkor;
using namespace VelkorProject;

namespace {

// A run controller with two spawn points, an enemy template, three boss templates and a platform.
class Spawning : public ::testing::Test {
   protected:
    void SetUp() override {
        PlayerPrefs::Install(nullptr);
        PlayerPrefs::ResetMemoryStore();
        RegisterGameTypes();
        Random::InitState(7);
        GameManager::isAlreadyRevived = false;
        enemyTemplate = Template("Grunt");
        for (const char* n : {"BossA", "BossB", "BossC"}) bossTemplates.push_back(Template(n));
        GameObject* holder = GameObject::Create("GameManager");
        holder->SetActive(false);  // fields first, then Awake
        manager = holder->AddComponent<GameManager>();
        // The spawn points are children of the controller, which stays at the origin, so these
        // local positions are also the world positions checked later. They must exist before it is
        // activated.
        for (Vector3 p : {Vector3{5, 0, 5}, Vector3{-5, 0, -5}}) {
            GameObject* point = GameObject::Create("Point");
            point->transform()->SetParent(holder->transform(), false);
            point->transform()->set_localPosition(p);
        }
        manager->enemyPrefabs = {Ref<GameObject>(enemyTemplate)};
        for (GameObject* b : bossTemplates) manager->boss.emplace_back(b);
        platform = GameObject::Create("BossPlatform");
        // Placed away from both spawn points, so a boss's position shows which place it came from.
        platform->transform()->set_position({0, 0, 10});
        manager->bossSpawnPlatform = platform;
        holder->SetActive(true);
    }
    void TearDown() override {
        Application::targetFrameRate = -1;
        PlayerPrefs::ResetMemoryStore();
    }

    GameObject* Template(const char* name) {
        // Made detached and then registered as a template, so it serves as a source for clones
        // without being one of the scene's enemies.
        GameObject* t = rt.CreateDetached(name);
        t->AddComponent<Enemy>();
        rt.MakeTemplate(t, std::string("test/") + name);
        return t;
    }
    std::vector<Enemy*> Live() const { return FindObjectsOfType<Enemy>(); }
    int LiveNamed(const std::string& name) const {
        int n = 0;
        // The suffix marks a spawned copy; a template carries the bare name and would not match.
        for (Enemy* e : Live()) n += e->gameObject()->name() == name + "(Clone)" ? 1 : 0;
        return n;
    }
    // The death sequence an enemy runs, minus its drops.
    void Kill(Enemy* e) {
        // The kill is counted first because SpawnEnemies decides by the new total whether a boss
        // is due. The boss reference is cleared before that call too, or the dead boss would still
        // hold back replacements. Destruction is only scheduled, so the last step is what removes
        // the enemy before a test counts.
        manager->UpdateScore();
        if (manager->bossGameObject == e->gameObject()) {
            manager->bossGameObject = nullptr;
            GameManager::bossDeathCount += 1;
        }
        Destroy(e->gameObject());
        manager->SpawnEnemies();
        rt.StepHeadless();
    }
    // Skips enemies already scheduled for destruction, so the same one is not killed twice. Gives
    // null when no regular enemy is left, and Kill cannot take that, so a test has to know one is
    // alive.
    Enemy* FirstRegular() const {
        for (Enemy* e : Live())
            if (e->gameObject()->name() == "Grunt(Clone)" && !e->gameObject()->IsDestroyScheduled()) return e;
        return nullptr;
    }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(std::lround(s * 30.0f)); ++i) rt.StepHeadless();
    }

    Runtime rt;
    GameManager* manager = nullptr;
    GameObject* enemyTemplate = nullptr;
    std::vector<GameObject*> bossTemplates;
    GameObject* platform = nullptr;
};

TEST_F(Spawning, TopUpBossTurnAndTheBossHoldingBackReplacements) {
    manager->StartGame();
    rt.StepHeadless();
    // Two is the starting bound, filled when the run starts.
    EXPECT_EQ(LiveNamed("Grunt"), 2);
    for (Enemy* e : Live()) {
        Vector3 p = e->transform()->position();
        EXPECT_TRUE((p.x == 5 && p.z == 5) || (p.x == -5 && p.z == -5))
            << "spawned off the controller's points";
    }
    for (int kill = 1; kill <= 4; ++kill) {
        Kill(FirstRegular());
        EXPECT_EQ(LiveNamed("Grunt"), 2) << "kill " << kill;
    }
    Kill(FirstRegular());  // the 5th kill: a boss turn, no replacement
    // Nothing replaces the fifth victim, so one of the two is left. The boss turn is flagged at
    // once, while the boss itself appears about 2 s later.
    EXPECT_EQ(LiveNamed("Grunt"), 1);
    EXPECT_TRUE(manager->bossEntry);
    Seconds(2.1f);
    ASSERT_TRUE(manager->bossGameObject);
    EXPECT_EQ(manager->bossGameObject->name(), "BossA(Clone)");
    EXPECT_FLOAT_EQ(manager->bossGameObject->transform()->position().z, 10.0f);
    EXPECT_TRUE(manager->bossEntry);
    // Together with the wait above this is 6.1 s, past the end of the entry; the flag outlasts the
    // boss's arrival.
    Seconds(4.0f);
    EXPECT_FALSE(manager->bossEntry);
    Kill(FirstRegular());  // while the boss lives nothing is spawned
    EXPECT_EQ(LiveNamed("Grunt"), 0);
    Kill(manager->bossGameObject->GetComponent<Enemy>());
    // With the boss gone the shortfall is made up in one go, from 0 to 2.
    EXPECT_EQ(LiveNamed("Grunt"), 2);
    // The boss counts as a kill as well: 5 before it came, 1 while it lived and the boss itself
    // make 7.
    EXPECT_EQ(GameManager::enemyDeathCount, 7);
    EXPECT_EQ(GameManager::bossDeathCount, 1);
}

TEST_F(Spawning, BossTemplatesAdvanceAndTheLastOneIsReused) {
    std::vector<std::string> seen;
    manager->StartGame();
    for (int turn = 0; turn < 4; ++turn) {
        // Jumps straight to 5, 10, 15 and 20, the totals that bring a boss, without playing out
        // the kills between them.
        GameManager::enemyDeathCount = 5 * (turn + 1);
        manager->SpawnEnemies();
        Seconds(6.1f);
        ASSERT_TRUE(manager->bossGameObject);
        seen.push_back(manager->bossGameObject->name());
        // The boss has to be gone before the next turn, since a living one blocks spawning. Three
        // templates over four turns means the last must serve twice.
        Destroy(manager->bossGameObject.get());
        rt.StepHeadless();
    }
    EXPECT_EQ(seen,
              (std::vector<std::string>{"BossA(Clone)", "BossB(Clone)", "BossC(Clone)", "BossC(Clone)"}));
}

TEST_F(Spawning, KillAccountingWritesTheHighScoreAtThePassingKillAndGrowsTheBound) {
    PlayerPrefs::SetInt("HighScore", 3);
    manager->StartGame();
    // The third kill only equals the stored best of 3; the fourth passes it and is written
    // straight away, not at the end of the run.
    for (int i = 0; i < 3; ++i) manager->UpdateScore();
    EXPECT_EQ(PlayerPrefs::GetInt("HighScore"), 3);
    manager->UpdateScore();
    EXPECT_EQ(PlayerPrefs::GetInt("HighScore"), 4);  // written during the run
    EXPECT_EQ(AchievementData::KillCount(), 4);
    EXPECT_EQ(AchievementData::HighestKillCount(), 4);
    // Adds 20 kills to the 4 so far. 24 is one short of the step, so the bound must still be 2.
    for (int i = 4; i < 24; ++i) manager->UpdateScore();
    EXPECT_EQ(manager->maxSpawnedEnemy, 2);
    manager->UpdateScore();  // the 25th
    EXPECT_EQ(manager->maxSpawnedEnemy, 3);
}

TEST_F(Spawning, RuneGoesToTheFreeSpotAfterTheIntervalAndNowhereWhenAllAreTaken) {
    GameObject* runeTemplate = rt.CreateDetached("Rune");
    rt.MakeTemplate(runeTemplate, "test/rune");
    GameObject* parent = GameObject::Create("Runes");
    std::vector<GameObject*> spots;
    for (int i = 0; i < 3; ++i) {
        spots.push_back(GameObject::Create("Spot"));
        spots.back()->transform()->SetParent(parent->transform());
    }
    // With the first and last spots taken, the random choice has one possible result, which makes
    // the test exact.
    GameObject::Create("Taken")->transform()->SetParent(spots[0]->transform());
    GameObject::Create("Taken")->transform()->SetParent(spots[2]->transform());
    // A fresh controller gathers the spots at creation.
    GameObject* holder = GameObject::Create("Second");
    holder->SetActive(false);
    auto* gm = holder->AddComponent<GameManager>();
    gm->runesSpawnParent = parent;
    gm->runesPrefabs = runeTemplate;
    gm->runeSpawnTime = 60.0f;
    holder->SetActive(true);
    // Taken spots are counted too; whether a spot is free is decided when a rune is placed.
    EXPECT_EQ(gm->runeSpotCount(), 3);
    gm->StartGame();
    Seconds(59.0f);
    EXPECT_EQ(spots[1]->transform()->childCount(), 0);
    // Moves from 59 s to just past the 60 s interval.
    Seconds(1.1f);
    EXPECT_EQ(spots[1]->transform()->childCount(), 1);
    EXPECT_EQ(spots[1]->transform()->GetChild(0)->gameObject()->name(), "Rune(Clone)");
    Seconds(60.0f);  // every spot taken now: nothing more
    for (GameObject* s : spots) EXPECT_EQ(s->transform()->childCount(), 1);
    gm->ScoreScreen();  // the routine stops with the score screen
    // Frees a spot after the routine has stopped. The wait below is longer than one interval, so a
    // routine still running would fill it.
    spots[0]->transform()->GetChild(0)->SetParent(nullptr);
    Seconds(61.0f);
    EXPECT_EQ(spots[0]->transform()->childCount(), 0);
}

TEST_F(Spawning, AHigherStoredBestIsKeptThroughAShorterRun) {
    PlayerPrefs::SetInt("HighScore", 10);
    manager->StartGame();
    for (int i = 0; i < 3; ++i) manager->UpdateScore();
    EXPECT_EQ(GameManager::enemyDeathCount, 3);
    // 3 kills do not reach 10, and the stored best must not be lowered to the run's own total.
    EXPECT_EQ(PlayerPrefs::GetInt("HighScore"), 10);
}

TEST_F(Spawning, LifetimeKillsGrowByOnePerKill) {
    AchievementData::set_KillCount(40);
    manager->StartGame();
    manager->UpdateScore();
    EXPECT_EQ(AchievementData::KillCount(), 41);
    // Adds 1 to the stored value, not the run's total: adding the total would give 41 + 2 = 43
    // here.
    manager->UpdateScore();
    EXPECT_EQ(AchievementData::KillCount(), 42);
}

TEST_F(Spawning, TheEnemyBoundGrowsAtEveryTwentyFifthKillOnly) {
    manager->StartGame();
    const int start = manager->maxSpawnedEnemy;
    // Starts with the value for 0 kills, so that index and kill count agree.
    std::vector<int> bound{start};  // bound[k]: after k kills
    for (int kill = 1; kill <= 50; ++kill) {
        manager->UpdateScore();
        bound.push_back(manager->maxSpawnedEnemy);
    }
    // Checked on both sides of each step: 24 has no growth yet, 25 adds one, 26 does not add
    // another, and the next comes at 50.
    EXPECT_EQ(bound[24], start);
    EXPECT_EQ(bound[25], start + 1);
    EXPECT_EQ(bound[26], start + 1);
    EXPECT_EQ(bound[49], start + 1);
    EXPECT_EQ(bound[50], start + 2);
}

TEST_F(Spawning, OneRuneIntervalPlacesOneRuneWhateverTheFreeSpots) {
    GameObject* runeTemplate = rt.CreateDetached("Rune");
    rt.MakeTemplate(runeTemplate, "test/rune");
    GameObject* parent = GameObject::Create("Runes");
    std::vector<GameObject*> spots;
    for (int i = 0; i < 4; ++i) {
        spots.push_back(GameObject::Create("Spot"));
        spots.back()->transform()->SetParent(parent->transform());
    }
    GameObject* holder = GameObject::Create("Second");
    holder->SetActive(false);
    auto* gm = holder->AddComponent<GameManager>();
    gm->runesSpawnParent = parent;
    gm->runesPrefabs = runeTemplate;
    gm->runeSpawnTime = 10.0f;
    holder->SetActive(true);
    gm->StartGame();
    auto runes = [&] {
        int n = 0;
        for (GameObject* s : spots) n += s->transform()->childCount();
        return n;
    };
    // The extra half second puts each check between two intervals: at 10.5 s one has passed, at
    // 20.5 s two.
    Seconds(10.5f);
    EXPECT_EQ(runes(), 1);
    Seconds(10.0f);
    EXPECT_EQ(runes(), 2);
    // Each new rune must take an empty spot and not share one.
    for (GameObject* s : spots) EXPECT_LE(s->transform()->childCount(), 1);
}

TEST_F(Spawning, RelicsFillTwoOrThreeFreeSpotsAndCountCollection) {
    GameObject* relicTemplate = rt.CreateDetached("Relic");
    rt.MakeTemplate(relicTemplate, "test/relic");
    GameObject* holder = GameObject::Create("Relics");
    // The spots have to be there before the holder is activated, because that is when they are
    // gathered.
    for (int i = 0; i < 5; ++i) GameObject::Create("Spot")->transform()->SetParent(holder->transform());
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    hidden->transform()->SetParent(holder->transform());
    holder->SetActive(false);
    auto* relics = holder->AddComponent<RelicManager>();
    relics->relicPrefab = relicTemplate;
    holder->SetActive(true);
    EXPECT_EQ(relics->spawnTransforms.size(), 5u);  // the inactive child is no spot
    std::set<int> counts;
    for (int round = 0; round < 40; ++round) {
        // Empties the spots at once. A destruction put off to the end of the frame would leave
        // them looking taken to the SpawnRelics call that follows.
        for (const auto& spot : relics->spawnTransforms)
            if (spot->childCount() > 0) rt.DestroyImmediate(spot->GetChild(0)->gameObject());
        relics->SpawnRelics();
        int placed = 0;
        for (const auto& spot : relics->spawnTransforms) placed += spot->childCount();
        EXPECT_EQ(placed, relics->relicOnMap);
        counts.insert(relics->relicOnMap);
    }
    // 40 rounds leave ample chance for both targets to come up, and the fixture's seed makes the
    // outcome the same on each run.
    EXPECT_EQ(counts, (std::set<int>{2, 3}));
    // Fewer free spots than the target: as many as fit, the target still shown.
    relics->minRelicCount = relics->maxRelicCount = 4;
    // The last round's 2 or 3 relics are still in place, so 3 or 2 of the 5 spots are free, fewer
    // than the 4 asked for. All of them are filled, giving 5.
    relics->SpawnRelics();
    int placed = 0;
    for (const auto& spot : relics->spawnTransforms) placed += spot->childCount();
    EXPECT_EQ(placed, 5);
    relics->CollectRelic();
    EXPECT_EQ(relics->relicCollected, 1);
    // The collected relic is also saved at once; the store began empty, so the total is 1.
    EXPECT_EQ(PlayerPrefs::GetInt("RelicCount"), 1);
}

TEST(Shuffle, IsAPermutationDrawnFromTheGameGenerator) {
    std::vector<int> items{0, 1, 2, 3, 4, 5, 6, 7};
    Random::InitState(3);
    GameManager::Shuffle(items);
    std::vector<int> sorted = items;
    // Sorting must give back the original values, which shows that none was lost or doubled.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // The same walk by hand.
    std::vector<int> expected{0, 1, 2, 3, 4, 5, 6, 7};
    // Seeding again replays the same draws. Item i swaps with one from i to 7, the upper bound
    // being exclusive, and even the last item uses up a draw. A change in the number or order of
    // draws would break this comparison.
    Random::InitState(3);
    for (int i = 0; i < 8; ++i)
        std::swap(expected[static_cast<size_t>(i)], expected[static_cast<size_t>(Random::Range(i, 8))]);
    EXPECT_EQ(items, expected);
}

}  // namespace
