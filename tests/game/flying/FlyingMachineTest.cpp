#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flying/BombMarker.h"
#include "game/flying/FlyingMachine.h"
#include "game/player/SoundManager.h"
#include "game/progression/AchievementData.h"
#include "platform/anim/AnimationLoader.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorControllerAsset.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/ConstantForce.h"
#include "tests/game/traps/TrapsFixture.h"

using namespace velkor;
using namespace VelkorProject;
using namespace VelkorProject::test;

namespace {

// Counts the copies made of the template it sits on: every bomb the machine makes, whatever became
// of it since.
class CopyCounter : public Component {
   public:
    static inline int made = 0;
    static void Reflect(TypeBuilder<CopyCounter>& /*t*/) {}
    void Awake() override { ++made; }
};

constexpr const char* kMachineController = R"({
  "parameters": [{"name": "Return", "type": "bool"}],
  "layers": [{"name": "Base Layer", "states": [
    {"name": "Fly", "clip": {"length": 1, "loop": true},
     "transitions": [{"destination": "Return", "conditions": [{"parameter": "Return", "mode": "If"}]}]},
    {"name": "Return", "clip": {"length": 1, "loop": true},
     "transitions": [{"destination": "Fly", "conditions": [{"parameter": "Return", "mode": "IfNot"}]}]}
  ]}]
})";

constexpr int kPlayerLayer = 8;

// A run in GameStart, the hero at the origin, and the machine with its entry point high off to the
// east and its hover point 6 over the hero. Its bombs fall under gravity and hit only the hero's
// layer; each is counted as it is made.
class FlyingScene : public TrapScene {
   protected:
    void SetUp() override {
        TrapScene::SetUp();
        TypeRegistry::Register<CopyCounter>("FlyingTestCopyCounter");
        state.Set(CopyCounter::made, 0);
        auto parsed = anim::AnimationLoader::ParseController(kMachineController, "machine.json");
        ASSERT_TRUE(parsed.ok()) << parsed.Message();
        controller = AnimatorControllerAsset::FromController(parsed.controller, "animators/machine-test");
    }

    // The controller, built inactive, wired, then switched on (its creation and the start of its
    // schedule come then, as in a scene).
    FlyingMachine* Machine(float appearTime = 30.0f, GameState gameState = GameState::GameStart) {
        manager = Manager(gameState);
        hero = Hero({0, 0, 0}, 100);
        hero->gameObject()->set_layer(kPlayerLayer);
        GameObject* holder = GameObject::Create("FlyingMachine");
        holder->SetActive(false);
        auto* fm = holder->AddComponent<FlyingMachine>();
        fm->appearTime = appearTime;
        fm->firstPoint = Point(holder, "FirstPoint", {20, 10, 0});
        fm->secondPoint = Point(holder, "SecondPoint", {0, 6, 0});
        model = GameObject::Create("Machine");
        model->transform()->SetParent(holder->transform(), false);
        model->AddComponent<Animator>()->controller = controller;
        fm->machine = model;
        fm->projectileSpawnPoint = Point(model, "BombBay", {0, -0.5f, 0});
        fm->projectilePrefab = BombTemplate();
        holder->SetActive(true);
        return fm;
    }
    static Transform* Point(GameObject* parent, const char* name, Vector3 at) {
        GameObject* p = GameObject::Create(name);
        p->transform()->SetParent(parent->transform(), false);
        p->transform()->set_localPosition(at);
        return p->transform();
    }
    Projectile* BombTemplate() {
        GameObject* t = Template("Bomb");
        velkor::testing::AddBody(t, velkor::testing::Floating());
        t->AddComponent<ConstantForce>()->force = {0, -9.81f, 0};
        auto* c = t->AddComponent<SphereCollider>();
        c->isTrigger = true;
        c->radius = 0.3f;
        t->AddComponent<CopyCounter>();
        auto* p = t->AddComponent<Projectile>();
        p->collisionMask.value = 1 << kPlayerLayer;
        return p;
    }
    // Runs until the visit under way is over (at most `limit` seconds).
    void UntilGone(FlyingMachine* fm, float limit = 40.0f) {
        for (int i = 0; i < static_cast<int>(limit * kFps) && fm->isAppeared; ++i) Frames(1);
    }
    [[nodiscard]] bool Returning() const { return model->GetComponent<Animator>()->GetBool("Return"); }

    AnimatorControllerAsset controller;
    GameManager* manager = nullptr;
    Player* hero = nullptr;
    GameObject* model = nullptr;
};

