/*
 * Checks the static `instance` slot that one component of a type holds at a time. A small local
 * component shows the bare rules: the newest claim takes the slot, and only the present holder
 * empties it. The sound player and the hero are then checked through two slots each, their own and
 * that of the base they implement. Every velkor::Destroy is followed by one stepped frame before a
 * slot is read again.
 */
#include <gtest/gtest.h>

#include "game/GameTypes.h"
#include "game/common/ISoundManager.h"
#include "game/common/SingleInstance.h"
#include "game/player/Player.h"
#include "game/player/SoundManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "tests/support/ProcessStateScope.h"

using namespace velkor;
using namespace VelkorProject;

namespace {

// A class that claims its slot when created and gives it back when destroyed, as the game's do.
class Beacon : public Component, public SingleInstance<Beacon> {
   public:
    // Runs inside AddComponent when the object is active, so the tests can read the slot straight
    // away without a frame.
    void Awake() override { ClaimInstance(); }
    void OnDestroy() override { ReleaseInstance(); }
};

class SingleInstances : public ::testing::Test {
   protected:
    void SetUp() override {
        RegisterGameTypes();
        TypeRegistry::Register<Beacon>("SingleInstanceTestBeacon");
    }
    void Frame() { rt.StepHeadless(); }

    // Declared before rt, so it is built first and destroyed last, after the runtime has gone.
    velkor::testing::ProcessStateScope state;
    Runtime rt;
};

TEST_F(SingleInstances, TheNewestClaimWinsAndOnlyTheHolderEmptiesTheSlot) {
    auto* first = GameObject::Create("First")->AddComponent<Beacon>();
    EXPECT_EQ(Beacon::instance, first);
    auto* second = GameObject::Create("Second")->AddComponent<Beacon>();
    EXPECT_EQ(Beacon::instance, second);

    // The replaced one going away leaves the newer one in place.
    velkor::Destroy(first->gameObject());
    Frame();
    EXPECT_EQ(Beacon::instance, second);

    velkor::Destroy(second->gameObject());
    Frame();
    EXPECT_EQ(Beacon::instance, nullptr);
}

TEST_F(SingleInstances, AnInactiveObjectClaimsNothingUntilItWakes) {
    GameObject* go = GameObject::Create("Sleeper");
    go->SetActive(false);
    auto* beacon = go->AddComponent<Beacon>();
    EXPECT_EQ(Beacon::instance, nullptr);
    go->SetActive(true);
    EXPECT_EQ(Beacon::instance, beacon);
}

TEST_F(SingleInstances, TheSoundPlayerIsTheSameObjectThroughItsContract) {
    auto* sounds = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    EXPECT_EQ(SoundManager::instance, sounds);
    // The cast matters: a base part of an object may lie at another address than the object
    // itself.
    EXPECT_EQ(ISoundManager::instance, static_cast<ISoundManager*>(sounds));
    velkor::Destroy(sounds->gameObject());
    Frame();
    EXPECT_EQ(SoundManager::instance, nullptr);
    EXPECT_EQ(ISoundManager::instance, nullptr);
}

TEST_F(SingleInstances, TheHeroIsTheSameObjectThroughHisContract) {
    auto* hero = GameObject::Create("Hero")->AddComponent<Player>();
    EXPECT_EQ(Player::instance, hero);
    EXPECT_EQ(HeroBase::instance, static_cast<HeroBase*>(hero));
    // A second hero (a scene reload creates the new one before the old one goes) takes both slots.
    auto* next = GameObject::Create("Hero")->AddComponent<Player>();
    velkor::Destroy(hero->gameObject());
    Frame();
    // The old hero's release must clear neither slot, as both now belong to `next`.
    EXPECT_EQ(Player::instance, next);
    EXPECT_EQ(HeroBase::instance, static_cast<HeroBase*>(next));
}

}  // namespace
