/*
 * Checks that an enemy's animation key frames reach the hub's events and that enemies subscribe to
 * those events only while enabled. One table pairs the name a clip calls with the event it must
 * raise, and the first two tests walk that table against a bare hub. The clip test then drives the
 * fixture's real animator, so a trigger goes through the clip and the hub to a counting listener.
 * The remaining tests count the listeners on the attack event while enemies are disabled,
 * deactivated and destroyed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/enemies/EnemyAnimationEvents.h"
#include "game/enemies/Enemy_Archer.h"
#include "game/enemies/Enemy_Mage.h"
#include "game/enemies/Enemy_Melee.h"
#include "platform/core/MethodCall.h"
#include "tests/game/enemies/EnemyFixture.h"

using namespace velkor;
using namespace VelkorProject;
using namespace VelkorProject::test;

namespace {

struct Hook {
    const char* method;
    // A pointer to member rather than to one event, so the same row works on whichever hub a test
    // creates, through hub->*event.
    Event<> EnemyAnimationEvents::*event;
};

const Hook kHooks[] = {
    {"AttackEvent", &EnemyAnimationEvents::_AttackEvent},
    {"LandEvent", &EnemyAnimationEvents::_LandEvent},
    {"AngryStartEvent", &EnemyAnimationEvents::_AngryStartEvent},
    {"AngryEndEvent", &EnemyAnimationEvents::_AngryEndEvent},
    {"HammerShockwaveEvent", &EnemyAnimationEvents::_HammerShockwaveEvent},
    {"MissileAttackStartEvent", &EnemyAnimationEvents::_MissileAttackStartEvent},
    {"MissileAttackEndEvent", &EnemyAnimationEvents::_MissileAttackEndEvent},
};

class AnimationEvents : public EnemyScene {};

// Each key-frame name, called the way clips call it, raises its own event and no other.
TEST_F(AnimationEvents, EachOperationRaisesOnlyItsOwnEvent) {
    auto* hub = GameObject::Create("Model")->AddComponent<EnemyAnimationEvents>();
    int counts[std::size(kHooks)] = {};
    // Each listener copies its index but refers to the shared array, so counts must outlive the
    // calls below.
    for (size_t i = 0; i < std::size(kHooks); ++i) (hub->*kHooks[i].event).Add([&counts, i] { ++counts[i]; });
    for (size_t i = 0; i < std::size(kHooks); ++i) {
        EXPECT_EQ(SendMessage(hub->gameObject(), kHooks[i].method), 1) << kHooks[i].method;
        // Counts are never reset, so after call i the first i + 1 entries are 1 and the rest 0.
        // After the third call they read 1, 1, 1, 0, 0, 0, 0; a wrong or doubled event breaks the
        // pattern at once.
        for (size_t j = 0; j < std::size(kHooks); ++j)
            EXPECT_EQ(counts[j], j <= i ? 1 : 0) << kHooks[i].method << " raised " << kHooks[j].method;
    }
}

TEST_F(AnimationEvents, WithoutListenersTheOperationsDoNothing) {
    auto* hub = GameObject::Create("Model")->AddComponent<EnemyAnimationEvents>();
    for (const Hook& h : kHooks) {
        std::string error;
        // An event with no listeners must still count as a successful call, otherwise a clip
        // played on an unsubscribed model would report an error.
        EXPECT_TRUE(CallMethodByName(hub, h.method, {}, &error)) << error;
        EXPECT_TRUE((hub->*h.event).Empty());
    }
}

// The attack key frame of the model's clip reaches the variant through the hub.
TEST_F(AnimationEvents, TheAttackClipCallsTheHubAtItsKeyFrame) {
    Enemy* e = MakeEnemy<Enemy_Melee>({0, 0, 0});
    int attacks = 0;
    e->enemyAnimationEvents->_AttackEvent.Add([&] { ++attacks; });
    e->animator->SetTrigger("attack");
    // The clip lasts 0.5 s with its event at half, so at 0.25 s. Six frames at 30 fps stop short
    // of it, the next six pass it, and the last second runs beyond the return to Idle to show that
    // one trigger gives one call.
    Seconds(0.2f);
    EXPECT_EQ(attacks, 0);
    Seconds(0.2f);
    EXPECT_EQ(attacks, 1);
    Seconds(1.0f);
    EXPECT_EQ(attacks, 1);
}

struct VariantCase {
    const char* name;
    // Takes the base scene because the fixture that has MakeOf is declared further down and itself
    // needs this type as its parameter.
    std::function<Enemy*(EnemyScene&)> make;
};

class VariantSubscription : public EnemyScene, public ::testing::WithParamInterface<VariantCase> {
   public:
    // MakeEnemy is protected in the base, so this public wrapper is what the lambdas in the
    // parameter list can reach. Their downcast holds because the test passes its own fixture.
    template <typename E>
    Enemy* MakeOf() {
        return MakeEnemy<E>({0, 0, 0});
    }
};

TEST_P(VariantSubscription, SubscribesWhileEnabledOnly) {
    Enemy* e = GetParam().make(*this);
    // This reference points into the hub on the enemy's model child, so it must not be read once
    // the enemy is destroyed.
    Event<>& attack = e->enemyAnimationEvents->_AttackEvent;
    EXPECT_EQ(attack.Count(), 1u);
    e->set_enabled(false);
    EXPECT_EQ(attack.Count(), 0u);
    e->set_enabled(true);
    EXPECT_EQ(attack.Count(), 1u) << "enabled again: one subscription, not two";
    e->gameObject()->SetActive(false);
    EXPECT_EQ(attack.Count(), 0u);
    e->gameObject()->SetActive(true);
    EXPECT_EQ(attack.Count(), 1u);
    Destroy(e->gameObject());
    Frames(1);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, VariantSubscription,
    ::testing::Values(VariantCase{"Archer",
                                  [](EnemyScene& s) {
                                      return static_cast<VariantSubscription&>(s).MakeOf<Enemy_Archer>();
                                  }},
                      VariantCase{"Mage",
                                  [](EnemyScene& s) {
                                      return static_cast<VariantSubscription&>(s).MakeOf<Enemy_Mage>();
                                  }},
                      VariantCase{"Melee",
                                  [](EnemyScene& s) {
                                      return static_cast<VariantSubscription&>(s).MakeOf<Enemy_Melee>();
                                  }}),
    [](const auto& c) { return std::string(c.param.name); });

// The hub outliving the enemy must not call into it.
TEST_F(AnimationEvents, AHubLeftBehindNoLongerCallsADestroyedEnemy) {
    auto* hub = GameObject::Create("SharedModel")->AddComponent<EnemyAnimationEvents>();
    Enemy* e = MakeEnemy<Enemy_Archer>({0, 0, 0});
    e->enemyAnimationEvents = hub;
    // Assigning the field alone moves no subscription; switching off and on makes the enemy
    // subscribe to the hub it now holds.
    e->set_enabled(false);
    e->set_enabled(true);
    ASSERT_EQ(hub->_AttackEvent.Count(), 1u);
    Destroy(e->gameObject());
    Frames(1);
    EXPECT_EQ(hub->_AttackEvent.Count(), 0u);
    // Raised with the enemy already gone, so a leftover listener would run on a destroyed object
    // here.
    hub->AttackEvent();
}

}  // namespace
