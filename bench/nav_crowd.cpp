// One crowd update of many agents chasing a target that circles the arena: a 40x40 floor with four
// 4x4x2 obstacles centred at (+-8, 1, +-8). Measured twice: through the components (NavMeshSurface,
// NavMeshBox, NavMeshAgent and a chaser script that sets the destination every frame, one headless
// frame per iteration) and on a bare NavCrowd over the same mesh.
// Run: build/nav_crowd --benchmark_repetitions=9 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "BenchMain.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshBox.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavTypes.h"

using namespace velkor;

namespace {

// Times agents chasing a moving point, once through game objects and once on the crowd alone, so
// the gap between the two figures shows what the component layer adds. Both sides share the target
// path, arena and start points, and both run 30 untimed frames before measuring. The component
// side steps a whole Runtime, while the bare side uses a Runtime only to gather triangles and then
// drives the crowd by hand.
bool smoke = false;
constexpr float kDt = 1.0f / 30.0f;
constexpr float kTargetRadius = 12.0f;
constexpr float kTargetTurn = 0.6f;  // radians per second

// Position depends on time alone, so both benchmarks follow the same path. It starts at (12, 0, 0)
// and takes about 10.5 seconds for a full circle (2 pi / 0.6).
Vector3 TargetAt(double t) {
    const float a = static_cast<float>(t) * kTargetTurn;
    return {kTargetRadius * std::cos(a), 0.0f, kTargetRadius * std::sin(a)};
}

class Circler : public Component {
   public:
    void Update() override { transform()->set_position(TargetAt(Time::time)); }
};

// Both pointers must be set before the first frame, because the update uses them unchecked. Asking
// for a new destination every frame keeps path requests part of the measured cost.
class Chaser : public Component {
   public:
    Transform* target = nullptr;
    NavMeshAgent* agent = nullptr;
    void Update() override { agent->SetDestination(target->position()); }
};

void BuildArena() {
    auto box = [](Vector3 center, Vector3 size) {
        GameObject* go = GameObject::Create("Box");
        go->transform()->set_position(center);
        go->AddComponent<NavMeshBox>()->size = size;
    };
    // The floor is centred half its thickness down, which puts its top at y = 0, the height of the
    // target and the start points. Each obstacle then stands on it, covering 6 to 10 on either
    // axis.
    box({0, -0.5f, 0}, {40, 1, 40});
    for (float x : {-8.0f, 8.0f})
        for (float z : {-8.0f, 8.0f}) box({x, 1, z}, {4, 2, 4});
    GameObject::Create("Navigation")->AddComponent<NavMeshSurface>();
}

// Start points on a grid over the arena, clear of the obstacles.
std::vector<Vector3> StartPoints(int count) {
    std::vector<Vector3> out;
    // Each axis has 25 values, -18.5 to 17.5, and the obstacle test drops 49 of the 625 pairs. At
    // most 576 points come back however large the count, so 500 agents fit but 600 would not.
    for (float z = -18.5f; z <= 18.5f && static_cast<int>(out.size()) < count; z += 1.5f)
        for (float x = -18.5f; x <= 18.5f && static_cast<int>(out.size()) < count; x += 1.5f) {
            // A point is dropped only when both axes are close to an obstacle's centre: 2 for the
            // half width plus 0.8 of clearance. So x = 5.5 with z = 7 is skipped, while x = -5
            // with z = 7 stays.
            if (std::fabs(std::fabs(x) - 8.0f) < 2.8f && std::fabs(std::fabs(z) - 8.0f) < 2.8f) continue;
            out.push_back({x, 0, z});
        }
    return out;
}

void Components(benchmark::State& state) {
    const int agents = static_cast<int>(state.range(0));
    // Gives the same 1/30 second step that the bare crowd gets from kDt.
    Application::targetFrameRate = 30;
    Debug::SetEcho(false);
    {
        Runtime rt;
        RegisterNavTypes();
        BuildArena();
        GameObject* target = GameObject::Create("Target");
        target->AddComponent<Circler>();
        std::vector<NavMeshAgent*> all;
        for (Vector3 p : StartPoints(agents)) {
            GameObject* go = GameObject::Create("Chaser");
            go->transform()->set_position(p);
            auto* chaser = go->AddComponent<Chaser>();
            chaser->agent = go->AddComponent<NavMeshAgent>();
            chaser->target = target->transform();
            all.push_back(chaser->agent);
        }
        for (int i = 0; i < 30; ++i) rt.StepHeadless();  // the bake, every Start and the first searches
        int onMesh = 0;
        for (NavMeshAgent* a : all) onMesh += a->isOnNavMesh() ? 1 : 0;
        // An agent off the mesh would do less work and flatter the figure. Once the error is set,
        // the timed loop below runs no iterations.
        if (onMesh != static_cast<int>(all.size())) state.SkipWithError("not every agent is on the mesh");
        for (auto _ : state) rt.StepHeadless();
        state.counters["agents"] = onMesh;
    }
    Debug::SetEcho(true);
    Application::targetFrameRate = -1;
}

void CrowdOnly(benchmark::State& state) {
    const int agents = static_cast<int>(state.range(0));
    std::shared_ptr<nav::NavMesh> mesh;
    {
        // The same arena, its triangles gathered from the same boxes.
        Runtime rt;
        // No frame is stepped here: the boxes serve only as input for the triangles. The mesh is
        // held by a shared pointer outside this block, so it outlives the Runtime.
        BuildArena();
        std::vector<Vector3> vertices;
        std::vector<int> indices;
        NavMeshSurface::CollectGeometry(*rt.ActiveScene(), LayerMask{-1}, vertices, indices);
        nav::NavMeshBuildSettings settings;
        settings.frontFace = nav::FrontFace::Clockwise;
        mesh = nav::NavMesh::Build(vertices, indices, settings).navMesh;
    }
    if (!mesh) {
        state.SkipWithError("the arena did not bake");
        return;
    }
    nav::NavCrowd crowd(mesh);
    std::vector<nav::AgentId> ids;
    for (Vector3 p : StartPoints(agents)) ids.push_back(crowd.AddAgent(p));
    // Stands in for the game clock and starts at zero on each call, so every run repeats the same
    // chase.
    double t = 0.0;
    auto frame = [&] {
        t += kDt;
        const Vector3 target = TargetAt(t);
        for (nav::AgentId id : ids) crowd.SetDestination(id, target);
        crowd.Update(kDt);
    };
    // One second of simulated time, in which the target turns 0.6 radians, so the first searches
    // stay out of the timing.
    for (int i = 0; i < 30; ++i) frame();
    for (auto _ : state) frame();
    state.counters["agents"] = crowd.AgentCount();
}

}  // namespace

int main(int argc, char** argv) {
    return velkor::bench::Main(argc, argv, [](bool tiny) {
        smoke = tiny;
        for (auto* b : {benchmark::RegisterBenchmark("nav_crowd/components", Components),
                        benchmark::RegisterBenchmark("nav_crowd/crowd_only", CrowdOnly)}) {
            b->Unit(benchmark::kMicrosecond);
            if (smoke) {
                b->Arg(10)->Iterations(3);
            } else {
                b->Arg(500);
            }
        }
    });
}
