#include <gtest/gtest.h>

#include <vector>

#include "game/enemies/Enemy_Melee.h"
#include "platform/core/Time.h"
#include "tests/game/enemies/EnemyFixture.h"

using namespace velkor;
using namespace VelkorProject;
using namespace VelkorProject::test;

namespace {

// A hero 10 units ahead of a melee enemy on an open floor; the enemy stops 2 units short.
class EnemyChase : public EnemyScene {
   protected:
    void SetUp() override {
        EnemyScene::SetUp();
        Floor();
        manager = Manager();
        hero = Hero({0, 0, 10});
        enemy = MakeEnemy<Enemy_Melee>({0, 0, 0}, true);
        enemy->enemyAnimationEvents->_AttackEvent.Add([this] { attackFrames.push_back(Time::frameCount); });
    }

    [[nodiscard]] bool Walking() const { return enemy->animator->GetBool("walking"); }
    [[nodiscard]] bool InReach() const {
        return !enemy->agent->pathPending() && enemy->agent->hasPath() &&
               enemy->agent->remainingDistance() <= enemy->agent->stoppingDistance;
    }
    // Runs until the enemy stands in reach; the frame it got there, or -1.
    long long WalkIn() {
        for (int i = 0; i < 10 * kFps; ++i) {
            rt.StepHeadless();
            if (InReach() && !Walking()) return Time::frameCount;
        }
        return -1;
    }

    GameManager* manager = nullptr;
    Player* hero = nullptr;
    Enemy* enemy = nullptr;
    std::vector<long long> attackFrames;
};

TEST_F(EnemyChase, WalksToTheHeroThenAttacksAtOnceAndEveryAttackDelay) {
    Seconds(0.5f);
    EXPECT_TRUE(Walking());
    EXPECT_GT(enemy->transform()->position().z, 0.3f);
    EXPECT_TRUE(attackFrames.empty());

    const long long arrived = WalkIn();
    ASSERT_GT(arrived, 0);
    EXPECT_GT(arrived, 2 * kFps) << "the walk outlasts attackDelay, so t is already due on arrival";
    EXPECT_NEAR(Vector3::Distance(enemy->transform()->position(), hero->transform()->position()), 2.0f, 0.3f);

    Seconds(7.0f);
    EXPECT_FALSE(Walking());
    ASSERT_GE(attackFrames.size(), 4u);
    // t kept counting during the walk: the first blow follows arrival by the clip's wind-up only.
    EXPECT_LE(attackFrames[0] - arrived, kFps / 2);
    for (size_t i = 1; i < attackFrames.size(); ++i)
        EXPECT_NEAR(static_cast<double>(attackFrames[i] - attackFrames[i - 1]), 2.0 * kFps, 1.0)
            << "attack " << i;
    // A full look-at of the hero.
    const Vector3 toHero = (hero->transform()->position() - enemy->transform()->position()).normalized();
    EXPECT_GT(Vector3::Dot(enemy->transform()->forward(), toHero), 0.99f);
}

TEST_F(EnemyChase, AShorterAttackDelayAttacksMoreOften) {
    enemy->attackDelay = 0.8f;
    ASSERT_GT(WalkIn(), 0);
    attackFrames.clear();
    Seconds(4.0f);
    ASSERT_GE(attackFrames.size(), 4u);
    for (size_t i = 1; i < attackFrames.size(); ++i)
        EXPECT_NEAR(static_cast<double>(attackFrames[i] - attackFrames[i - 1]), 0.8 * kFps, 1.0);
}

TEST_F(EnemyChase, BossEntryFreezesEveryEnemyUntilItClears) {
    manager->bossEntry = true;
    Seconds(3.0f);
    EXPECT_FALSE(Walking());
    EXPECT_TRUE(enemy->agent->isStopped());
    EXPECT_LT(enemy->transform()->position().z, 0.1f);
    EXPECT_TRUE(attackFrames.empty());
    EXPECT_FLOAT_EQ(enemy->t, 0.0f) << "t does not run while frozen";

    manager->bossEntry = false;
    ASSERT_GT(WalkIn(), 0);
    // Frozen again in reach: no blows however long it lasts.
    Seconds(3.0f);
    const size_t before = attackFrames.size();
    EXPECT_GE(before, 1u);
    manager->bossEntry = true;
    Seconds(5.0f);
    EXPECT_EQ(attackFrames.size(), before);
    EXPECT_FALSE(Walking());
    manager->bossEntry = false;
    Seconds(2.5f);
    EXPECT_GT(attackFrames.size(), before) << "resumes when the flag clears";
}

TEST_F(EnemyChase, ADeadHeroIsNeverAttackedAgain) {
    ASSERT_GT(WalkIn(), 0);
    hero->isDead = true;
    Seconds(0.5f);  // a blow already under way may still land
    const size_t before = attackFrames.size();
    Seconds(6.0f);
    EXPECT_EQ(attackFrames.size(), before);
    EXPECT_FALSE(Walking());
    EXPECT_TRUE(enemy->agent->isStopped());
}

TEST_F(EnemyChase, AHeroWhoWalksAwayIsFollowed) {
    ASSERT_GT(WalkIn(), 0);
    hero->transform()->set_position({0, 0, -10});
    Seconds(0.5f);
    EXPECT_TRUE(Walking());
    ASSERT_GT(WalkIn(), 0);
    EXPECT_NEAR(Vector3::Distance(enemy->transform()->position(), {0, 0, -10}), 2.0f, 0.3f);
}

// A blow pushes the hero a few centimetres: the halted agent does not set off again for that, so the
// enemy must still count him in reach and go on attacking.
TEST_F(EnemyChase, AHeroPushedAHairAwayIsStillAttacked) {
    ASSERT_GT(WalkIn(), 0);
    Seconds(0.5f);
    const Vector3 enemyAt = enemy->transform()->position();
    const Vector3 away = (hero->transform()->position() - enemyAt).normalized();
    hero->transform()->set_position(hero->transform()->position() + away * 0.04f);
    attackFrames.clear();
    Seconds(4.5f);
    EXPECT_GE(attackFrames.size(), 2u);
    EXPECT_FALSE(Walking());
    EXPECT_LT(Vector3::Distance(enemy->transform()->position(), enemyAt), 0.05f) << "no step was needed";
}

}  // namespace
