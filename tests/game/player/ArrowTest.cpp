#include "game/player/Arrow.h"
#include "game/player/SoundManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Transform.h"
#include "tests/game/player/PlayerTestSupport.h"

using namespace velkor;
using namespace VelkorProject;
using namespace VelkorProject::playertest;

namespace {

// Arrows along +z from the origin. At 30 frames a second and speed 30 an arrow moves one unit a
// frame, and its ray reaches 1.5 + 1 units ahead.
class ArrowFlight : public GameFixture {
   protected:
    void SetUp() override {
        GameFixture::SetUp();
        impact = rt.CreateDetached("Impact");
        rt.MakeTemplate(impact, "test/impact");
        GameObject* t = rt.CreateDetached("Arrow");
        proto = t->AddComponent<Arrow>();
        proto->ImpactParticle = impact;
        rt.MakeTemplate(t, "test/arrow");
    }

    Arrow* Fire(Vector3 from = {0, 0, 0}, float speed = 30.0f, int damage = 7, float range = 30.0f) {
        Arrow* a = Instantiate(proto, from, Quaternion::identity());
        a->SetParameters(speed, damage, range);
        return a;
    }
    static bool Flying(const Ref<Arrow>& a) { return a && a->state() == Arrow::State::Flying; }
    static GameObject* Impact() { return GameObject::Find("Impact(Clone)"); }

