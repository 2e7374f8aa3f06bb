#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/HUD.h"
#include "game/enemies/Boss.h"
#include "game/enemies/Hammer.h"
#include "game/enemies/Tackle.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/game/enemies/BossFixture.h"

using namespace velkor;
using namespace VelkorProject;
using namespace VelkorProject::test;

namespace {

class BossFight : public BossScene {
   protected:
    // The base layer's states the boss went through, one entry per visit, while stepping `seconds`.
    std::vector<std::string> Watch(Boss* boss, float seconds) {
        std::vector<std::string> visits;
        const int frames = static_cast<int>(seconds * kFps);
        for (int i = 0; i < frames && boss; ++i) {
            Frames(1);
            const std::string now = boss->animator->currentState();
            if (visits.empty() || visits.back() != now) visits.push_back(now);
        }
        return visits;
    }
};

// The hero stands in reach: three punches leave, then the fourth decision is a super attack, and the
// super attacks come in their cycle.
TEST_F(BossFight, ThreePunchesThenEachSuperAttackInTurn) {
    Floor();
    Player* hero = Hero({0, 0, 3});
    hero->maxHealth = hero->health = 100000;  // he takes every blow and stays
    Boss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    PastEntry();
    std::vector<std::string> seen = Watch(boss, 40.0f);
    std::vector<std::string> order;
    int punches = 0;
    for (const std::string& s : seen) {
        if (s == "Punch") ++punches;
        if (s == "HammerAttack" || s == "MissileAttack" || s == "BullRun") {
            EXPECT_EQ(punches, 3) << "before " << s;
            punches = 0;
            order.push_back(s);
        }
    }
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(order[0], "HammerAttack");
    EXPECT_EQ(order[1], "MissileAttack");
    EXPECT_EQ(order[2], "BullRun");
    EXPECT_LT(hero->health, hero->maxHealth) << "the punches landed";
}

TEST_F(BossFight, OnlyTheAttacksThatSayItCanBeHurtLetArrowsThrough) {
    Floor();
    Hero({0, 0, 3});
    Boss* boss = MakeBoss();
    boss->attackDelay = 1000.0f;  // no punch gets in the way
    PastEntry();
    ASSERT_EQ(boss->animator->currentState(), "Idle");
    EXPECT_FALSE(boss->canBeDamaged);
    EXPECT_FALSE(boss->hUD->gameObject()->activeSelf()) << "the bars show only while it can be hurt";
    boss->TakeHit(50, {}, {}, "");
    EXPECT_EQ(boss->health, boss->maxHealth);

    boss->animator->SetInteger("SuperAttack", 0);
    boss->animator->SetBool("superattack", true);
    Frames(6);  // past the cross-fade
    ASSERT_EQ(boss->animator->currentState(), "HammerAttack");
    EXPECT_TRUE(boss->canBeDamaged);
    EXPECT_TRUE(boss->hUD->gameObject()->activeSelf());
    boss->TakeHit(50, {}, {}, "");
    EXPECT_EQ(boss->health, boss->maxHealth - 50);
    Seconds(2.5f);
    EXPECT_FALSE(boss->animator->GetBool("superattack")) << "the slam's end ends the super attack";
    EXPECT_FALSE(boss->canBeDamaged);
}

// The angry phase halves the game's time scale and doubles the boss's own animation; it is undone
// however the boss goes, and a pause is never lifted by the boss.
struct AngryCase {
    const char* name;
    bool kill;  // killed by a hit, else removed with Destroy
};

class BossAnger : public BossScene, public ::testing::WithParamInterface<AngryCase> {
   protected:
    Boss* AngryBoss() {
        Floor();
        Hero({0, 0, 30});
        Boss* boss = MakeBoss();
        PastEntry();
        boss->health = boss->maxHealth / 3;
        Frames(3);
        return boss;
    }
};

TEST_P(BossAnger, TheSlowDownEndsWithTheBoss) {
    Boss* boss = AngryBoss();
    ASSERT_TRUE(boss->animator->GetBool("Angry"));
    EXPECT_FLOAT_EQ(Time::timeScale, 0.5f);
    EXPECT_FLOAT_EQ(boss->animator->speed(), 2.0f);
    EXPECT_TRUE(boss->angryArrow->activeSelf());
    if (GetParam().kill) {
        boss->alwaysDamagable = true;
        boss->canBeDamaged = true;
        boss->TakeHit(boss->maxHealth, {}, {}, "");
        ASSERT_TRUE(boss->isDead);
    } else {
        Destroy(boss->gameObject());
    }
    Frames(2);
    EXPECT_EQ(rt.FindObjectsOfType<Boss>().size(), 0u);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, BossAnger,
                         ::testing::Values(AngryCase{"Killed", true}, AngryCase{"Removed", false}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(BossAnger, APauseIsNeverLiftedAndTheAngerWearsOff) {
    Boss* boss = AngryBoss();
    ASSERT_FLOAT_EQ(Time::timeScale, 0.5f);
    Time::timeScale = 0.0f;  // the pause menu
    Frames(10);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.0f);
    Destroy(boss->gameObject());
    Frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.0f) << "a boss removed under a pause leaves the pause";
    Time::timeScale = 1.0f;  // the pause menu's Resume

    Boss* second = MakeBoss({5, 0, 0});
    PastEntry();
    second->health = second->maxHealth / 3;
    Frames(3);
    ASSERT_FLOAT_EQ(Time::timeScale, 0.5f);
    // The angry state lasts 8 s of the boss's double-speed animation: 16 s of half-speed game time.
    for (int i = 0; i < 30 * kFps && second->animator->GetBool("Angry"); ++i) Frames(1);
    EXPECT_FALSE(second->animator->GetBool("Angry"));
    Frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    EXPECT_FLOAT_EQ(second->animator->speed(), 1.0f);
    EXPECT_FALSE(second->angryArrow->activeSelf());
}

TEST_F(BossFight, ACalmBossLeavesOtherTimeScalesAloneAndStandsStillUnderAPause) {
    Floor();
    Hero({0, 0, 3});
    Boss* boss = MakeBoss();
    PastEntry();
    Time::timeScale = 0.8f;
    Frames(5);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.8f);
    Time::timeScale = 0.0f;
    const float t = boss->_t;
    Frames(10);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.0f);
    EXPECT_FLOAT_EQ(boss->_t, t);
}

