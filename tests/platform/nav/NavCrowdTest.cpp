/*
 * Runs simulated agents over small test meshes and checks how they plan, walk, stop, turn and give
 * up their slots. A destination is only a request: the path stays pending until later updates have
 * planned it, and the agents move only when the crowd is stepped, here at a fixed 30 steps per
 * second. The fixture shares one walled mesh between its tests but gives each test a fresh crowd,
 * so no agents carry over. The remaining tests build their own mesh, for a ramp, a small agent
 * limit or an arena with pillars.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/nav/NavCrowd.h"
#include "tests/platform/nav/NavTestScene.h"
#include "tests/support/ParamNames.h"

using namespace velkor;
using namespace velkor::nav;
using namespace velkor::nav::test;

namespace {

constexpr float kDt = 1.0f / 30.0f;

// Ground speed: the vertical part is left out, so following the height of the surface does not
// count as motion.
float Flat(Vector3 v) {
    return std::hypot(v.x, v.z);
}

class NavCrowdFixture : public ::testing::Test {
   protected:
    // Building the mesh once per suite saves repeating it for every test. The parameterised suite
    // derived from this fixture runs these hooks again, so it builds its own mesh after the
    // earlier one was released.
    static void SetUpTestSuite() {
        wallMesh_ = BuildOrFail(WallLevel());
        ASSERT_TRUE(wallMesh_);
    }
    static void TearDownTestSuite() { wallMesh_.reset(); }

    // Steps until `done` holds or `seconds` have passed; returns whether it held.
    template <class F>
    bool RunUntil(F done, float seconds) {
        // The cast drops any fraction, so a run can be one step shorter than the seconds suggest.
        // The condition is tested only after a step, never on the starting state.
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            crowd.Update(kDt);
            if (done()) return true;
        }
        return false;
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) crowd.Update(kDt);
    }

    static inline std::shared_ptr<NavMesh> wallMesh_;
    // Made anew for each test object, which happens after SetUpTestSuite, so the shared mesh is
    // already there to be passed in.
    NavCrowd crowd{wallMesh_};
};

TEST_F(NavCrowdFixture, AgentWalksAroundTheWallToAPointBehindIt) {
    AgentId a = crowd.AddAgent({-10, 0, 0});
    ASSERT_TRUE(a.IsValid());
    EXPECT_FALSE(crowd.HasPath(a));
    EXPECT_FLOAT_EQ(crowd.RemainingDistance(a), 0.0f);

    ASSERT_TRUE(crowd.SetDestination(a, {10, 0, 0}));
    // Asking for a destination does not plan at once. Until an update has done the search there is
    // no path, and the distance left says nothing about the way to go.
    EXPECT_TRUE(crowd.PathPending(a));
    EXPECT_FALSE(crowd.HasPath(a));

    ASSERT_TRUE(RunUntil([&] { return !crowd.PathPending(a); }, 1.0f));
    ASSERT_TRUE(crowd.HasPath(a));
    EXPECT_FALSE(crowd.PathPartial(a));
    // The start and the goal are 20 apart in a straight line through the wall. Going round an end
    // at z 8 takes two legs of about 12.8 each, so the bound comes to about 24.6 and a path
    // through the wall fails it.
    float remaining = crowd.RemainingDistance(a);
    // Around an end of the wall, not through it.
    EXPECT_GT(remaining, 2.0f * std::hypot(10.0f, 8.0f) - 1.0f);

    int checks = 0;
    bool arrived = RunUntil(
        [&] {
            const Vector3 p = crowd.Position(a);
            EXPECT_FALSE(InsideWall(p, 0.3f)) << p.x << " " << p.z;
            EXPECT_NEAR(p.y, 0.0f, 0.05f);
            // Compared every 15 steps, half a second apart, so a small rise from one step to the
            // next does not fail the test while a lack of progress does.
            if (++checks % 15 == 0) {
                const float now = crowd.RemainingDistance(a);
                EXPECT_LT(now, remaining);
                remaining = now;
            }
            return crowd.HasArrived(a);
        },
        20.0f);
    ASSERT_TRUE(arrived);
    EXPECT_LT(Vector3::Distance(crowd.Position(a), {10, 0, 0}), 0.06f);
    EXPECT_LT(crowd.RemainingDistance(a), 0.06f);
    EXPECT_EQ(crowd.Velocity(a), Vector3{});
}

// A warp replaces the position and clears the velocity but keeps the goal, so the old path is void
// and a new search is pending at once. The height given, 1.5, is brought down to the floor at 0.
TEST_F(NavCrowdFixture, WarpPlacesTheAgentAtOnceAndKeepsItsDestination) {
    AgentId a = crowd.AddAgent({-10, 0, 0});
    crowd.SetDestination(a, {10, 0, 12});
    Run(1.0f);
    ASSERT_GT(Flat(crowd.Velocity(a)), 1.0f);

    ASSERT_TRUE(crowd.Warp(a, {10, 1.5f, 6}));
    EXPECT_NEAR(crowd.Position(a).x, 10.0f, 1e-3f);
    EXPECT_NEAR(crowd.Position(a).y, 0.0f, 0.05f);
    EXPECT_NEAR(crowd.Position(a).z, 6.0f, 1e-3f);
    EXPECT_EQ(crowd.Velocity(a), Vector3{});
    EXPECT_TRUE(crowd.PathPending(a));
    ASSERT_TRUE(crowd.Destination(a));
    EXPECT_EQ(crowd.Destination(a)->z, 12.0f);

    // From its new place the way is a straight 6 units.
    ASSERT_TRUE(RunUntil([&] { return crowd.HasArrived(a); }, 4.0f));
    EXPECT_LT(Vector3::Distance(crowd.Position(a), {10, 0, 12}), 0.06f);

    EXPECT_FALSE(crowd.Warp(a, {0, 0, 60}));  // off the mesh: nothing moves
    EXPECT_NEAR(crowd.Position(a).z, 12.0f, 0.06f);

    // With the path reset there is no goal left, so the next warp has nothing to plan and nothing
    // becomes pending.
    ASSERT_TRUE(crowd.ResetPath(a));
    ASSERT_TRUE(crowd.Warp(a, {-10, 0, -10}));
    EXPECT_FALSE(crowd.PathPending(a));
    EXPECT_FALSE(crowd.HasPath(a));
}

class NavCrowdStopping : public NavCrowdFixture, public ::testing::WithParamInterface<float> {};

TEST_P(NavCrowdStopping, HaltsWithinStoppingDistance) {
    const float stop = GetParam();
    AgentParams params;
    params.stoppingDistance = stop;
    AgentId a = crowd.AddAgent({-10, 0, 12}, params);
    const Vector3 target{10, 0, 12};
    crowd.SetDestination(a, target);
    ASSERT_TRUE(RunUntil([&] { return crowd.HasArrived(a); }, 15.0f));
    const float d = Vector3::Distance(crowd.Position(a), target);
    // With a stopping distance of 0 the agent still counts as arrived within 0.05, so the upper
    // bound never falls below that. The lower bound is negative in that case and matters only for
    // 1.5 and 4.
    EXPECT_LE(d, std::max(stop, 0.05f) + 1e-3f);
    // Not past the stopping point by more than a frame of travel.
    EXPECT_GE(d, stop - params.speed * kDt - 1e-3f);
    EXPECT_EQ(crowd.Velocity(a), Vector3{});
    const Vector3 there = crowd.Position(a);
    Run(1.0f);
    EXPECT_LT(Vector3::Distance(crowd.Position(a), there), 1e-3f);
    // Arriving does not clear the path, so code that waits for the end of a walk must ask
    // HasArrived and not whether a path exists.
    EXPECT_TRUE(crowd.HasPath(a));
}

INSTANTIATE_TEST_SUITE_P(Distances, NavCrowdStopping, ::testing::Values(0.0f, 1.5f, 4.0f),
                         velkor::testing::ByValue());

TEST_F(NavCrowdFixture, ArrivedAgentSetsOffAgainWhenTheDestinationMovesAway) {
    AgentParams params;
    params.stoppingDistance = 2.0f;
    AgentId a = crowd.AddAgent({-10, 0, 12}, params);
    crowd.SetDestination(a, {0, 0, 12});
    ASSERT_TRUE(RunUntil([&] { return crowd.HasArrived(a); }, 10.0f));
    crowd.SetDestination(a, {10, 0, 12});
    // Straight after the call one of the two values may still be left over from the earlier goal,
    // but not both, or a caller would take the old arrival for the new one. The agent waits near x
    // -2, about 12 from the new goal, and should next stop 2 short of it, at x 8.
    EXPECT_FALSE(crowd.HasArrived(a) && crowd.RemainingDistance(a) < 2.0f);
    ASSERT_TRUE(RunUntil([&] { return crowd.HasArrived(a); }, 10.0f));
    EXPECT_NEAR(crowd.Position(a).x, 8.0f, 0.2f);
}

TEST_F(NavCrowdFixture, StopBrakesToZeroAndResumeCarriesOn) {
    AgentParams params;
    params.acceleration = 10.0f;
    AgentId a = crowd.AddAgent({-15, 0, 12}, params);
    crowd.SetDestination(a, {15, 0, 12});
    Run(1.5f);
    const float cruising = Flat(crowd.Velocity(a));
    ASSERT_GT(cruising, 3.0f);

    ASSERT_TRUE(crowd.Stop(a));
    EXPECT_TRUE(crowd.IsStopped(a));
    // At an acceleration of 10, one step can take off at most a third of a unit per second, so
    // most of the cruising speed must still be there. The full second that follows is enough to
    // shed up to 10.
    crowd.Update(kDt);
    // Braking, not an instant halt.
    EXPECT_GT(Flat(crowd.Velocity(a)), cruising - params.acceleration * kDt - 0.05f);
    Run(1.0f);
    EXPECT_LT(Flat(crowd.Velocity(a)), 1e-3f);
    const Vector3 held = crowd.Position(a);
    Run(1.0f);
    EXPECT_LT(Vector3::Distance(crowd.Position(a), held), 1e-3f);
    // Stopping is a pause, not a cancel: path and destination stay, which is why Resume needs no
    // new SetDestination.
    EXPECT_TRUE(crowd.HasPath(a));
    ASSERT_TRUE(crowd.Destination(a));
    EXPECT_EQ(crowd.Destination(a)->x, 15.0f);
    EXPECT_FALSE(crowd.HasArrived(a));

    ASSERT_TRUE(crowd.Resume(a));
    EXPECT_FALSE(crowd.IsStopped(a));
    ASSERT_TRUE(RunUntil([&] { return crowd.HasArrived(a); }, 15.0f));
    EXPECT_NEAR(crowd.Position(a).x, 15.0f, 0.06f);
}

// The two agents walk in lanes at z 12 and z -12, too far apart to get in each other's way. In
// three seconds they should cover 3 and 12 units, and the tolerances leave room for speeding up
// from rest.
TEST_F(NavCrowdFixture, SetSpeedChangesHowFarAnAgentGoes) {
    AgentId slow = crowd.AddAgent({-15, 0, 12});
    AgentId fast = crowd.AddAgent({-15, 0, -12});
    crowd.SetSpeed(slow, 1.0f);
    crowd.SetSpeed(fast, 4.0f);
    EXPECT_FLOAT_EQ(crowd.Params(fast).speed, 4.0f);
    crowd.SetDestination(slow, {15, 0, 12});
    crowd.SetDestination(fast, {15, 0, -12});
    Run(3.0f);
    const float slowGone = crowd.Position(slow).x + 15.0f;
    const float fastGone = crowd.Position(fast).x + 15.0f;
    EXPECT_NEAR(slowGone, 3.0f, 0.5f);
    EXPECT_NEAR(fastGone, 12.0f, 1.5f);
    EXPECT_LE(Flat(crowd.Velocity(slow)), 1.0f + 1e-3f);
}

TEST_F(NavCrowdFixture, AgentsOffTheMeshAreRefusedAndStaleIdsDoNothing) {
    EXPECT_FALSE(crowd.AddAgent({0, 0, 60}).IsValid());
    EXPECT_FALSE(crowd.AddAgent({0, 0, 0}).IsValid());  // inside the wall

    AgentId a = crowd.AddAgent({-10, 0, 0});
    ASSERT_TRUE(a.IsValid());
    // A goal off the mesh is refused before anything is stored, so the agent is left without a
    // destination and not with an unreachable one.
    EXPECT_FALSE(crowd.SetDestination(a, {0, 0, 60}));
    EXPECT_FALSE(crowd.Destination(a));
    EXPECT_EQ(crowd.AgentCount(), 1);

    ASSERT_TRUE(crowd.RemoveAgent(a));
    EXPECT_EQ(crowd.AgentCount(), 0);
    EXPECT_FALSE(crowd.IsValid(a));
    EXPECT_FALSE(crowd.RemoveAgent(a));
    EXPECT_FALSE(crowd.SetDestination(a, {10, 0, 0}));
    EXPECT_FALSE(crowd.Warp(a, {10, 0, 0}));

    AgentId b = crowd.AddAgent({5, 0, 5});
    ASSERT_TRUE(b.IsValid());
    EXPECT_EQ(b.index, a.index);     // the slot is reused...
    EXPECT_FALSE(crowd.IsValid(a));  // ...but the old id still names nothing
    // The slot now belongs to another agent, so a call with the old id has to fail and must not
    // stop the new one. An index alone does not identify an agent.
    EXPECT_FALSE(crowd.Stop(a));
    EXPECT_FALSE(crowd.IsStopped(b));
}

TEST(NavCrowd, FullCrowdRefusesMoreAgents) {
    auto mesh = BuildOrFail(WallLevel());
    ASSERT_TRUE(mesh);
    NavCrowdSettings settings;
    settings.maxAgents = 2;
    NavCrowd crowd(mesh, settings);
    EXPECT_TRUE(crowd.AddAgent({-10, 0, 0}).IsValid());
    EXPECT_TRUE(crowd.AddAgent({-10, 0, 3}).IsValid());
    EXPECT_FALSE(crowd.AddAgent({-10, 0, 6}).IsValid());
}

// The expected height rises by 1 over the 5 units of the ramp and is level on both sides: 0.5 at x
// 2.5, and 1 from x 5 onwards.
TEST(NavCrowd, AgentsFollowTheSurfaceUpARamp) {
    Geometry g;
    g.Floor(-10, -10, 0, 10);
    g.Quad({0, 0, -10}, {0, 0, 10}, {5, 1, 10}, {5, 1, -10});  // 1 up over 5: about 11 degrees
    g.Floor(5, -10, 15, 10, 1.0f);
    auto mesh = BuildOrFail(g);
    ASSERT_TRUE(mesh);
    NavCrowd crowd(mesh);
    AgentId a = crowd.AddAgent({-5, 0, 0});
    crowd.SetDestination(a, {10, 1, 0});
    bool onRamp = false;
    for (int i = 0; i < 300 && !crowd.HasArrived(a); ++i) {
        crowd.Update(kDt);
        const Vector3 p = crowd.Position(a);
        const float expected = std::clamp(p.x / 5.0f, 0.0f, 1.0f);
        // The detail mesh may cut the kinks of the ramp by its sample error and a cell.
        EXPECT_NEAR(p.y, expected, 0.2f) << "at x " << p.x;
        // Proves that some steps were really taken on the slope; otherwise the height checks could
        // pass on the two level floors alone.
        onRamp = onRamp || (p.x > 1 && p.x < 4);
    }
    EXPECT_TRUE(onRamp);
    ASSERT_TRUE(crowd.HasArrived(a));
    EXPECT_NEAR(crowd.Position(a).y, 1.0f, 0.05f);
}

// Twenty moves of 0.02 shift the goal by 0.4 in all. Pending is read before the update, so a
// search that starts and finishes within one step would still be noticed.
TEST_F(NavCrowdFixture, SmallMovesOfTheDestinationNeedNoNewSearch) {
    AgentId a = crowd.AddAgent({-15, 0, 12});
    crowd.SetDestination(a, {15, 0, 12});
    ASSERT_TRUE(RunUntil([&] { return !crowd.PathPending(a); }, 1.0f));
    // The target drifts sideways a little every frame: the path end slides along with it.
    Vector3 target{15, 0, 12};
    for (int i = 0; i < 20; ++i) {
        target.z -= 0.02f;
        ASSERT_TRUE(crowd.SetDestination(a, target));
        EXPECT_FALSE(crowd.PathPending(a));
        crowd.Update(kDt);
    }
    // A jump to the far side of the wall is a new search.
    crowd.SetDestination(a, {15, 0, -12});
    EXPECT_TRUE(crowd.PathPending(a));
}

TEST_F(NavCrowdFixture, ChaserCatchesAMovingTargetAroundTheWall) {
    AgentParams params;
    params.speed = 5.0f;
    params.stoppingDistance = 1.0f;
    AgentId a = crowd.AddAgent({-12, 0, 0}, params);
    // The target walks slowly along the far side of the wall; the chaser is told every frame.
    Vector3 target{6, 0, -6};
    // The target covers its 12 units in 300 steps, or 1.2 units per second, then stands still for
    // the last 150 so that the chaser has 5 seconds to close in. The limit of 1.1 is the stopping
    // distance plus a little slack.
    for (int i = 0; i < 450; ++i) {
        target.z = -6.0f + 12.0f * std::min(1.0f, static_cast<float>(i) / 300.0f);
        crowd.SetDestination(a, target);
        crowd.Update(kDt);
        EXPECT_FALSE(InsideWall(crowd.Position(a), 0.3f));
    }
    EXPECT_TRUE(crowd.HasArrived(a));
    EXPECT_LT(Vector3::Distance(crowd.Position(a), {6, 0, 6}), 1.1f);
}

// At 90 degrees per second half a second gives 45. After 1.5 seconds the turn would be 135 if it
// were not held at 90, the direction of travel.
TEST_F(NavCrowdFixture, HeadingTurnsTowardsMotionAtTheAngularSpeed) {
    AgentParams params;
    params.angularSpeed = 90.0f;
    AgentId a = crowd.AddAgent({-15, 0, 12}, params);
    EXPECT_FLOAT_EQ(crowd.Heading(a), 0.0f);
    crowd.SetDestination(a, {15, 0, 12});  // along +x: a heading of 90
    Run(0.5f);
    EXPECT_NEAR(crowd.Heading(a), 45.0f, 4.0f);
    Run(1.0f);
    EXPECT_NEAR(crowd.Heading(a), 90.0f, 1.0f);

    // From 300 the short way to 90 runs up through 360.
    ASSERT_TRUE(crowd.SetHeading(a, -60.0f));
    // Headings are stored from 0 up to 360, so -60 reads back as 300. The way up to 90 is 150
    // degrees and the way down 210, so one step adds 3.
    EXPECT_FLOAT_EQ(crowd.Heading(a), 300.0f);
    crowd.Update(kDt);
    EXPECT_NEAR(crowd.Heading(a), 303.0f, 1e-3f);
}

// Both runs share the mesh but start with a new crowd, and the traces are compared exactly.
// Anything that varies between runs, such as an order taken from addresses or a clock, would show
// up as a difference.
TEST(NavCrowd, SameInputsGiveTheSameMotion) {
    auto mesh = BuildOrFail(Arena());
    ASSERT_TRUE(mesh);
    auto simulate = [&] {
        NavCrowd crowd(mesh);
        std::vector<AgentId> ids;
        ids.reserve(40);
        for (int i = 0; i < 40; ++i)
            ids.push_back(crowd.AddAgent(
                {-18.0f + static_cast<float>(i % 8) * 1.2f, 0, -18.0f + static_cast<float>(i / 8) * 1.2f}));
        std::vector<Vector3> trace;
        for (int f = 0; f < 120; ++f) {
            const float t = static_cast<float>(f) * kDt;
            const Vector3 target{10.0f * std::cos(t), 0, 10.0f * std::sin(t)};
            for (AgentId id : ids) crowd.SetDestination(id, target);
            crowd.Update(kDt);
            for (AgentId id : ids) trace.push_back(crowd.Position(id));
        }
        return trace;
    };
    const std::vector<Vector3> first = simulate();
    EXPECT_EQ(first, simulate());
}

TEST(NavCrowd, CrowdChasingInTheArenaStaysOffThePillars) {
    auto mesh = BuildOrFail(Arena());
    ASSERT_TRUE(mesh);
    NavCrowd crowd(mesh);
    std::vector<AgentId> ids;
    for (int i = 0; i < 100; ++i) {
        const float x = -18.0f + static_cast<float>(i % 20) * 1.8f;
        // The agents start in rows of 20 columns, half along the low z edge and half along the
        // high one, so the crowd closes in from both sides.
        const float z = i < 50 ? -18.0f + static_cast<float>(i / 20) * 1.5f
                               : 18.0f - static_cast<float>((i - 50) / 20) * 1.5f;
        AgentId id = crowd.AddAgent({x, 0, z});
        ASSERT_TRUE(id.IsValid()) << x << " " << z;
        ids.push_back(id);
    }
    // Taking absolute values folds the four pillars, centred at plus and minus 8 on both axes,
    // into one, so a single test of a 2 unit half width covers them all.
    auto onPillar = [](Vector3 p) {
        return std::abs(std::abs(p.x) - 8.0f) < 2.0f && std::abs(std::abs(p.z) - 8.0f) < 2.0f;
    };
    float closest = 1e9f;
    for (int f = 0; f < 300; ++f) {
        const float t = static_cast<float>(f) * kDt;
        const Vector3 target{12.0f * std::cos(t * 0.5f), 0, 12.0f * std::sin(t * 0.5f)};
        for (AgentId id : ids) crowd.SetDestination(id, target);
        crowd.Update(kDt);
        for (AgentId id : ids) {
            const Vector3 p = crowd.Position(id);
            ASSERT_FALSE(onPillar(p)) << p.x << " " << p.z;
            ASSERT_NEAR(p.y, 0.0f, 0.05f);
        }
        // Distances count only in the last step, against the target of that same step. It is
        // enough that one agent is near, since a crowd of 100 cannot all stand at one point.
        if (f == 299)
            for (AgentId id : ids) closest = std::min(closest, Vector3::Distance(crowd.Position(id), target));
    }
    EXPECT_LT(closest, 3.0f);
}

}  // namespace