    GameObject* impact = nullptr;
    Arrow* proto = nullptr;
};

TEST_F(ArrowFlight, FliesStraightAndIsRemovedAfterRangeOverSpeed) {
    Ref<Arrow> a = Fire({0, 1, 0}, 30.0f, 1, 15.0f);  // 0.5 s
    a->transform()->set_eulerAngles({0, 90, 0});
    Frames(6);
    ASSERT_TRUE(a);
    EXPECT_NEAR(a->transform()->position().x, 6.0f, 1e-3f);
    EXPECT_NEAR(a->transform()->position().y, 1.0f, 1e-5f);
    EXPECT_NEAR(a->transform()->position().z, 0.0f, 1e-4f);
    Frames(8);  // 14 frames: 0.47 s
    EXPECT_TRUE(a);
    Frames(3);  // 0.57 s
    EXPECT_FALSE(a);
}

TEST_F(ArrowFlight, TheRemovalTimeIsFixedWhenTheArrowFirstBecomesActive) {
    Ref<Arrow> a = Fire({0, 0, 0}, 30.0f, 1, 3.0f);  // 0.1 s
    Frames(1);
    a->SetParameters(30.0f, 1, 300.0f);  // too late to extend the flight
    Frames(4);
    EXPECT_FALSE(a);
}

struct HitCase {
    const char* name;
    int layer;
    bool isTrigger;
    int mask;
    bool hits;
};

class ArrowHit : public ArrowFlight, public ::testing::WithParamInterface<HitCase> {};

TEST_P(ArrowHit, HitsWhatItsRayReachesOnItsLayersAndStops) {
    const HitCase& c = GetParam();
    HitRecorder* target = Target("Target", {0, 0, 9.9f}, {1, 1, 1}, c.layer);  // face at z = 9.4
    target->GetComponent<BoxCollider>()->isTrigger = c.isTrigger;
    proto->collisionMask.value = c.mask;
    proto->impactForce = 2.0f;
    Ref<Arrow> a = Fire();
    Frames(7);  // the seventh frame's ray starts at z = 6 and reaches 8.5
    EXPECT_TRUE(target->hits.empty());
    Frames(1);  // from z = 7 it reaches 9.5
    if (!c.hits) {
        Frames(3);
        EXPECT_TRUE(target->hits.empty());
        EXPECT_TRUE(Flying(a));
        EXPECT_EQ(Impact(), nullptr);
        return;
    }
    ASSERT_EQ(target->hits.size(), 1u);
    const Hit& h = target->hits[0];
    EXPECT_EQ(h.damage, 7);
    EXPECT_NEAR(h.point.z, 9.4f, 1e-3f);
    EXPECT_LT(Vector3::Distance(h.direction, {0, 0, 2}), 1e-5f);
    EXPECT_EQ(h.attacker, "");
    // The arrow is gone at the end of the hit's frame; the effect sits skinWidth ahead of where
    // the arrow was when its ray struck.
    EXPECT_FALSE(a);
    GameObject* effect = Impact();
    ASSERT_NE(effect, nullptr);
    EXPECT_NEAR(effect->transform()->position().z, 8.5f, 1e-3f);
    EXPECT_EQ(effect->transform()->rotation(), Quaternion::identity());
    Frames(1);
    EXPECT_EQ(target->hits.size(), 1u);
    Seconds(2.8f);
    EXPECT_NE(Impact(), nullptr);
    Seconds(0.3f);
    EXPECT_EQ(Impact(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Layers, ArrowHit,
                         ::testing::Values(HitCase{"Solid", 8, false, 1 << 8, true},
                                           HitCase{"Trigger", 8, true, 1 << 8, true},
                                           HitCase{"OtherLayer", 9, false, 1 << 8, false},
                                           HitCase{"EveryLayer", 9, false, -1, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ArrowFlight, AnObjectThatCannotBeHurtStillStopsTheArrowAndShowsTheEffect) {
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->set_position({0, 0, 4});
    wall->AddComponent<BoxCollider>();
    Ref<Arrow> a = Fire();
    Frames(3);  // by the third frame the ray has reached the face at z = 3.5
    EXPECT_NE(Impact(), nullptr);
    EXPECT_FALSE(a);
}

TEST_F(ArrowFlight, APassThroughArrowHitsInEveryFrameItsRayTouchesTheTarget) {
    HitRecorder* target = Target("Target", {0, 0, 9.9f});  // from z = 9.4 to 10.4
    proto->passThroughObjects = true;
    proto->ImpactParticle = nullptr;
    Ref<Arrow> a = Fire();
    Frames(15);
    // From z = 7, 8 and 9 the ray reaches the face; from 10 on it starts inside or beyond.
    ASSERT_EQ(target->hits.size(), 3u);
    EXPECT_EQ(target->hits[1].frame, target->hits[0].frame + 1);
    EXPECT_EQ(target->hits[2].frame, target->hits[0].frame + 2);
    ASSERT_TRUE(a);
    EXPECT_NEAR(a->transform()->position().z, 15.0f, 1e-3f);
}

TEST_F(ArrowFlight, AnArrowCreatedInsideATargetHitsItWhenItFirstBecomesActive) {
    HitRecorder* target = Target("Target", {0, 0, 10}, {2, 2, 2});
    Ref<Arrow> a = Fire({0, 0, 10.2f});
    const long long created = Time::frameCount;
    Frames(1);
    ASSERT_EQ(target->hits.size(), 1u);
    EXPECT_EQ(target->hits[0].frame, created + 1);
    EXPECT_NEAR(target->hits[0].point.z, 10.2f, 1e-5f);
    EXPECT_FALSE(a);
    // Placed from where the arrow was created: it did not fly on in that frame.
    ASSERT_NE(Impact(), nullptr);
    EXPECT_NEAR(Impact()->transform()->position().z, 11.7f, 1e-4f);
    Frames(1);
    EXPECT_EQ(target->hits.size(), 1u);
}

struct PairCase {
    const char* name;
    float enemyZ;
    float wallZ;
    bool enemyHit;
};

class NearerOfTwo : public ArrowFlight, public ::testing::WithParamInterface<PairCase> {};

// Both targets lie within the first frame's ray (from z = 3 to 5.5).
TEST_P(NearerOfTwo, OnlyTheNearerTargetIsHit) {
    HitRecorder* enemy = Target("Enemy", {0, 0, GetParam().enemyZ}, {1, 1, 0.2f});
    HitRecorder* wall = Target("Wall", {0, 0, GetParam().wallZ}, {1, 1, 0.2f});
    Ref<Arrow> a = Fire({0, 0, 3});
    Frames(3);
    EXPECT_EQ(enemy->hits.size(), GetParam().enemyHit ? 1u : 0u);
    EXPECT_EQ(wall->hits.size(), GetParam().enemyHit ? 0u : 1u);
    EXPECT_FALSE(a);
}

INSTANTIATE_TEST_SUITE_P(Order, NearerOfTwo,
                         ::testing::Values(PairCase{"EnemyFirst", 4.4f, 5.2f, true},
                                           PairCase{"WallFirst", 5.2f, 4.4f, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ArrowFlight, TheShootSoundPlaysOnceOnTheSharedSource) {
    GameObject* sm = GameObject::Create("SoundManager");
    auto* source = sm->AddComponent<AudioSource>();
    source->playOnAwake = false;
    auto* sounds = sm->AddComponent<SoundManager>();
    sounds->audioSource = source;
    Frames(1);
    Fire();
    Frames(1);
    EXPECT_FALSE(source->isPlaying());  // no clip on this arrow

    proto->arrowShootSound = AudioClip::Create("twang", std::vector<float>(AudioClip::kFrequency, 0.1f));
    Fire();
    Frames(1);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(SoundManager::instance, sounds);
}

TEST_F(ArrowFlight, WithoutASoundManagerTheArrowStillFlies) {
    proto->arrowShootSound = AudioClip::Create("twang", std::vector<float>(100, 0.1f));
    Ref<Arrow> a = Fire();
    Frames(2);
    ASSERT_TRUE(a);
    EXPECT_NEAR(a->transform()->position().z, 2.0f, 1e-3f);
}

// Arrows are pooled: the second shot below reuses the first one's storage and must fly, hit and
// expire exactly as the first did.
TEST_F(ArrowFlight, AnArrowTakenFromThePoolFliesAndHitsAsTheFirstDid) {
    HitRecorder* target = Target("Target", {0, 0, 9.9f});
    struct Shot {
        long long framesToHit;
        Vector3 point;
        int damage;
    };
    auto shoot = [&](int damage) {
        const size_t before = target->hits.size();
        Ref<Arrow> a = Fire({0, 0, 0}, 30.0f, damage, 30.0f);
        EXPECT_EQ(a->state(), Arrow::State::Created);
        const long long created = Time::frameCount;
        Frames(1);
        EXPECT_TRUE(Flying(a));
        for (int i = 0; i < 20 && target->hits.size() == before; ++i) Frames(1);
        EXPECT_FALSE(a);
        if (target->hits.size() != before + 1) return Shot{-1, {}, 0};
        const Hit& h = target->hits.back();
        return Shot{h.frame - created, h.point, h.damage};
    };
    const Shot first = shoot(7);
    ASSERT_EQ(Runtime::Current().PooledCopyCount(), 1u);
    const Shot second = shoot(4);
    EXPECT_EQ(first.framesToHit, 8);
    EXPECT_EQ(second.framesToHit, first.framesToHit);
    EXPECT_LT(Vector3::Distance(second.point, first.point), 1e-5f);
    EXPECT_EQ(second.damage, 4);

    // A reused arrow fixes its own removal time: the earlier life's is gone with it.
    Ref<Arrow> far = Fire({0, 5, 0}, 30.0f, 1, 30.0f);  // 1 s, nothing in the way
    EXPECT_EQ(Runtime::Current().PooledCopyCount(), 0u);
    Frames(29);
    EXPECT_TRUE(Flying(far));
    Frames(3);
    EXPECT_FALSE(far);
}

}  // namespace
