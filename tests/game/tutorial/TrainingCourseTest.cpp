#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/GameTypes.h"
#include "game/collectibles/ShieldItem.h"
#include "game/loading/LoadingSceneManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerAttack.h"
#include "game/player/PlayerDive.h"
#include "game/player/PlayerPowerAttack.h"
#include "game/player/PlayerTripleAttack.h"
#include "game/progression/SavedKeys.h"
#include "game/run/GameManager.h"
#include "game/tutorial/TrainingCourse.h"
#include "game/tutorial/TutorialEnemy.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"
#include "tests/support/ShippedScene.h"

using namespace velkor;
using namespace VelkorProject;

namespace {

// The training scene as shipped, played by calling what the controls call: the hero's shots (a tap
// of each stick: an arrow at the nearest target), his dive, the item buttons.
class Training : public velkor::testing::ShippedScene {
   protected:
    static constexpr int kFps = 30;

    void SetUp() override {
        ShippedScene::SetUp();
        state.Set(Application::isDevelopmentBuild, false);
        state.Keep(GameManager::enemyDeathCount);
        state.Keep(GameManager::bossDeathCount);
        state.Keep(GameManager::runeCollectCount);
        state.Keep(GameManager::gamePlayTime);
        state.Keep(GameManager::isAlreadyRevived);
        state.Keep(LoadingSceneManager::sceneToLoad);
        // A player who reached the training has been through the welcome.
        SavedKeys::FirstRun.SetString("true");
        ASSERT_NO_FATAL_FAILURE(Load("Training"));
        ASSERT_EQ(entry->index, 7);
        course = Runtime::Current().FindObjectOfType<TrainingCourse>();
        ASSERT_NE(course, nullptr);
        hero = Player::instance;
        ASSERT_NE(hero, nullptr);
    }

    void Seconds(float s) {
        const int frames = static_cast<int>(std::lround(s * kFps));
        for (int i = 0; i < frames; ++i) rt.StepHeadless();
    }
    // Runs until the drill is `s` and it waits to be done (at most `limit` seconds).
    void Reach(TrainingStep s, float limit = 5.0f) {
        for (int i = 0; i < static_cast<int>(limit * kFps); ++i) {
            if (course->step() == s && !course->stepDone()) return;
            rt.StepHeadless();
        }
        FAIL() << "the drill " << static_cast<int>(s) << " never came";
    }
    // A tap of a stick, then time for the arrow to fly.
    template <typename Mode>
    void Tap() {
        hero->GetComponent<Mode>()->Attack(0.0f, 0.0f);
        Seconds(1.2f);
    }
    void Walk(float metres) {
        const int frames = 10;
        for (int i = 0; i < frames; ++i) {
            Vector3 at = hero->transform()->position();
            at.x += metres / frames;
            hero->transform()->set_position(at);
            rt.StepHeadless();
        }
        // The drill sees the last step in the next frame.
        rt.StepHeadless();
    }
    [[nodiscard]] std::string Prompt() const { return course->promptText->text(); }