// The hammer and the charge hurt the hero only; anything else they touch takes 0 and is pushed.
struct WeaponCase {
    const char* name;
    bool hammer;
};

class BossWeapons : public BossScene, public ::testing::WithParamInterface<WeaponCase> {};

TEST_P(BossWeapons, HurtOnlyTheHeroAndPushEveryone) {
    Floor();
    Player* hero = Hero({0, 0, 40});
    Boss* boss = MakeBoss();
    PastEntry();
    // Something else that can be hit: another boss (an Enemy) with a free body.
    Boss* other = MakeBoss({30, 0, 0});
    other->alwaysDamagable = true;
    auto* freeBody = other->GetComponent<Rigidbody>();
    freeBody->isKinematic = false;
    freeBody->useGravity = false;
    Frames(1);
    other->canBeDamaged = true;

    Collider* heroCollider = hero->GetComponent<Collider>();
    Collider* otherCollider = other->GetComponent<Collider>();
    const int heroBefore = hero->health;
    const int otherBefore = other->health;
    if (GetParam().hammer) {
        Hammer* hammer = boss->GetComponentInChildren<Hammer>();
        ASSERT_NE(hammer, nullptr);
        hammer->OnTriggerEnter(heroCollider);
        hammer->OnTriggerEnter(otherCollider);
        EXPECT_EQ(heroBefore - hero->health, hammer->damage);
    } else {
        Tackle* tackle = boss->GetComponentInChildren<Tackle>();
        ASSERT_NE(tackle, nullptr);
        tackle->OnTriggerEnter(heroCollider);
        tackle->OnTriggerEnter(otherCollider);
        EXPECT_EQ(heroBefore - hero->health, tackle->damage);
    }
    EXPECT_EQ(other->health, otherBefore) << "0 damage for anything but the hero";
    const Vector3 v = freeBody->velocity();
    EXPECT_GT(std::fabs(v.x), 0.1f) << "pushed sideways (the weapons' right is world x here)";
    EXPECT_NEAR(v.z, 0.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, BossWeapons,
                         ::testing::Values(WeaponCase{"Hammer", true}, WeaponCase{"Tackle", false}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(BossFight, TheHammerSlamHurtsTheHeroInFrontAndStopsAtTheShockWave) {
    Floor();
    Player* hero = Hero({0, 0, 3.2f});
    Boss* boss = MakeBoss();
    boss->attackDelay = 1000.0f;
    PastEntry();
    Hammer* hammer = boss->GetComponentInChildren<Hammer>();
    ASSERT_FALSE(hammer->_collider->enabled()) << "harmless outside the slam";
    const int before = hero->health;
    boss->animator->SetInteger("SuperAttack", 0);
    boss->animator->SetBool("superattack", true);
    Frames(3);
    EXPECT_TRUE(hammer->_collider->enabled());
    Seconds(1.5f);
    EXPECT_FALSE(hammer->_collider->enabled()) << "off once the shock wave went";
    EXPECT_TRUE(hammer->hammerShockwave->gameObject()->activeSelf());
    EXPECT_EQ(hero->health, before - hammer->damage) << "one blow per slam";
}

// The charge runs at 12 units per second and ends on "Terrain"; without terrain it lasts as long as
// the bull-run state.
TEST_F(BossFight, TheChargeEndsOnTerrainOrWithItsState) {
    Floor();
    Hero({0, 0, -40});
    Boss* boss = MakeBoss();
    PastEntry();
    GameObject* wall = GameObject::Create("Wall");
    wall->set_tag("Terrain");
    wall->set_layer(LayerMask::NameToLayer("Obstacle"));
    wall->transform()->set_position({0, 1, 9});
    wall->AddComponent<BoxCollider>()->size = {10, 2, 1};
    boss->transform()->set_rotation(Quaternion::identity());
    // As the boss asks for it: it stands while the super attack runs.
    boss->animator->SetBool("superattack", true);
    boss->animator->Play("BullRun");
    Frames(2);
    ASSERT_TRUE(boss->animator->GetBool("BullRun"));
    Seconds(1.0f);
    EXPECT_FALSE(boss->animator->GetBool("BullRun")) << "stopped by the wall";
    const float stoppedAt = boss->transform()->position().z;
    EXPECT_GT(stoppedAt, 5.0f);
    EXPECT_LT(stoppedAt, 8.5f) << "before it went through";
    Frames(3);
    EXPECT_EQ(boss->animator->currentState(), "Dizzy");
    EXPECT_NEAR(boss->transform()->position().z, stoppedAt, 0.05f);

    // Facing the open floor: the whole state, 2.2 s at 12 units per second.
    Destroy(wall);
    boss->transform()->set_position({0, 0, 0});
    boss->transform()->set_rotation(Quaternion::Euler(0, 180, 0));
    boss->animator->SetBool("superattack", true);
    boss->animator->Play("BullRun");
    Seconds(3.0f);
    EXPECT_FALSE(boss->animator->GetBool("BullRun"));
    EXPECT_NEAR(boss->transform()->position().z, -2.2f * Tackle::kChargeSpeed, 1.0f);
}

// Each blow is heard: the roar as it arrives, the thud of its landing and of every slam, a whoosh
// for every missile that leaves.
TEST_F(BossFight, ItsArrivalSlamsAndMissilesAreHeard) {
    Floor();
    Hero({0, 0, 3.2f});
    auto count = [](const std::vector<Playback>& heard, const std::string& clip) {
        int n = 0;
        for (const Playback& p : heard) n += p.clip == clip ? 1 : 0;
        return n;
    };
    (void)AudioSystem::Current().TakePlaybacks();
    Boss* boss = MakeBoss();
    boss->attackDelay = 1000.0f;
    Frames(1);
    std::vector<Playback> heard = AudioSystem::Current().TakePlaybacks();
    EXPECT_EQ(count(heard, "boss_roar"), 1);
    PastEntry();
    heard = AudioSystem::Current().TakePlaybacks();
    EXPECT_EQ(count(heard, "hammer_thud"), 1) << "the landing";
    for (int slam = 0; slam < 2; ++slam) {
        boss->animator->SetInteger("SuperAttack", 0);
        boss->animator->SetBool("superattack", true);
        Seconds(2.5f);
        heard = AudioSystem::Current().TakePlaybacks();
        EXPECT_EQ(count(heard, "hammer_thud"), 1) << "slam " << slam;
    }
    boss->animator->SetInteger("SuperAttack", 1);
    boss->animator->SetBool("superattack", true);
    Seconds(3.0f);
    heard = AudioSystem::Current().TakePlaybacks();
    EXPECT_GE(count(heard, "missile_whoosh"), 8);
}

}  // namespace
