/*
 * Throws projectiles and swings a sword in a small physics scene to check where they go, whom they
 * hit and when they vanish. Some cases ask Projectile::Solve for a velocity and flight time
 * without flying anything; others build an orb, call Launch and step frames until it lands, hits
 * or expires. Contact cases run twice, with the target's layer in the collision mask and without
 * it, and read the outcome from a HitRecorder on the victim. Objects that may remove themselves
 * are watched through a Ref, which turns false once they are gone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/enemies/Projectile.h"
#include "game/enemies/Sword.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConstantForce.h"
#include "tests/game/enemies/EnemyFixture.h"
#include "tests/support/HitRecorder.h"

using namespace velkor;
using namespace VelkorProject;
using namespace VelkorProject::test;

namespace {

// Masks hold one bit per layer, so this layer is matched by 1 << 8, which is 256.
constexpr int kTargetLayer = 8;

using testsupport::Hit;
using testsupport::HitRecorder;

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Distance from p to the segment ab.
float SegmentDistance(Vector3 p, Vector3 a, Vector3 b) {
    const Vector3 ab = b - a;
    const float len2 = ab.sqrMagnitude();
    // s is how far along ab the nearest point lies, clamped to the ends. For p (0,1,0), a
    // (-1,0,0), b (3,0,0) it is 4 / 16 = 0.25, giving the point (0,0,0) and a distance of 1. A
    // zero-length segment, from a body that did not move in a frame, would divide by zero, so it
    // falls back to a.
    const float s = len2 > 0.0f ? std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return Vector3::Distance(p, a + ab * s);
}

class ProjectileScene : public EnemyScene {
   protected:
    // Gravity is a force on each orb, so a case can pick a weak pull or none. The name matters
    // too: it is what a hit reports as the attacker.
    Projectile* Orb(Vector3 at, float gravityY, const std::string& name = "Orb") {
        GameObject* go = GameObject::Create(name);
        go->transform()->set_position(at);
        velkor::testing::AddBody(go, velkor::testing::Floating());
        go->AddComponent<ConstantForce>()->force = {0, gravityY, 0};
        auto* c = go->AddComponent<SphereCollider>();
        c->isTrigger = true;
        c->radius = 0.2f;
        return go->AddComponent<Projectile>();
    }
    // How close the flight comes to `target` within `seconds` (frame positions joined by lines).
    float ClosestApproach(Projectile* p, Vector3 target, float seconds) {
        // The projectile may remove itself during a step, so the loop goes through this Ref and
        // not through p.
        Ref<GameObject> go = p->gameObject();
        Vector3 last = p->transform()->position();
        float best = Vector3::Distance(last, target);
        for (int i = 0; i < static_cast<int>(seconds * kFps) && go; ++i) {
            rt.StepHeadless();
            if (!go) break;
            const Vector3 now = go->transform()->position();
            // Measuring to the path between two frames, not just to its ends, keeps a fast orb
            // from seeming to miss a point it crossed in mid-step.
            best = std::min(best, SegmentDistance(target, last, now));
            last = now;
        }
        return best;
    }
    HitRecorder* Target(Vector3 at, int layer) {
        GameObject* go = GameObject::Create("Target");
        go->set_layer(layer);
        go->transform()->set_position(at);
        // Two high and one deep: for a target at z = 6 the near face is at z = 5.5.
        go->AddComponent<BoxCollider>()->size = {1, 2, 1};
        return go->AddComponent<HitRecorder>();
    }
    GameObject* SparkTemplate() {
        GameObject* t = rt.CreateDetached("Spark");
        rt.MakeTemplate(t, "test/Spark");
        return t;
    }
};

// The angle is in degrees above level, negative for downwards; gravity is the signed y pull, so
// -9.81 falls.
struct LandingCase {
    const char* name;
    Vector3 from;
    Vector3 target;
    float angle;
    float gravity;
};

class ProjectileLanding : public ProjectileScene, public ::testing::WithParamInterface<LandingCase> {};

// Bullet's semi-implicit steps lose about g * t * dt / 2 of height over a flight of t seconds
// (0.15 for the longest flights here); the tolerance leaves room for that and nothing more.
TEST_P(ProjectileLanding, PassesThroughItsTargetPoint) {
    const LandingCase& c = GetParam();
    Projectile* p = Orb(c.from, c.gravity);
    Frames(1);
    p->Launch(c.target, c.angle, 9);
    EXPECT_EQ(p->damage, 9);
    const Vector3 v = p->GetComponent<Rigidbody>()->velocity();
    ASSERT_TRUE(Finite(v)) << v.x << " " << v.y << " " << v.z;
    EXPECT_LT(ClosestApproach(p, c.target, 6.0f), 0.25f);
}

// With a downward pull the flight stays below its launch line, so an arc exists only if level
// distance times tan(angle) exceeds the height to gain. At 30 degrees over 5 that line rises 2.9,
// short of the 6 needed; at 45 over 10 it rises exactly 10, which no finite speed can meet. The
// straight-up and straight-down cases have no level distance at all.
INSTANTIATE_TEST_SUITE_P(
    Arcs, ProjectileLanding,
    ::testing::Values(LandingCase{"LevelAtThirty", {0, 1, 0}, {0, 1, 10}, 30, -9.81f},
                      LandingCase{"DownhillSideways", {0, 5, 0}, {6, 0, -8}, 30, -9.81f},
                      LandingCase{"UphillSteep", {0, 0, 0}, {3, 2, 4}, 60, -9.81f},
                      LandingCase{"FlatThrowOffALedge", {0, 2, 0}, {8, 0, 0}, 0, -9.81f},
                      LandingCase{"WeakGravity", {0, 0, 0}, {-5, 0, 5}, 45, -2.0f},
                      // No arc at the given angle reaches these: the fall-backs must still land.
                      LandingCase{"TargetAboveTheLaunchLine", {0, 0, 0}, {0, 6, 5}, 30, -9.81f},
                      LandingCase{"TargetOnTheLaunchLine", {0, 0, 0}, {10, 10, 0}, 45, -9.81f},
                      LandingCase{"AngleBelowALevelTarget", {0, 1, 0}, {0, 1, 8}, -20, -9.81f},
                      LandingCase{"StraightBelow", {1, 6, 1}, {1, 0, 1}, 30, -9.81f},
                      LandingCase{"StraightAbove", {1, 0, 1}, {1, 3, 1}, 30, -9.81f},
                      LandingCase{"NoGravity", {0, 0, 0}, {5, 1, 5}, 30, 0.0f}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(ProjectileScene, UpwardGravityStillThrowsTowardsTheTargetWithAFiniteSpeed) {
    const Vector3 from{0, 0, 0}, target{3, 0, 4};
    const Projectile::Shot s = Projectile::Solve(from, target, 30, 9.81f);
    ASSERT_TRUE(Finite(s.velocity));
    EXPECT_TRUE(std::isfinite(s.flightTime));
    // Landing is not asked for here, only a finite throw with some part of its velocity towards
    // the target.
    EXPECT_GT(Vector3::Dot(s.velocity, (target - from).normalized()), 0.0f);
}

TEST_F(ProjectileScene, AimedAtItsOwnPositionItStaysFinite) {
    // Level distance and height are both zero, which invites 0 / 0, so each sign of gravity and
    // its absence is tried.
    for (float g : {-9.81f, 0.0f, 9.81f}) {
        const Projectile::Shot s = Projectile::Solve({1, 1, 1}, {1, 1, 1}, 30, g);
        EXPECT_TRUE(Finite(s.velocity)) << g;
        EXPECT_TRUE(std::isfinite(s.flightTime) && s.flightTime >= 0.0f) << g;
    }
}

TEST_F(ProjectileScene, AnArcAtTheGivenAngleIsKeptWhenOneExists) {
    const Projectile::Shot s = Projectile::Solve({0, 0, 0}, {0, 0, 10}, 30, -10.0f);
    // On level ground: range = v^2 sin(2A) / g, so vz = sqrt(g R / (2 tan A)).
    const float vz = std::sqrt(10.0f * 10.0f / (2.0f * std::tan(30.0f * Mathf::Deg2Rad)));
    // In numbers, vz is about 9.31 and vy about 5.37, so the 10 units take about 1.07 s.
    EXPECT_NEAR(s.velocity.z, vz, 1e-3f);
    EXPECT_NEAR(s.velocity.y, vz * std::tan(30.0f * Mathf::Deg2Rad), 1e-3f);
    EXPECT_NEAR(s.velocity.x, 0.0f, 1e-5f);
    EXPECT_NEAR(s.flightTime, 10.0f / vz, 1e-4f);
}

TEST_F(ProjectileScene, ItRemovesItselfThreeSecondsAfterTheExpectedLanding) {
    Projectile* p = Orb({0, 1, 0}, -9.81f);
    Frames(1);
    const float flight = Projectile::Solve({0, 1, 0}, {0, 1, 10}, 30, -9.81f).flightTime;
    p->Launch({0, 1, 10}, 30, 5);
    Ref<GameObject> go = p->gameObject();
    // The flight takes about 1.09 s, so removal is due near 4.09 s; the checks fall 0.2 s on
    // either side of that. The scene holds no target, so time alone ends the orb.
    Seconds(flight + 2.8f);
    EXPECT_TRUE(go);
    Seconds(0.4f);
    EXPECT_FALSE(go);
}

struct ContactCase {
    const char* name;
    bool masked;
};

class ProjectileContact : public ProjectileScene, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(ProjectileContact, HitsOnlyMaskedLayersWithItsNameAndForwardPush) {
    HitRecorder* target = Target({0, 1, 6}, kTargetLayer);
    Projectile* p = Orb({0, 1, 0}, -9.81f);
    // The second mask is every layer except the target's, so the orb is able to react, just not to
    // this body.
    p->collisionMask.value = GetParam().masked ? (1 << kTargetLayer) : ~(1 << kTargetLayer);
    p->impactForce = 2.5f;
    p->ImpactParticle = SparkTemplate();
    Frames(1);
    p->Launch({0, 1, 6}, 20, 12);
    Ref<GameObject> go = p->gameObject();
    Seconds(1.5f);
    if (GetParam().masked) {
        // Exactly one hit, even though the run goes on well past the impact.
        ASSERT_EQ(target->hits.size(), 1u);
        const Hit& h = target->hits[0];
        EXPECT_EQ(h.damage, 12);
        EXPECT_EQ(h.attacker, "Orb");
        // The orb is thrown 20 degrees upwards, yet the push has no y part.
        EXPECT_LT(Vector3::Distance(h.direction, {0, 0, 2.5f}), 1e-4f) << "forward, level, times impactForce";
        // The reported point is the target's own position, not the face at z = 5.5 where the orb
        // arrives.
        EXPECT_LT(Vector3::Distance(h.point, {0, 1, 6}), 1e-4f);
        EXPECT_FALSE(go);
        GameObject* spark = GameObject::Find("Spark(Clone)");
        ASSERT_TRUE(spark);
        // The spark appears where the orb met the near face, short of the target's centre.
        EXPECT_GT(spark->transform()->position().z, 4.5f);
        EXPECT_LT(spark->transform()->position().z, 6.0f);
        Seconds(3.0f);
        EXPECT_EQ(Count("Spark(Clone)"), 0);
    } else {
        EXPECT_TRUE(target->hits.empty());
        ASSERT_TRUE(go) << "flies on past bodies it does not react to";
        // Level speed is about 9, so 1.5 s carries the orb far beyond the target at z = 6.
        EXPECT_GT(go->transform()->position().z, 7.0f);
        EXPECT_EQ(Count("Spark(Clone)"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Mask, ProjectileContact,
                         ::testing::Values(ContactCase{"Masked", true}, ContactCase{"NotMasked", false}),
                         [](const auto& c) { return std::string(c.param.name); });

class SwordContact : public ProjectileScene, public ::testing::WithParamInterface<ContactCase> {};

// The victim's collider sits on a child of its body: the hit goes to the body's IDamageable.
TEST_P(SwordContact, HitsOnEveryEntryWithAnEmptyAttackerAndStays) {
    GameObject* victim = GameObject::Create("Victim");
    victim->transform()->set_position({5, 0, 0});
    velkor::testing::AddBody(victim, velkor::testing::Floating());
    auto* probe = victim->AddComponent<HitRecorder>();
    GameObject* part = GameObject::Create("Part");
    // Only the child is put on the target layer, so the mask has to be tested against the
    // collider's object and not the body's.
    part->set_layer(kTargetLayer);
    part->transform()->SetParent(victim->transform(), false);
    part->transform()->set_localPosition({0, 1, 0});
    part->AddComponent<SphereCollider>()->radius = 0.5f;

    GameObject* blade = GameObject::Create("Blade");
    blade->transform()->set_rotation(Quaternion::Euler({0, 90, 0}));  // facing +x
    velkor::testing::AddBody(blade, velkor::testing::Kinematic());
    auto* box = blade->AddComponent<BoxCollider>();
    box->isTrigger = true;
    auto* sword = blade->AddComponent<Sword>();
    sword->collisionMask.value = GetParam().masked ? (1 << kTargetLayer) : 0;
    sword->impactForce = 3.0f;
    sword->ImpactParticle = SparkTemplate();
    Frames(2);

    // Each swing moves the blade onto the part and out again, with two frames at each place for
    // the physics to notice. Without the way out the second swing would be no new entry; resting
    // inside for two frames must still count once.
    for (int swing = 1; swing <= 2; ++swing) {
        blade->transform()->set_position({5, 1, 0});
        Frames(2);
        blade->transform()->set_position({0, 1, 0});
        Frames(2);
        EXPECT_EQ(probe->hits.size(), GetParam().masked ? static_cast<size_t>(swing) : 0u)
            << "swing " << swing;
    }
    EXPECT_FALSE(blade->IsDestroyScheduled());
    if (!GetParam().masked) {
        EXPECT_EQ(Count("Spark(Clone)"), 0);
        return;
    }
    const Hit& h = probe->hits[0];
    EXPECT_EQ(h.damage, 3);
    EXPECT_EQ(h.attacker, "");
    // The blade faces +x after its quarter turn, and impactForce is 3.
    EXPECT_LT(Vector3::Distance(h.direction, {3, 0, 0}), 1e-4f);
    // The child's bounds (centre (5, 1, 0), half size 0.5) nearest the body's position (5, 0, 0).
    EXPECT_LT(Vector3::Distance(h.point, {5, 0.5f, 0}), 1e-3f);
    // One spark for each of the two entries.
    EXPECT_EQ(Count("Spark(Clone)"), 2);
}

INSTANTIATE_TEST_SUITE_P(Mask, SwordContact,
                         ::testing::Values(ContactCase{"Masked", true}, ContactCase{"NotMasked", false}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
