/*
 * Checks who may take a collectible, what it credits and when it disappears. The tests lay
 * pickups, runes and relics in the hero's scene and mostly call OnTriggerEnter by hand, which
 * credits the hero at once. Frames then advance the fly-in, at whose end the clip plays and the
 * object is removed. The last test lets the physics world deliver the contact instead.
 * Collectibles that may vanish are held in a Ref, which turns empty on removal, and Played hands
 * out each clip name once, so its calls must follow the order of events.
 */
#include <gtest/gtest.h>

#include "game/collectibles/Pickup.h"
#include "game/collectibles/Relic.h"
#include "game/collectibles/Rune.h"
#include "game/progression/AchievementData.h"
#include "game/progression/SavedKeys.h"
#include "platform/core/Random.h"
#include "tests/game/collectibles/CollectiblesFixture.h"

using namespace velkor;
using namespace VelkorProject;

namespace {

// Adds builders for collectibles to the shared hero scene. They return plain pointers, so a test
// that outlives the object must store the result in a Ref.
class Collecting : public collecttest::Collectibles {
   protected:
    // Builds a collectible with a trigger collider and a clip called after the object, such as
    // HealthPickup_clip, so that Played shows which one sounded.
    template <typename T>
    T* Lying(const char* name, Vector3 position) {
        GameObject* go = GameObject::Create(name);
        go->transform()->set_position(position);
        auto* trigger = go->AddComponent<SphereCollider>();
        trigger->isTrigger = true;
        T* c = go->AddComponent<T>();
        c->clip = Clip(std::string(name) + "_clip");
        return c;
    }
    Pickup* HealthPickup(int amount, Vector3 position = {0, 0, 5}) {
        Ref<Pickup> p = Lying<Pickup>("HealthPickup", position);
        p->healthAmount = amount;
        return p;
    }
    Pickup* ManaPickup(int amount, Vector3 position = {0, 0, 5}) {
        Ref<Pickup> p = Lying<Pickup>("ManaPickup", position);
        p->manaAmount = amount;
        return p;
    }
    // The type is set before any frame has run, because a Random rune picks its kind in its first
    // frame or at an earlier touch.
    Rune* RuneOf(Rune::Type type) {
        Rune* r = Lying<Rune>("Rune", {0, 0, 5});
        r->runeType = type;
        r->HealthStone = Stone("HealthStone", r);
        r->ManaStone = Stone("ManaStone", r);
        return r;
    }
    static GameObject* Stone(const char* name, Component* owner) {
        GameObject* s = GameObject::Create(name);
        s->transform()->SetParent(owner->transform(), false);
        return s;
    }
    // Works only through a Ref, which tests false once its object is destroyed; a plain pointer
    // would dangle.
    template <typename T>
    static bool Gone(const Ref<T>& c) {
        return !c;
    }
};

TEST_F(Collecting, OnlyTheHerosBodyCollects) {
    player->health = 40;
    Ref<Pickup> pickup = HealthPickup(25);
    Frames(1);

    GameObject* stranger = GameObject::Create("Untagged");  // a hero's body, but not tagged as one
    stranger->AddComponent<Player>();
    // Keeps the fixture's hero as the shared instance, whatever adding a second Player did to it.
    Player::instance = player;
    pickup->OnTriggerEnter(stranger->AddComponent<SphereCollider>());
    GameObject* enemy = GameObject::Create("Enemy");
    pickup->OnTriggerEnter(enemy->AddComponent<SphereCollider>());
    GameObject* impostor = GameObject::Create("Decoy");  // tagged like the hero, but no hero
    impostor->set_tag("Player");
    pickup->OnTriggerEnter(impostor->AddComponent<SphereCollider>());
    pickup->OnTriggerEnter(nullptr);  // a body destroyed before its contact was delivered
    // Gives a wrongly accepted contact time to show itself as a fly-in or a removal.
    Frames(3);
    EXPECT_FALSE(pickup->collected());
    EXPECT_EQ(player->health, 40);
    EXPECT_TRUE(pickup->GetComponent<SphereCollider>()->enabled());
    EXPECT_EQ(pickup->transform()->parent(), nullptr);

    // The same pickup still works after the four refused contacts: 40 + 25 = 65.
    pickup->OnTriggerEnter(HeroBody());
    EXPECT_TRUE(pickup->collected());
    EXPECT_EQ(player->health, 65);
}

TEST_F(Collecting, TakenOnceRidingOnTheHeroThenVanishingWithItsClip) {
    player->transform()->set_position({2, 0, 0});
    Ref<Pickup> pickup = HealthPickup(10, {2, 0, 5});
    player->health = 50;
    Frames(1);

    pickup->OnTriggerEnter(HeroBody());
    pickup->OnTriggerEnter(HeroBody());  // a second contact buffered in the same step
    // 50 + 10 = 60; crediting the second contact as well would give 70.
    EXPECT_EQ(player->health, 60);
    EXPECT_FALSE(pickup->GetComponent<SphereCollider>()->enabled());
    EXPECT_EQ(pickup->transform()->parent(), player->transform());
    EXPECT_FLOAT_EQ(pickup->transform()->position().x, 2.0f) << "the world position is kept";
    EXPECT_FLOAT_EQ(pickup->transform()->localPosition().z, 5.0f);

    // The hero walks on: the pickup follows him while it closes in at 50 units per second.
    player->transform()->set_position({-3, 0, 0});
    // One frame is 1/30 second, so each closes 50/30, about 1.67 units: the distance goes from 5
    // to 3.33, 1.67 and 0 in three frames.
    Frames(1);
    ASSERT_FALSE(Gone(pickup));
    EXPECT_NEAR(pickup->transform()->localPosition().z, 5.0f - 50.0f / 30.0f, 1e-4);
    // The hero moved 5 units to the left, and the pickup, being his child, went from x = 2 to x =
    // -3 with him.
    EXPECT_FLOAT_EQ(pickup->transform()->position().x, -3.0f);
    EXPECT_TRUE(Played().empty());
    Frames(1);
    // About 1.67 units remain after the second frame, too far for it to vanish yet.
    ASSERT_FALSE(Gone(pickup));
    Frames(1);  // at 0 units: sound and removal
    EXPECT_TRUE(Gone(pickup));
    EXPECT_EQ(Played(), std::vector<std::string>{"HealthPickup_clip"});
    EXPECT_EQ(player->health, 60);
}

TEST_F(Collecting, ACollectibleWithoutClipOrSoundPlayerStillVanishes) {
    Ref<Pickup> pickup = ManaPickup(5, {0, 0, 0.5f});
    pickup->clip = nullptr;
    Ref<Relic> relic = Lying<Relic>("Relic", {0, 0, 0.5f});
    // The pickup now lacks both clip and player, while the relic still has a clip but nothing to
    // play it on.
    Destroy(sounds->gameObject());
    Frames(1);
    pickup->OnTriggerEnter(HeroBody());
    relic->OnTriggerEnter(HeroBody());
    Frames(1);
    EXPECT_TRUE(Gone(pickup));
    EXPECT_TRUE(Gone(relic));
    EXPECT_TRUE(Played().empty());
}

TEST_F(Collecting, PickupsRefillAndShowOnlyTheirOwnEffect) {
    // From 30, the cases give 30 + 25 = 55 health and 30 + 40 = 70 mana; in the last one 30 + 90 =
    // 120 is cut to the maximum of 100.
    struct Case {
        const char* name;
        int healthAmount, manaAmount;
        int health, mana;  // afterwards, from 30 / 30 of 100
        bool healthShown, manaShown;
    } cases[] = {
        {"health", 25, 0, 55, 30, true, false},
        {"mana", 0, 40, 30, 70, false, true},
        {"both, clamped", 90, 90, 100, 100, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player->health = 30;
        player->mana = 30;
        // Effects and highlights left over from the case before would otherwise pass for this
        // pickup's own.
        player->healthParticle->Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
        player->manaParticle->Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
        Frames(1);
        StopHighlights({healthFill, manaFill});
        Ref<Pickup> p = HealthPickup(c.healthAmount);
        p->manaAmount = c.manaAmount;
        p->OnTriggerEnter(HeroBody());
        EXPECT_EQ(player->health, c.health);
        EXPECT_EQ(player->mana, c.mana);
        EXPECT_EQ(player->healthParticle->isPlaying(), c.healthShown);
        EXPECT_EQ(player->manaParticle->isPlaying(), c.manaShown);
        EXPECT_EQ(Highlighted(healthFill), c.healthAmount != 0) << "the health bar is left alone";
        // Lets the fly-in finish within its own case, so nothing is still riding on the hero when
        // the next one resets the bars.
        Frames(6);
        EXPECT_TRUE(Gone(p));
    }
}

TEST_F(Collecting, ARandomRuneSettlesOnOneKindAndItsLookMatchesItsRefill) {
    int healthRunes = 0;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        Random::InitState(seed);
        player->health = 10;
        player->mana = 10;
        Ref<Rune> rune = RuneOf(Rune::Type::Random);
        // 10 + 50 = 60 stays under the cap of 100, so the check sees the amount itself and not
        // just a full bar.
        rune->fillAmount = 50;
        Frames(1);
        ASSERT_NE(rune->runeType, Rune::Type::Random);
        const bool health = rune->runeType == Rune::Type::Health;
        healthRunes += health ? 1 : 0;
        EXPECT_EQ(rune->HealthStone->activeSelf(), health);
        EXPECT_EQ(rune->ManaStone->activeSelf(), !health);
        rune->OnTriggerEnter(HeroBody());
        EXPECT_EQ(player->health, health ? 60 : 10);
        EXPECT_EQ(player->mana, health ? 10 : 60);
        Frames(6);
    }
    // Both kinds must turn up among the twelve seeds; a rune that always settled on the same one
    // would pass every check inside the loop.
    EXPECT_GT(healthRunes, 0);
    EXPECT_LT(healthRunes, 12);
}

TEST_F(Collecting, AFixedRuneKeepsItsKind) {
    for (Rune::Type type : {Rune::Type::Health, Rune::Type::Mana}) {
        Ref<Rune> rune = RuneOf(type);
        Frames(1);
        EXPECT_EQ(rune->runeType, type);
        EXPECT_EQ(rune->HealthStone->activeSelf(), type == Rune::Type::Health);
        EXPECT_EQ(rune->ManaStone->activeSelf(), type == Rune::Type::Mana);
    }
}

TEST_F(Collecting, RunesCountForTheRunAndTheAchievements) {
    // The total starts at 7 and the best run at 2, while the fixture sets this run's counter to 0.
    // The first rune gives 8 in total and a run of 1, which does not beat 2. Two more give 10 in
    // total and a run of 3, which becomes the new best.
    AchievementData::set_RuneCount(7);
    AchievementData::set_HighestRuneCount(2);
    player->health = 30;
    Rune* first = RuneOf(Rune::Type::Health);
    Frames(1);
    first->OnTriggerEnter(HeroBody());
    EXPECT_EQ(player->health, 100);
    EXPECT_TRUE(player->healthParticle->isPlaying());
    EXPECT_FALSE(player->manaParticle->isPlaying());
    EXPECT_EQ(GameManager::runeCollectCount, 1);
    EXPECT_EQ(AchievementData::RuneCount(), 8);
    EXPECT_EQ(AchievementData::HighestRuneCount(), 2) << "a best run is never lowered";

    for (int i = 0; i < 2; ++i) {
        Rune* more = RuneOf(Rune::Type::Mana);
        Frames(1);
        more->OnTriggerEnter(HeroBody());
    }
    EXPECT_EQ(GameManager::runeCollectCount, 3);
    EXPECT_EQ(AchievementData::RuneCount(), 10);
    EXPECT_EQ(AchievementData::HighestRuneCount(), 3);
}

TEST_F(Collecting, ARuneTakenByTheDeadHeroCountsButRefillsNothing) {
    // The blow far exceeds his health, which stops at 0. The rune must leave it there while the
    // run counter still goes up.
    player->UpdateHealth(-1000, "");
    ASSERT_TRUE(player->isDead);
    Ref<Rune> rune = RuneOf(Rune::Type::Health);
    Frames(1);
    rune->OnTriggerEnter(HeroBody());
    EXPECT_EQ(player->health, 0);
    EXPECT_EQ(GameManager::runeCollectCount, 1);
    Frames(6);
    EXPECT_TRUE(Gone(rune));
}

TEST_F(Collecting, ARuneTouchedBeforeItsFirstFrameStillGivesItsOwnKind) {
    Random::InitState(3);
    player->mana = 0;
    player->health = 20;
    Ref<Rune> rune = RuneOf(Rune::Type::Random);
    // No frame runs between creation and contact, so the touch itself has to settle the kind
    // before refilling. Otherwise the rune would still be Random here.
    rune->OnTriggerEnter(HeroBody());
    ASSERT_NE(rune->runeType, Rune::Type::Random);
    const bool health = rune->runeType == Rune::Type::Health;
    EXPECT_EQ(player->health, health ? 100 : 20);
    EXPECT_EQ(player->mana, health ? 0 : 100);
}

TEST_F(Collecting, TwoRelicsInOneFrameAddTwoToTheBalanceAndTheRunCounter) {
    // The saved balance and the run counter start apart, at 4 and 0, so two relics must give 6 and
    // 2. A relic that overwrote the other's change within the frame would leave 5 or 1.
    SavedKeys::RelicCount.SetInt(4);
    relicManager->relicOnMap = 3;
    GameObject* spot = GameObject::Create("Spot");
    Ref<Relic> a = Lying<Relic>("RelicA", {0, 0, 3});
    Ref<Relic> b = Lying<Relic>("RelicB", {0, 0, 4});
    a->transform()->SetParent(spot->transform(), true);
    b->transform()->SetParent(spot->transform(), true);
    Frames(1);
    a->OnTriggerEnter(HeroBody());
    b->OnTriggerEnter(HeroBody());
    EXPECT_EQ(SavedKeys::RelicCount.GetInt(), 6);
    EXPECT_EQ(relicManager->relicCollected, 2);
    EXPECT_EQ(relicManager->relicCountText->text(), "2/3");
    // A taken relic moves from its spot to the hero at the touch, so the spot is empty before the
    // relics are removed.
    EXPECT_EQ(spot->transform()->childCount(), 0) << "taking the relics frees their spot";
    Frames(4);
    EXPECT_TRUE(Gone(a));
    EXPECT_TRUE(Gone(b));
}

// Through the physics world: a pickup dropped onto the hero is taken in the first physics step and,
// being within 1 unit, vanishes in that frame.
TEST_F(Collecting, APickupDroppedOnTheHeroIsTakenInTheFirstStep) {
    // Called for its side effect: the hero needs a collider before the physics world can report a
    // contact with him.
    HeroBody();
    player->mana = 20;
    Frames(1);
    Ref<Pickup> pickup = ManaPickup(30, {0, 0, 0.5f});
    GameObject* bystander = GameObject::Create("Bystander");
    bystander->transform()->set_position({0, 0, 20});
    bystander->AddComponent<SphereCollider>();
    velkor::testing::AddBody(bystander, velkor::testing::Floating());
    // Lies on the same point as the bystander, so those two do overlap, yet it must stay
    // uncollected and the hero's mana must stay at 20 + 30 = 50.
    Pickup* untouched = ManaPickup(30, {0, 0, 20});
    Frames(1);
    EXPECT_EQ(player->mana, 50);
    EXPECT_TRUE(Gone(pickup));
    EXPECT_EQ(Played(), std::vector<std::string>{"ManaPickup_clip"});
    Frames(3);
    EXPECT_FALSE(untouched->collected()) << "only the hero collects";
    EXPECT_EQ(player->mana, 50);
}

}  // namespace