// The model is hidden until the visit is due; it then comes from the entry point, drops exactly five
// bombs at least two seconds apart, flies out with "Return" set and hides again.
TEST_F(FlyingScene, AVisitDropsExactlyFiveBombsThenFliesBackOutAndHides) {
    FlyingMachine* fm = Machine(4.0f);
    hero->isShielded = true;  // the bombs land on him; this test only counts them
    EXPECT_FALSE(model->activeSelf());
    Seconds(3.75f);
    EXPECT_FALSE(fm->isAppeared);
    Frames(1);
    ASSERT_TRUE(fm->isAppeared);
    EXPECT_TRUE(model->activeSelf());
    EXPECT_EQ(fm->attackCount, 0);

    std::vector<double> dropTimes;
    int seen = 0;
    while (fm->attackCount < FlyingMachine::kBombsPerVisit && dropTimes.size() < 10) {
        Frames(1);
        if (CopyCounter::made != seen) {
            seen = CopyCounter::made;
            dropTimes.push_back(Time::time);
            EXPECT_FALSE(Returning()) << "a bomb dropped on the way out";
            EXPECT_LT(Vector3::Distance(model->transform()->position(), fm->secondPoint->position()),
                      FlyingMachine::kDropRange);
        }
    }
    ASSERT_EQ(dropTimes.size(), 5u);
    for (size_t i = 1; i < dropTimes.size(); ++i) EXPECT_GT(dropTimes[i] - dropTimes[i - 1], 2.0);

    Frames(1);
    EXPECT_TRUE(Returning());
    UntilGone(fm);
    EXPECT_FALSE(fm->isAppeared);
    EXPECT_FALSE(model->activeSelf());
    EXPECT_EQ(CopyCounter::made, 5);
    EXPECT_EQ(fm->attackCount, 5);
    // Hidden it drops nothing more until the next visit.
    Seconds(5.0f);
    EXPECT_EQ(CopyCounter::made, 5);
}

// While it hovers it faces the hero, level, and follows him round.
TEST_F(FlyingScene, ItTurnsLevelToFaceTheHero) {
    FlyingMachine* fm = Machine(1.0f);
    hero->isShielded = true;
    hero->transform()->set_position({0, 0, 10});
    Seconds(4.0f);
    ASSERT_TRUE(fm->isAppeared);
    const Vector3 toHero = Vector3{0, 0, 10} - model->transform()->position();
    const Vector3 facing = model->transform()->forward();
    EXPECT_NEAR(facing.y, 0.0f, 1e-5f);
    EXPECT_GT(Vector3::Dot(facing, Vector3{toHero.x, 0, toHero.z}.normalized()), 0.999f);
    hero->transform()->set_position({-10, 0, 0});
    Frames(1);
    EXPECT_LT(model->transform()->forward().x, -0.99f);
}

// The delays between visits: 30, then 20, then 15 for good; any other value set on the object is
// kept for every visit.
struct ScheduleCase {
    const char* name;
    float first;
    std::vector<float> afterEachVisit;
};

class Schedule : public FlyingScene, public ::testing::WithParamInterface<ScheduleCase> {};

TEST_P(Schedule, TheDelayShortensThirtyToTwentyToFifteenAndKeepsAnyOther) {
    const ScheduleCase& c = GetParam();
    FlyingMachine* fm = Machine(c.first);
    hero->isShielded = true;
    for (float expected : c.afterEachVisit) {
        const double since = Time::time;
        for (int i = 0; i < 400 && !fm->isAppeared; ++i) Frames(1);
        ASSERT_TRUE(fm->isAppeared);
        EXPECT_NEAR(Time::time - since, fm->appearTime, 0.3) << "the visit came after its delay";
        UntilGone(fm);
        ASSERT_FALSE(fm->isAppeared);
        EXPECT_FLOAT_EQ(fm->appearTime, expected);
        EXPECT_TRUE(fm->IsInvoking("Appear"));
    }
}

INSTANTIATE_TEST_SUITE_P(Delays, Schedule,
                         ::testing::Values(ScheduleCase{"FromThirty", 30.0f, {20.0f, 15.0f, 15.0f}},
                                           ScheduleCase{"FromTwenty", 20.0f, {15.0f, 15.0f}},
                                           ScheduleCase{"Custom", 12.0f, {12.0f, 12.0f}}),
                         [](const auto& p) { return std::string(p.param.name); });

// A visit that comes due on the revive screen or after game over is dropped, and none follows it:
// not even once a revived run is under way again.
class OffTheRun : public FlyingScene, public ::testing::WithParamInterface<GameState> {};

