/*
 * Drives agent components through whole scene frames and checks that they and their transforms
 * stay in step. In normal running the simulated position is written to the transform, but when
 * game code moves the transform, that move wins and the agent is warped to it. Being disabled,
 * destroyed or left without a mesh takes an agent out of the crowd, and its object must then stay
 * where it is. The surface is built before the agents are created, so an agent can join the mesh
 * of its scene.
 */
#include <gtest/gtest.h>

#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/nav/NavCrowd.h"
#include "tests/platform/nav/NavSceneFixture.h"

using namespace velkor;
using namespace velkor::nav::test;

namespace {

class AgentTest : public NavScene {};

TEST_F(AgentTest, WalksAroundTheWallWithItsTransformFollowing) {
    BuildWallLevel();
    NavMeshAgent* agent = Agent({-10, 0.3f, 0});
    Frames(1);
    ASSERT_TRUE(agent->isOnNavMesh());
    // Joining snaps the object onto the floor.
    EXPECT_NEAR(agent->transform()->position().y, 0.0f, 0.05f);

    ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
    EXPECT_TRUE(agent->pathPending());
    EXPECT_FALSE(agent->hasPath());
    // One frame is enough to plan this path, so the distance read below is that of the finished
    // route.
    Frames(1);
    ASSERT_FALSE(agent->pathPending());
    ASSERT_TRUE(agent->hasPath());
    float remaining = agent->remainingDistance();
    // Around an end of the wall, not through it.
    EXPECT_GT(remaining, 2.0f * std::hypot(10.0f, 8.0f) - 1.0f);

    Vector3 last = agent->transform()->position();
    int frames = 0;
    const bool arrived = RunUntil(
        [&] {
            const Vector3 p = agent->transform()->position();
            // Exact equality, not a tolerance: the transform takes the simulated position as it
            // is, with no smoothing or offset between the two.
            EXPECT_EQ(p, agent->nextPosition());
            EXPECT_FALSE(InWallFootprint(p, 0.3f)) << p.x << " " << p.z;
            EXPECT_NEAR(p.y, 0.0f, 0.05f);
            const float now = agent->remainingDistance();
            // The distance has to fall only in frames where the agent really moved. While it
            // starts up or settles at the end, a steady value is fine.
            if (Vector3::Distance(p, last) > 0.01f) {
                EXPECT_LT(now, remaining) << "frame " << frames;
            }
            remaining = now;
            last = p;
            ++frames;
            // A short distance alone would also hold while the agent is still rolling in, so a
            // velocity of exactly zero is required as well, and the path must still be there.
            return agent->hasPath() && agent->remainingDistance() < 0.06f && agent->velocity() == Vector3{};
        },
        20.0f);
    ASSERT_TRUE(arrived);
    // At that speed 26 units take about 7.4 seconds, so arriving in under 5 would mean that the
    // agent jumped or cut through the wall.
    EXPECT_GT(frames, 30 * 5);  // about 26 units at 3.5 per second
    EXPECT_LT(Vector3::Distance(agent->transform()->position(), {10, 0, 0}), 0.06f);
    EXPECT_LT(Vector3::Distance(agent->destination(), {10, 0, 0}), 0.06f);
}

// Both cases walk the same way along +x; only the facing expected afterwards differs.
struct TurnCase {
    const char* name;
    bool updateRotation;
    Vector3 expectedForward;
};

class AgentTurning : public NavScene, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(AgentTurning, FacesWhereItWalksOnlyWithUpdateRotation) {
    Floor(-20, -20, 20, 20);
    Surface();
    NavMeshAgent* agent = Agent({-10, 0, 0});
    agent->updateRotation = GetParam().updateRotation;
    agent->angularSpeed = 360.0f;
    ASSERT_TRUE(agent->SetDestination({10, 0, 0}));  // along +x; the object faces +z
    Seconds(2.0f);
    // The agent must have covered more than 4 units in either case, so the case that keeps its
    // rotation cannot pass merely by standing still.
    EXPECT_GT(agent->transform()->position().x, -6.0f);
    // A dot product above 0.99 means within about 8 degrees. At 360 degrees per second the quarter
    // turn takes a quarter of a second, well inside the two seconds given.
    EXPECT_GT(Vector3::Dot(agent->transform()->forward(), GetParam().expectedForward), 0.99f)
        << agent->transform()->forward().x << " " << agent->transform()->forward().z;
}

INSTANTIATE_TEST_SUITE_P(Cases, AgentTurning,
                         ::testing::Values(TurnCase{"Turns", true, {1, 0, 0}},
                                           TurnCase{"KeepsItsRotation", false, {0, 0, 1}}),
                         [](const ::testing::TestParamInfo<TurnCase>& i) {
                             return std::string(i.param.name);
                         });

TEST_F(AgentTest, WarpMovesTheTransformAtOnceAndPlansAgain) {
    BuildWallLevel();
    NavMeshAgent* agent = Agent({-10, 0, 0});
    Frames(1);
    ASSERT_TRUE(agent->SetDestination({-10, 0, 15}));
    Frames(5);
    ASSERT_TRUE(agent->hasPath());

    // The transform is read before any frame has run, so the warp itself has to write it. The
    // check after the next frame shows that the old path does not pull it back; the 0.2 leaves
    // room for one frame of walking.
    ASSERT_TRUE(agent->Warp({5, 0, 5}));
    EXPECT_LT(Vector3::Distance(agent->transform()->position(), {5, 0, 5}), 0.01f);
    EXPECT_EQ(agent->velocity(), Vector3{});
    EXPECT_TRUE(agent->pathPending());  // the destination is kept, planned from the new place
    Frames(1);
    EXPECT_LT(Vector3::Distance(agent->transform()->position(), {5, 0, 5}), 0.2f);

    // Far from the mesh: refused, nothing moves.
    const Vector3 before = agent->transform()->position();
    EXPECT_FALSE(agent->Warp({100, 0, 100}));
    EXPECT_EQ(agent->transform()->position(), before);
    EXPECT_TRUE(agent->isOnNavMesh());
}

TEST_F(AgentTest, IsStoppedBrakesAndKeepsThePath) {
    BuildWallLevel();
    NavMeshAgent* agent = Agent({-10, 0, -15});
    // No frame is needed first: with the surface already built, a new agent accepts a destination
    // straight away.
    ASSERT_TRUE(agent->SetDestination({-10, 0, 15}));
    Seconds(1.0f);
    ASSERT_GT(agent->velocity().magnitude(), 3.0f);

    // The flag keeps the path, so clearing it later is enough to walk on. After one frame the
    // speed must have dropped a little, and after a second it must be close to zero.
    agent->set_isStopped(true);
    Frames(1);
    EXPECT_LT(agent->velocity().magnitude(), 3.4f);  // braking at its acceleration, not a dead stop
    Seconds(1.0f);
    EXPECT_LT(agent->velocity().magnitude(), 0.01f);
    const Vector3 held = agent->transform()->position();
    Seconds(0.5f);
    EXPECT_LT(Vector3::Distance(agent->transform()->position(), held), 0.001f);
    EXPECT_TRUE(agent->isStopped());
    EXPECT_TRUE(agent->hasPath());

    agent->set_isStopped(false);
    Seconds(0.5f);
    EXPECT_GT(agent->transform()->position().z, held.z + 0.5f);
}

TEST_F(AgentTest, DisabledAgentStaysWhereItIsAndRejoinsAtItsTransform) {
    BuildWallLevel();
    NavMeshAgent* agent = Agent({-10, 0, -15});
    ASSERT_TRUE(agent->SetDestination({-10, 0, 15}));
    Seconds(1.0f);
    // Switching the component off takes the agent out of the crowd within the call. From then on
    // it refuses destinations and warps, and reports no velocity.
    agent->set_enabled(false);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_EQ(CrowdOf()->AgentCount(), 0);
    const Vector3 held = agent->transform()->position();
    Seconds(1.0f);
    EXPECT_EQ(agent->transform()->position(), held);
    EXPECT_FALSE(agent->SetDestination({-10, 0, 0}));
    EXPECT_FALSE(agent->Warp({-10, 0, 0}));
    EXPECT_EQ(agent->velocity(), Vector3{});

    // Moved while off, then back on: it enters the crowd where its transform is and has no path.
    agent->transform()->set_position({-5, 0, -12});
    // Joining happens inside the call too, at the current transform and not at the place where the
    // agent left. The earlier goal is gone, so it stands still for the second that follows until
    // it is given a new one.
    agent->set_enabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_EQ(CrowdOf()->AgentCount(), 1);
    EXPECT_LT(Vector3::Distance(agent->nextPosition(), {-5, 0, -12}), 0.01f);
    EXPECT_FALSE(agent->hasPath());
    Seconds(1.0f);
    EXPECT_LT(Vector3::Distance(agent->transform()->position(), {-5, 0, -12}), 0.01f);

    // The same through the object's active switch.
    ASSERT_TRUE(agent->SetDestination({-5, 0, 12}));
    Seconds(0.5f);
    agent->gameObject()->SetActive(false);
    // Read after the object was switched off, so any movement from here on would come from an
    // agent that is still being simulated.
    const Vector3 parked = agent->transform()->position();
    Seconds(0.5f);
    EXPECT_EQ(agent->transform()->position(), parked);
    agent->gameObject()->SetActive(true);
    EXPECT_TRUE(agent->isOnNavMesh());
}

TEST_F(AgentTest, GameCodeMovingTheTransformWarpsTheAgent) {
    BuildWallLevel();
    NavMeshAgent* agent = Agent({-10, 0, -15});
    ASSERT_TRUE(agent->SetDestination({-10, 0, 15}));
    Seconds(0.5f);
    agent->transform()->set_position({-15, 0, 10});
    // The move is noticed when the next frame runs. Without that, the frame would write the old
    // simulated position back and undo what game code did.
    Frames(1);
    // It carries on from where it was put, not from where the crowd had it.
    EXPECT_LT(Vector3::Distance(agent->nextPosition(), {-15, 0, 10}), 0.3f);
    // No new SetDestination is needed: the goal outlives the move, and about 7 units remain from
    // the new place.
    ASSERT_TRUE(RunUntil([&] { return agent->hasPath() && agent->remainingDistance() < 0.06f; }, 5.0f));
    EXPECT_LT(Vector3::Distance(agent->transform()->position(), {-10, 0, 15}), 0.1f);
}

TEST_F(AgentTest, MovedOffTheMeshItWaitsAndResumesWhenPutBack) {
    BuildWallLevel();
    NavMeshAgent* agent = Agent({-10, 0, -15});
    ASSERT_TRUE(agent->SetDestination({-10, 0, 15}));
    Seconds(0.5f);
    agent->transform()->set_position({0, 0, 100});
    // The agent is off the mesh but its component is still enabled, so it must neither drag the
    // object back to the floor nor lose its goal. That goal is what it walks to once it is put
    // back, again without a new call.
    Seconds(0.5f);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_EQ(agent->transform()->position(), (Vector3{0, 0, 100}));

    agent->transform()->set_position({-15, 0, 0});
    Frames(1);
    EXPECT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(RunUntil([&] { return agent->hasPath() && agent->remainingDistance() < 0.06f; }, 8.0f));
    EXPECT_LT(Vector3::Distance(agent->transform()->position(), {-10, 0, 15}), 0.1f);
}

TEST_F(AgentTest, ChangedSpeedAndStoppingDistanceTakeEffect) {
    Floor(-20, -20, 20, 20);
    Surface();
    NavMeshAgent* agent = Agent({-15, 0, 0});
    agent->speed = 6.0f;
    agent->acceleration = 100.0f;
    ASSERT_TRUE(agent->SetDestination({15, 0, 0}));
    Seconds(1.0f);
    EXPECT_NEAR(agent->velocity().magnitude(), 6.0f, 0.1f);
    // Set while the agent is on its way, so the value has to reach the crowd during the walk. The
    // goal at x 15 less 4 gives 11; at this acceleration, braking from 6 takes only about 0.2
    // units.
    agent->stoppingDistance = 4.0f;
    ASSERT_TRUE(RunUntil([&] { return agent->velocity() == Vector3{}; }, 8.0f));
    EXPECT_NEAR(agent->transform()->position().x, 11.0f, 0.3f);
}

// Destroys its target object from Update, in the middle of the frame.
class Destroyer : public Component {
   public:
    // Tested before use because the object may already have been destroyed by something else when
    // the chosen frame comes.
    Ref<GameObject> target;
    int atFrame = 0;
    void Update() override {
        // Matches one exact frame, so atFrame must be set while it still lies ahead; if it has
        // passed, nothing is destroyed.
        if (target && Time::frameCount == atFrame) Destroy(target.get());
    }
};

TEST_F(AgentTest, DestroyingAgentsOrTheSurfaceMidRunIsSafe) {
    NavMeshSurface* surface = BuildWallLevel();
    NavMeshAgent* a = Agent({-10, 0, -15}, nullptr, "A");
    NavMeshAgent* b = Agent({-12, 0, -15}, nullptr, "B");
    NavMeshAgent* c = Agent({-14, 0, -15}, nullptr, "C");
    for (NavMeshAgent* x : {a, b, c}) ASSERT_TRUE(x->SetDestination({-10, 0, 15}));
    auto* destroyer = rt.CreateGameObject("Destroyer")->AddComponent<Destroyer>();
    destroyer->target = a->gameObject();
    destroyer->atFrame = 10;
    // Runs past frame 10, so one agent goes while the scene is updating its components and the
    // crowd is in use. The other two must be left in the crowd.
    Frames(12);
    EXPECT_EQ(CrowdOf()->AgentCount(), 2);

    Ref<NavMeshAgent> cRef = c;
    // Takes effect within the call, so the count is right without a frame in between. Destroying
    // only the component leaves its object in the scene.
    rt.DestroyImmediate(b);  // the component alone
    EXPECT_EQ(CrowdOf()->AgentCount(), 1);
    Frames(5);
    ASSERT_TRUE(cRef);
    EXPECT_GT(cRef->velocity().magnitude(), 1.0f);

    // Without its surface the scene has no mesh: the agent leaves the crowd and stands still.
    Destroy(surface->gameObject());
    // Destroy is not immediate, so a frame has to pass before the surface is gone and the agent
    // has noticed it.
    Frames(1);
    EXPECT_FALSE(cRef->isOnNavMesh());
    const Vector3 held = cRef->transform()->position();
    Frames(10);
    EXPECT_EQ(cRef->transform()->position(), held);
    EXPECT_FALSE(cRef->SetDestination({-10, 0, 0}));
}

TEST_F(AgentTest, TwoScenesLoadedTogetherKeepTheirOwnMeshes) {
    Scene* a = rt.ActiveScene();
    Scene* b = rt.CreateScene("Annex");
    BuildWallLevel(a);
    Floor(100, -20, 140, 20, b);
    Surface(b);
    NavMeshAgent* inA = Agent({-10, 0, 0}, a, "InA");
    NavMeshAgent* inB = Agent({110, 0, 0}, b, "InB");
    Frames(1);
    ASSERT_TRUE(inA->isOnNavMesh());
    ASSERT_TRUE(inB->isOnNavMesh());
    auto meshA = NavigationSystem::Get().MeshOf(a);
    auto meshB = NavigationSystem::Get().MeshOf(b);
    ASSERT_TRUE(meshA && meshB);
    // The floors lie far apart in x, so the bounds show that neither mesh took in geometry from
    // the other scene.
    EXPECT_LT(meshA->BoundsMax().x, 21.0f);
    EXPECT_GT(meshB->BoundsMin().x, 99.0f);

    // Each agent only knows the floor of its own scene.
    EXPECT_FALSE(inA->SetDestination({120, 0, 0}));
    // The point lies on the floor of the other scene. A lookup shared between scenes would accept
    // it.
    EXPECT_FALSE(inB->Warp({-10, 0, 10}));
    ASSERT_TRUE(inA->SetDestination({10, 0, 0}));
    ASSERT_TRUE(inB->SetDestination({130, 0, 5}));
    Seconds(1.0f);

    // The second scene goes while its agent is still walking. From here on its pointers are not
    // used, and the agent in the first scene must finish its walk undisturbed.
    rt.UnloadSceneNow(b);
    ASSERT_TRUE(RunUntil([&] { return inA->hasPath() && inA->remainingDistance() < 0.06f; }, 15.0f));
    EXPECT_LT(Vector3::Distance(inA->transform()->position(), {10, 0, 0}), 0.1f);
}

TEST_F(AgentTest, SameSceneAndCallsGiveTheSamePositions) {
    auto run = [this] {
        Runtime local;  // a fresh runtime and clock for each run
        BuildWallLevel();
        std::vector<NavMeshAgent*> agents;
        agents.reserve(6);
        for (int i = 0; i < 6; ++i)
            agents.push_back(
                Agent({-12.0f + static_cast<float>(i % 3), 0, -6.0f + 4.0f * static_cast<float>(i / 3)}));
        std::vector<Vector3> track;
        for (int f = 0; f < 90; ++f) {
            // The goal moves round a circle of radius 10 by 0.05 radians per frame, about 4.5
            // radians in all, so the agents keep planning anew instead of following one fixed
            // path.
            const float a = 0.05f * static_cast<float>(f);
            for (NavMeshAgent* agent : agents)
                agent->SetDestination({10.0f * std::cos(a), 0, 10.0f * std::sin(a)});
            Frames(1);
            for (NavMeshAgent* agent : agents) track.push_back(agent->transform()->position());
        }
        return track;
    };
    const std::vector<Vector3> first = run();
    const std::vector<Vector3> second = run();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(first, second);
    // Six positions are stored per frame, always in the same order, so index 0 and the sixth from
    // the end both belong to the first agent, in the first and last frames. Without this, two runs
    // in which nothing moved would also compare equal.
    EXPECT_GT(Vector3::Distance(first[0], first[first.size() - 6]), 2.0f);  // the first agent did move
}

}  // namespace
