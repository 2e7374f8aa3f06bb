/*
 * Fires the hero's Brahmastra and checks when, whom and how often it strikes. Recorders stand in
 * for enemies and keep their hits, so each test fires, lets game time run, then reads the lists.
 * The checks bracket the strike between 0.4 and 0.6 seconds after firing.
 */
#include "game/enemies/Enemy.h"
#include "tests/game/player/HeroFixture.h"

using namespace velkor;
using namespace VelkorProject;
using namespace VelkorProject::playertest;

namespace {

// An enemy that only writes down the hits it is dealt.
class BlowRecorder : public Enemy {
   public:
    std::vector<Hit> hits;
    void TakeHit(int damage, Vector3 hitPoint, Vector3 hitDirection, std::string attacker) override {
        // The base TakeHit is not called, so 1000 damage takes nothing from the recorder and a
        // repeated blow would be listed too.
        hits.push_back({damage, hitPoint, hitDirection, std::move(attacker), Time::frameCount});
    }
};

TEST_F(Hero, TheBrahmastraStrikesEveryActiveEnemyAfterHalfASecond) {
    auto* near = GameObject::Create("Near")->AddComponent<BlowRecorder>();
    auto* far = GameObject::Create("Far")->AddComponent<BlowRecorder>();
    GameObject* asleep = GameObject::Create("Asleep");
    auto* hidden = asleep->AddComponent<BlowRecorder>();
    asleep->SetActive(false);
    Frames(1);

    player->FireBrahmastra();
    Seconds(0.4f);
    EXPECT_TRUE(near->hits.empty());
    Seconds(0.2f);
    for (BlowRecorder* e : {near, far}) {
        // Stops the test here on an empty list, since the lines below read hits[0].
        ASSERT_EQ(e->hits.size(), 1u);
        EXPECT_EQ(e->hits[0].damage, 1000);
        EXPECT_EQ(e->hits[0].point, Vector3::zero());
        EXPECT_EQ(e->hits[0].direction, Vector3::zero());
        EXPECT_EQ(e->hits[0].attacker, "");
    }
    EXPECT_TRUE(hidden->hits.empty());
    Seconds(1.0f);
    EXPECT_EQ(near->hits.size(), 1u);  // one blow per firing
}

TEST_F(Hero, TheBrahmastraWaitsWhileTheGameIsPaused) {
    auto* enemy = GameObject::Create("Enemy")->AddComponent<BlowRecorder>();
    player->FireBrahmastra();
    Time::timeScale = 0.0f;
    // Four times the half-second delay, so a timer that ignored timeScale would have struck by
    // now.
    Seconds(2.0f);
    EXPECT_TRUE(enemy->hits.empty());
    Time::timeScale = 1.0f;
    Seconds(0.6f);
    EXPECT_EQ(enemy->hits.size(), 1u);
}

TEST_F(Hero, TheBrahmastraWithNoEnemiesChangesNothing) {
    player->FireBrahmastra();
    Seconds(1.0f);
    EXPECT_EQ(player->health, 100);
    EXPECT_FALSE(player->isDead);
    EXPECT_EQ(manager->get_GameState(), GameState::Initialized);
}

}  // namespace