TEST_P(OffTheRun, AVisitDueOutsideARunDoesNotHappenAndIsNotRescheduled) {
    FlyingMachine* fm = Machine(5.0f);
    Seconds(2.0f);
    manager->set_GameState(GetParam());
    Seconds(4.0f);
    EXPECT_FALSE(fm->isAppeared);
    EXPECT_FALSE(model->activeSelf());
    EXPECT_FALSE(fm->IsInvoking("Appear"));
    manager->set_GameState(GameState::GameStart);
    Seconds(60.0f);
    EXPECT_FALSE(fm->isAppeared);
    EXPECT_EQ(CopyCounter::made, 0);
}

INSTANTIATE_TEST_SUITE_P(States, OffTheRun, ::testing::Values(GameState::Revive, GameState::GameOver),
                         [](const auto& p) {
                             return std::string(p.param == GameState::Revive ? "Revive" : "GameOver");
                         });

// What holds a visit: a boss arriving (bossEntry) or a dead hero. Under it the machine stays where it
// is and its bomb timer stands still; once it lifts the bombing goes on. A visit whose flight out
// ends while it holds schedules no further visit.
struct HoldCase {
    const char* name;
    void (*hold)(GameManager&, Player&, bool on);
};

class Hold : public FlyingScene, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(Hold, AVisitHoversWithoutBombingWhileHeldAndEndsTheScheduleIfItEndsHeld) {
    FlyingMachine* fm = Machine(1.0f);
    hero->isShielded = true;
    for (int i = 0; i < 40 * kFps && CopyCounter::made < 2; ++i) Frames(1);
    ASSERT_EQ(CopyCounter::made, 2);
    GetParam().hold(*manager, *hero, true);
    const Vector3 at = model->transform()->position();
    const float timer = fm->t;
    Seconds(10.0f);
    EXPECT_EQ(CopyCounter::made, 2);
    EXPECT_FLOAT_EQ(fm->t, timer);
    EXPECT_EQ(model->transform()->position(), at);
    EXPECT_TRUE(fm->isAppeared);

    GetParam().hold(*manager, *hero, false);
    for (int i = 0; i < 40 * kFps && fm->attackCount < FlyingMachine::kBombsPerVisit; ++i) Frames(1);
    EXPECT_EQ(CopyCounter::made, 5);
    // On the way out the hold does not stop it, but the visit it ends is the last.
    GetParam().hold(*manager, *hero, true);
    UntilGone(fm);
    EXPECT_FALSE(fm->isAppeared);
    EXPECT_FALSE(fm->IsInvoking("Appear"));
    GetParam().hold(*manager, *hero, false);
    Seconds(60.0f);
    EXPECT_FALSE(fm->isAppeared);
}

INSTANTIATE_TEST_SUITE_P(
    Holds, Hold,
    ::testing::Values(HoldCase{"BossEntry", [](GameManager& m, Player&, bool on) { m.bossEntry = on; }},
                      HoldCase{"HeroDead", [](GameManager&, Player& h, bool on) { h.isDead = on; }}),
    [](const auto& p) { return std::string(p.param.name); });

// Enabled on the home screen, the machine waits for the run: the first visit comes appearTime after
// the run starts, however long the menus took.
TEST_F(FlyingScene, BeforeAnyRunTheFirstVisitIsCountedFromTheRunsStart) {
    FlyingMachine* fm = Machine(5.0f, GameState::Initialized);
    Seconds(40.0f);
    EXPECT_FALSE(fm->isAppeared);
    manager->set_GameState(GameState::GameStart);
    Seconds(4.75f);
    EXPECT_FALSE(fm->isAppeared);
    Seconds(0.5f);
    EXPECT_TRUE(fm->isAppeared);
}

// Only the machine's bomb earns the Garuda flag: the same body thrown by anything else kills the
// hero just as well but leaves the flag unset.
struct KillCase {
    const char* name;
    bool byMachine;
    bool flag;
};

class BombKill : public FlyingScene, public ::testing::WithParamInterface<KillCase> {};

