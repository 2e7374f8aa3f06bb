// What the player sees of a collectible being taken: a copy flies into the hero and sparkles there,
// while the collectible's own rules (credited at the touch, gone when its fly-in reaches him) stay
// exactly as they are without the look.

#include <gtest/gtest.h>

#include "game/collectibles/FlyToHero.h"
#include "game/collectibles/Pickup.h"
#include "game/collectibles/PickupFlight.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "tests/game/collectibles/CollectiblesFixture.h"

using namespace velkor;
using namespace VelkorProject;

namespace {

// Adds a hand-built flight template and pickups with or without it. The same pickup can then be
// run both ways side by side, which shows whether the look changes the rules.
class Flight : public collecttest::Collectibles {
   protected:
    void SetUp() override {
        Collectibles::SetUp();
        // The flight template, kept inactive as a scene keeps one.
        look = GameObject::Create("Look");
        look->SetActive(false);
        auto* fly = look->AddComponent<FlyToHero>();
        GameObject* orb = GameObject::Create("Orb");
        orb->transform()->SetParent(look->transform(), false);
        orb->AddComponent<MeshFilter>()->mesh = "sphere";
        orb->AddComponent<MeshRenderer>();
        GameObject* sparkle = GameObject::Create("Sparkle");
        sparkle->transform()->SetParent(look->transform(), false);
        auto* burst = sparkle->AddComponent<ParticleSystem>();
        // With no automatic start, a burst seen playing at the end was started by the arrival.
        burst->playOnAwake = false;
        fly->body = orb;
        fly->burst = burst;
    }
    // Both variants have the same trigger, mesh and amount and differ only in the PickupFlight
    // component and the object's name.
    Pickup* Health(Vector3 at, bool withLook) {
        GameObject* go = GameObject::Create(withLook ? "WithLook" : "Plain");
        go->transform()->set_position(at);
        go->AddComponent<SphereCollider>()->isTrigger = true;
        go->AddComponent<MeshFilter>()->mesh = "sphere";
        go->AddComponent<MeshRenderer>();
        auto* p = go->AddComponent<Pickup>();
        p->healthAmount = 10;
        if (withLook) {
            auto* f = go->AddComponent<PickupFlight>();
            f->flight = look;
            f->color = {1, 0.2f, 0.2f, 1};
        }
        return p;
    }
    // Returns the first flight in the scene, or null if there is none. The inactive template does
    // not count, which is why the null check after lingering can pass while the template still
    // exists.
    static FlyToHero* Flying() {
        auto all = FindObjectsOfType<FlyToHero>();
        return all.empty() ? nullptr : all.front();
    }
    GameObject* look = nullptr;
};

TEST_F(Flight, TheLookFliesIntoTheHeroAndTheCreditKeepsItsMoment) {
    player->transform()->set_position({2, 0, 0});
    player->health = 40;
    // Both lie on the same point and are touched in the same frame, so their fly-ins cover the
    // same distance. Each credits 10, which takes the health from 40 to 50 and then 60.
    Ref<Pickup> plain = Health({2, 0, 5}, false);
    Ref<Pickup> shown = Health({2, 0, 5}, true);
    Frames(1);

    shown->OnTriggerEnter(HeroBody());
    EXPECT_EQ(player->health, 50) << "credited at the touch";
    plain->OnTriggerEnter(HeroBody());
    EXPECT_EQ(player->health, 60);
    Frames(1);
    FlyToHero* fly = Flying();
    ASSERT_NE(fly, nullptr);
    EXPECT_FALSE(shown->GetComponent<MeshRenderer>()->enabled()) << "the copy carries the look";
    EXPECT_TRUE(fly->GetComponentInChildren<MeshRenderer>()->material().color == (Color{1, 0.2f, 0.2f, 1}))
        << "tinted in the pickup's colour";

    // The hero walks on; the look follows him and ends at his chest.
    player->transform()->set_position({-3, 0, 1});
    // Starts at 1 for the frame already run after the touch. The limit of 60 ends the loop if the
    // flight never arrives, and the assertion after it then fails.
    int frames = 1;
    bool plainGone = false, shownGone = false;
    for (; !fly->arrived && frames < 60; ++frames) {
        Frames(1);
        if (!plain && !plainGone) plainGone = true;
        if (!shown && !shownGone) shownGone = true;
        // Compared in every frame, so a look that delayed or hastened the removal by even one
        // frame would fail.
        EXPECT_EQ(plainGone, shownGone) << "both collectibles vanish in the same frame, frame " << frames;
        EXPECT_EQ(player->health, 60);
    }
    ASSERT_TRUE(fly->arrived);
    // The collectibles must be gone by the time the look arrives; the copy does not keep them
    // alive.
    EXPECT_TRUE(plainGone && shownGone);
    EXPECT_GT(frames, 5) << "the flight is seen, not skipped";
    // The target is worked out from where the hero stands now, not from where he was touched, so a
    // flight aimed at the old place would miss.
    const Vector3 chest = player->transform()->position() + fly->targetOffset;
    EXPECT_NEAR((fly->transform()->position() - chest).magnitude(), 0.0f, 1e-4f);
    EXPECT_FALSE(fly->body->activeSelf());
    EXPECT_TRUE(fly->burst->isPlaying());
    Seconds(1.0f);
    EXPECT_EQ(Flying(), nullptr) << "removed after lingering";
    EXPECT_EQ(player->health, 60);
}

TEST_F(Flight, ADelayedFlightWaitsWhereItLiesAndOneWithoutLingerStays) {
    GameObject* coin = GameObject::Create("Coin");
    coin->transform()->set_position({4, 0, 4});
    // The flight is put straight on a scene object, with no collectible and with body and burst
    // left unassigned, so it has to manage without them.
    auto* fly = coin->AddComponent<FlyToHero>();
    fly->delay = 0.5f;
    fly->duration = 0.3f;
    fly->linger = -1.0f;
    // At 0.4 seconds the delay of 0.5 is still running, so the coin has not moved. Arrival is due
    // at 0.5 + 0.3 = 0.8, and the next check comes at 0.9.
    Seconds(0.4f);
    EXPECT_EQ(coin->transform()->position(), (Vector3{4, 0, 4}));
    Seconds(0.5f);
    ASSERT_TRUE(fly->arrived);
    const Vector3 chest = player->transform()->position() + fly->targetOffset;
    EXPECT_NEAR((coin->transform()->position() - chest).magnitude(), 0.0f, 1e-4f);
    // A negative linger means the object is not removed after arrival, so it must still be found
    // two seconds later.
    Seconds(2.0f);
    EXPECT_NE(Flying(), nullptr);
}

}  // namespace