    TrainingCourse* course = nullptr;
    Player* hero = nullptr;
};

TEST_F(Training, TheRunOpensWithTheBriefingAndTheFirstDrillComesWithThePlayScreen) {
    EXPECT_EQ(course->step(), TrainingStep::Briefing);
    EXPECT_TRUE(course->briefingPanel->activeSelf());
    EXPECT_FALSE(course->promptPanel->activeSelf());
    Seconds(0.2f);
    EXPECT_EQ(GameManager::instance->get_GameState(), GameState::GameStart);
    Reach(TrainingStep::Move);
    EXPECT_FALSE(course->briefingPanel->activeSelf());
    EXPECT_TRUE(course->promptPanel->activeSelf());
    EXPECT_TRUE(GameObject::Find("/Canvas/Play")->activeSelf());
    EXPECT_EQ(course->stepText->text(), "Drill 1 of 6");
    EXPECT_EQ(Prompt(), "Walk around the yard");
    EXPECT_NE(course->controlText->text().find("W A S D"), std::string::npos);
}

TEST_F(Training, EachDrillEndsOnlyWhenItIsDone) {
    Reach(TrainingStep::Move);
    Walk(3.0f);
    EXPECT_EQ(course->step(), TrainingStep::Move);
    EXPECT_FALSE(course->stepDone());
    EXPECT_EQ(course->progressText->text(), "3 / 6 m");
    Walk(3.2f);
    EXPECT_TRUE(course->stepDone());
    EXPECT_TRUE(course->wellDone->activeSelf());

    // Each shooting drill ignores hits by the other shots and ends at a hit by its own.
    Reach(TrainingStep::NormalShot);
    hero->transform()->set_position({0, 0, -4});
    Tap<PlayerTripleAttack>();
    Tap<PlayerPowerAttack>();
    int hits = 0;
    for (const auto& t : course->targets) hits += t->hitsTaken;
    EXPECT_GT(hits, 0);
    EXPECT_EQ(course->step(), TrainingStep::NormalShot);
    EXPECT_FALSE(course->stepDone());
    Tap<PlayerAttack>();
    EXPECT_TRUE(course->stepDone());

    Reach(TrainingStep::TripleShot);
    Tap<PlayerAttack>();
    EXPECT_FALSE(course->stepDone());
    Tap<PlayerTripleAttack>();
    EXPECT_TRUE(course->stepDone());

    Reach(TrainingStep::PowerShot);
    Tap<PlayerTripleAttack>();
    EXPECT_FALSE(course->stepDone());
    // A hit that no shot of the hero's made does not count either.
    course->targets[1]->TakeHit(1, {}, {}, "");
    Seconds(0.2f);
    EXPECT_FALSE(course->stepDone());
    Tap<PlayerPowerAttack>();
    EXPECT_TRUE(course->stepDone());

    Reach(TrainingStep::Dive);
    Seconds(1.0f);
    EXPECT_FALSE(course->stepDone());
    hero->GetComponent<PlayerDive>()->Dive();
    rt.StepHeadless();
    EXPECT_TRUE(course->stepDone());

    // No items of his own: a shield is lent for the drill, and using it ends it.
    Reach(TrainingStep::Item, 6.0f);
    EXPECT_TRUE(course->shieldLent());
    EXPECT_EQ(ShieldItem::ItemCount(), 1);
    Seconds(1.0f);
    EXPECT_FALSE(course->stepDone());
    ShieldItem::instance->Use();
    rt.StepHeadless();
    EXPECT_TRUE(course->stepDone());
    EXPECT_FALSE(course->shieldLent());
    EXPECT_EQ(ShieldItem::ItemCount(), 0);

    Reach(TrainingStep::Complete);
    EXPECT_TRUE(course->completePanel->activeSelf());
    EXPECT_FALSE(course->promptPanel->activeSelf());
    Seconds(course->endSeconds + 0.2f);
    EXPECT_EQ(LoadingSceneManager::sceneToLoad, 2);
}

TEST_F(Training, TheShootingDrillsKeepATargetStandingAndTheManaForTheirShot) {
    Reach(TrainingStep::Move);
    Walk(7.0f);
    Reach(TrainingStep::NormalShot);
    hero->transform()->set_position({0, 0, -4});
    Tap<PlayerAttack>();
    Reach(TrainingStep::TripleShot);
    for (const auto& t : course->targets) t->TakeHit(1000, {}, {}, "");
    hero->UpdateMana(-hero->maxMana);
    rt.StepHeadless();
    int standing = 0;
    for (const auto& t : course->targets) standing += t->isDead ? 0 : 1;
    EXPECT_EQ(standing, 1);
    EXPECT_EQ(hero->mana, hero->maxMana);
    // With mana for the shot, nothing is given.
    hero->UpdateMana(-hero->maxMana + 30);
    rt.StepHeadless();
    EXPECT_EQ(hero->mana, 30);
    Tap<PlayerTripleAttack>();
    EXPECT_TRUE(course->stepDone());
}

TEST_F(Training, SkipLeavesAtOnceAndGivesTheLentShieldBack) {
    Reach(TrainingStep::Move);
    Walk(7.0f);
    Reach(TrainingStep::NormalShot);
    // Straight to the item drill, as far as the lending goes.
    hero->transform()->set_position({0, 0, -4});
    Tap<PlayerAttack>();
    Reach(TrainingStep::TripleShot);
    Tap<PlayerTripleAttack>();
    Reach(TrainingStep::PowerShot);
    Tap<PlayerPowerAttack>();
    Reach(TrainingStep::Dive);
    hero->GetComponent<PlayerDive>()->Dive();
    Reach(TrainingStep::Item, 6.0f);
    ASSERT_EQ(ShieldItem::ItemCount(), 1);
    course->Skip();
    EXPECT_EQ(ShieldItem::ItemCount(), 0);
    EXPECT_EQ(LoadingSceneManager::sceneToLoad, 2);
}

}  // namespace