TEST_P(BombKill, OnlyAKillByTheMachinesBombSetsTheGarudaFlag) {
    FlyingMachine* fm = Machine(1000.0f);
    hero->maxHealth = hero->health = 5;
    model->transform()->set_position({0, 6, 0});
    model->SetActive(true);
    Frames(1);
    if (GetParam().byMachine) {
        fm->DropBomb();
    } else {
        Projectile* p = Instantiate(fm->projectilePrefab.get(), fm->projectileSpawnPoint->position(),
                                    Quaternion::identity());
        p->Launch(hero->transform()->position(), 30.0f, 5);
    }
    for (int i = 0; i < 3 * kFps && !hero->isDead; ++i) Frames(1);
    EXPECT_TRUE(hero->isDead);
    EXPECT_EQ(manager->get_GameState(), GameState::GameOver);
    EXPECT_EQ(AchievementData::GarudaKill(), GetParam().flag);
}

INSTANTIATE_TEST_SUITE_P(Throwers, BombKill,
                         ::testing::Values(KillCase{"MachineBomb", true, true},
                                           KillCase{"OtherThrow", false, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// A bomb's landing mark: laid on the ground under the hero at the release, small at first and full
// grown as the bomb lands; when the bomb bursts the blast sounds through the SoundManager and the
// mark goes.
TEST_F(FlyingScene, EachBombMarksItsLandingSpotGrowingAsItFallsAndSoundsItsBlast) {
    GameObject* sm = GameObject::Create("SoundManager");
    auto* source = sm->AddComponent<AudioSource>();
    source->playOnAwake = false;
    sm->AddComponent<SoundManager>()->audioSource = source;

    FlyingMachine* fm = Machine(1000.0f);
    hero->isShielded = true;
    hero->transform()->set_position({3, 0, 1});
    fm->releaseSound = AudioClip::Create("whistle", std::vector<float>(100, 0.1f));
    GameObject* markTemplate = Template("Mark");
    markTemplate->transform()->set_localScale({2, 1, 2});
    auto* mark = markTemplate->AddComponent<BombMarker>();
    mark->startSize = 0.25f;
    mark->blastSound = AudioClip::Create("blast", std::vector<float>(100, 0.1f));
    fm->bombMarker = mark;
    model->transform()->set_position({0, 6, 0});
    model->SetActive(true);
    Frames(1);
    (void)AudioSystem::Current().TakePlaybacks();

    fm->DropBomb();
    auto marks = Runtime::Current().FindObjectsOfType<BombMarker>();
    ASSERT_EQ(marks.size(), 1u);
    BombMarker* placed = marks.front();
    EXPECT_NEAR(placed->transform()->position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(placed->transform()->position().z, 1.0f, 1e-4f);
    EXPECT_NEAR(placed->transform()->position().y, 0.0f, 0.1f);
    EXPECT_NEAR(placed->transform()->localScale().x, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(placed->Reach(), 1.0f);
    EXPECT_GT(placed->fallTime, 0.5f);

    Frames(2);
    const float grown = placed->transform()->localScale().x;
    EXPECT_GT(grown, 0.5f);
    EXPECT_LT(grown, 2.0f);
    std::vector<std::string> heard;
    for (const Playback& p : AudioSystem::Current().TakePlaybacks()) heard.push_back(p.clip);
    EXPECT_EQ(heard, std::vector<std::string>{"whistle"});

    Ref<BombMarker> watch(placed);
    for (int i = 0; i < 4 * kFps && watch; ++i) Frames(1);
    EXPECT_FALSE(watch) << "the mark outlived its bomb";
    heard.clear();
    for (const Playback& p : AudioSystem::Current().TakePlaybacks()) heard.push_back(p.clip);
    EXPECT_EQ(heard, std::vector<std::string>{"blast"});
}

// A bomb that never comes down (it hit nothing on its way) takes its mark with it quietly, soon
// after it was due.
TEST_F(FlyingScene, AMarkWhoseBombNeverLandsGoesQuietlyAfterItWasDue) {
    GameObject* markTemplate = Template("Mark");
    auto* mark = markTemplate->AddComponent<BombMarker>();
    mark->blastSound = AudioClip::Create("blast", std::vector<float>(100, 0.1f));
    GameObject* stray = GameObject::Create("Stray");
    BombMarker* placed = Instantiate(mark, Vector3{0, 0, 0}, Quaternion::identity());
    placed->Watch(stray, 1.0f);
    Ref<BombMarker> watch(placed);
    (void)AudioSystem::Current().TakePlaybacks();
    Seconds(1.25f);
    EXPECT_TRUE(watch);
    EXPECT_FLOAT_EQ(placed->Progress(), 1.0f);
    Seconds(0.5f);
    EXPECT_FALSE(watch);
    EXPECT_TRUE(AudioSystem::Current().TakePlaybacks().empty());
}

}  // namespace
