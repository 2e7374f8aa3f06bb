/*
 * Strikes a TutorialEnemy with chosen damage and checks that its health, bar, hit counter and
 * "Hit" trigger move together while it stays in place and is not counted as a kill. SetUp wires
 * the target while it is inactive, wakes it and steps one frame, so a test begins with the
 * components started. Fields answer directly after a hit, but the state machine takes the trigger
 * only on a step, so the tests choose where to step. The counters they read are static and would
 * outlive a test, which is why SetUp hands them to the state scope.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/GameTypes.h"
#include "game/common/HUD.h"
#include "game/run/GameManager.h"
#include "game/tutorial/TutorialEnemy.h"
#include "platform/anim/AnimTypes.h"
#include "platform/anim/AnimationLoader.h"
#include "platform/anim/Animator.h"
#include "platform/anim/StateMachineBehaviour.h"
#include "platform/core/Application.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/ui/Slider.h"
#include "tests/support/HeroScene.h"
#include "tests/support/ProcessStateScope.h"

using namespace velkor;
using namespace VelkorProject;

namespace {

// Counts the visits of the state a "Hit" leads to: one per "Hit" the state machine received.
struct HitCounter : StateMachineBehaviour {
    // Static because the controller names the behaviour by string, so the test has no pointer to
    // the instance. SetUp puts it back to 0.
    static inline int entered = 0;
    void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override { ++entered; }
};

// Struck lasts 0.5 s and may be entered from itself. Without canTransitionToSelf, a hit one step
// after another would find Struck still playing and go uncounted.
constexpr const char* kTargetController = R"({
  "parameters": [ {"name": "Hit", "type": "trigger"} ],
  "layers": [{
    "name": "Base Layer",
    "states": [
      {"name": "Idle", "clip": {"length": 1, "loop": true}},
      {"name": "Struck", "clip": {"length": 0.5}, "behaviours": ["HitCounter"],
       "transitions": [{"destination": "Idle", "hasExitTime": true, "exitTime": 1}]}
    ],
    "anyState": [
      {"destination": "Struck", "canTransitionToSelf": true, "conditions": [{"parameter": "Hit", "mode": "If"}]}
    ]
  }]
})";

// A training target with its bar on a canvas child and its state machine, a hero in reach and a
// run controller that would count kills and make drops.
class TrainingTarget : public ::testing::Test {
   protected:
    void SetUp() override {
        RegisterGameTypes();
        RegisterAnimTypes();
        // The name must match the one under "behaviours" in the controller text.
        StateMachineBehaviours::Register<HitCounter>("HitCounter");
        state.Set(HitCounter::entered, 0);
        state.Keep(GameManager::enemyDeathCount);
        state.Keep(GameManager::bossDeathCount);
        state.Keep(GameManager::isAlreadyRevived);
        manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
        manager->rudraDrop = GameObject::Create("RudraDrop");
        hero = testsupport::MakeHero({0, 0, -4});
        auto parsed = anim::AnimationLoader::ParseController(kTargetController, "target-test.json");
        // A fatal failure here ends SetUp, and gtest then skips the test body, so no test runs on
        // an unwired target.
        ASSERT_TRUE(parsed.ok()) << parsed.Message();
        controller = AnimatorControllerAsset::FromController(parsed.controller, "animators/target-test");

        target = GameObject::Create("Target");
        // Wired before it comes to life, as a scene file would have it.
        target->SetActive(false);
        target->transform()->set_position({1, 0, 3});
        GameObject* canvas = GameObject::Create("HUDCanvas");
        canvas->transform()->SetParent(target->transform(), false);
        GameObject* bar = GameObject::Create("Bar");
        bar->transform()->SetParent(canvas->transform(), false);
        slider = bar->AddComponent<Slider>();
        HUD* hud = bar->AddComponent<HUD>();
        hud->healthSlider = slider;
        animator = target->AddComponent<Animator>();
        animator->controller = controller;
        // Only the HUD is handed over. The canvas and the animator are left for the component to
        // find, which the first test checks.
        dummy = target->AddComponent<TutorialEnemy>();
        dummy->hUD = hud;
        target->SetActive(true);
        rt.StepHeadless();
    }

    // The vector is non-zero so that the unchanged position checked after the hits means
    // something.
    void Hit(int damage) { dummy->TakeHit(damage, {}, {0, 0, 5}, ""); }

    // Declared before the runtime and so destroyed after it: the scene is gone when the scope
    // ends.
    velkor::testing::ProcessStateScope state;
    Runtime rt;
    AnimatorControllerAsset controller;
    GameManager* manager = nullptr;
    Player* hero = nullptr;
    GameObject* target = nullptr;
    Slider* slider = nullptr;
    Animator* animator = nullptr;
    TutorialEnemy* dummy = nullptr;
};

TEST_F(TrainingTarget, StandsStillWithItsBarInPlaceAndFindsItsStateMachine) {
    EXPECT_EQ(dummy->visualStateMachine.get(), animator);
    EXPECT_EQ(dummy->_huDCanvas->name(), "HUDCanvas");
    EXPECT_EQ(dummy->_huDCanvas->transform()->parent(), target->transform());
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    for (int i = 0; i < 60; ++i) rt.StepHeadless();
    EXPECT_EQ(target->transform()->position(), (Vector3{1, 0, 3}));
    EXPECT_EQ(dummy->health, 100);
}

TEST_F(TrainingTarget, EveryAcceptedHitSendsOneHitAndTheBarFollows) {
    // The cases share one target, so health carries over: 100 - 10 = 90, 0 leaves 90, -30 would
    // give 120 but stops at 100, and 100 - 45 = 55. Zero and negative damage still count as hits.
    struct Case {
        int damage;
        int health;
    } cases[] = {{10, 90}, {0, 90}, {-30, 100}, {45, 55}};
    int hits = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        Hit(c.damage);
        ++hits;
        EXPECT_EQ(dummy->health, c.health);
        EXPECT_FLOAT_EQ(slider->value(), c.health / 100.0f);
        EXPECT_EQ(dummy->hitsTaken, hits);
        // The trigger is taken during this step, so the state counter can be compared only after
        // it.
        rt.StepHeadless();
        EXPECT_EQ(HitCounter::entered, hits);
    }
    // No push, no score, no drop: the target did not move and nothing was counted.
    EXPECT_EQ(target->transform()->position(), (Vector3{1, 0, 3}));
    EXPECT_EQ(GameManager::enemyDeathCount, 0);
}

TEST_F(TrainingTarget, TheFatalHitSendsItsHitHidesTheTargetAndLaterHitsAreIgnored) {
    const Ref<GameObject> handle = target;
    Hit(60);
    // Uses up the first hit's trigger, so the one found set below can only come from the fatal
    // hit.
    rt.StepHeadless();
    // 40 is left and 70 is dealt: health stops at 0 and does not go to -30.
    Hit(70);
    EXPECT_EQ(dummy->health, 0);
    EXPECT_TRUE(dummy->isDead);
    EXPECT_FALSE(target->activeSelf());
    EXPECT_TRUE(animator->GetBool("Hit"));
    EXPECT_EQ(dummy->hitsTaken, 2);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);

    // Cleared by hand, since the hidden target has not taken it; otherwise a trigger sent by the
    // ignored hits could not be told apart.
    animator->ResetTrigger("Hit");
    Hit(5);
    // Negative damage heals a standing target but must not lift a dead one above 0.
    Hit(-50);
    EXPECT_EQ(dummy->health, 0);
    EXPECT_FALSE(animator->GetBool("Hit"));
    EXPECT_EQ(dummy->hitsTaken, 2);
    rt.StepHeadless();
    rt.StepHeadless();
    // Hidden, not destroyed, and no kill was reported for it.
    ASSERT_TRUE(handle);
    EXPECT_FALSE(target->IsDestroyScheduled());
    EXPECT_EQ(GameManager::enemyDeathCount, 0);
    EXPECT_EQ(manager->GetNearestEnemy(), nullptr);
}

TEST_F(TrainingTarget, WhileItCannotBeDamagedAHitChangesNothingAndSendsNothing) {
    dummy->canBeDamaged = false;
    Hit(40);
    EXPECT_EQ(dummy->health, 100);
    EXPECT_EQ(dummy->hitsTaken, 0);
    // Read without a step in between, because a step could take the trigger and hide that it was
    // sent.
    EXPECT_FALSE(animator->GetBool("Hit"));
}

TEST_F(TrainingTarget, AStandingTargetIsWhatATapAimsAtAndARaisedOneStandsAgain) {
    EXPECT_EQ(manager->GetNearestEnemy(), dummy);
    // Damage equal to the full health is already fatal.
    Hit(100);
    EXPECT_EQ(manager->GetNearestEnemy(), nullptr);
    dummy->Raise();
    EXPECT_TRUE(target->activeSelf());
    EXPECT_FALSE(dummy->isDead);
    EXPECT_EQ(dummy->health, 100);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    EXPECT_EQ(manager->GetNearestEnemy(), dummy);
    // Shows that the raised target takes damage again: 100 - 30 = 70.
    Hit(30);
    EXPECT_EQ(dummy->health, 70);
}

}  // namespace
