// The crowd workload: N melee enemies (the game's prefab with agent, animator, health bar and sword)
// chase the hero over the navmesh of a 40 x 40 floor with four 4 x 4 x 2 obstacles at (+-8, 1, +-8),
// while 2N of the game's arrows fly at random level headings (speed 35, damage 0) and are replaced at
// a new random place whenever one hits something or runs out of range. The hero is moved every frame
// to (10 sin(0.02 f), 1, 10 cos(0.02 f)). Figure: wall milliseconds per frame over 300 frames at a
// fixed 1/30 s (physics at 50 Hz) after 30 warm-up frames, one thread; N = 10, 200, 500, 1000.
// Counters beside it: the thread's CPU time per frame, the wall time per enemy (flat when nothing
// grows faster than the crowd), arrows alive and pooled copies waiting at the end.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "BenchMain.h"
#include "game/GameTypes.h"
#include "game/player/Arrow.h"
#include "platform/core/Application.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/store/PlayerPrefs.h"

using namespace velkor;

namespace {

bool smoke = false;

GameObject* Block(const char* name, Vector3 position, Vector3 scale, const char* layer) {
    GameObject* go = GameObject::Create(name);
    go->set_layer(LayerMask::NameToLayer(layer));
    go->transform()->set_position(position);
    go->transform()->set_localScale(scale);
    go->AddComponent<BoxCollider>();
    return go;
}

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

Vector3 RandomFloorPoint() {
    return {Random::Range(-19.0f, 19.0f), 0.0f, Random::Range(-19.0f, 19.0f)};
}

void Crowd(benchmark::State& state) {
    size_t liveArrows = 0;
    size_t pooled = 0;
    double cpuMsPerFrame = 0.0;
    double wallMsPerFrame = 0.0;
    const int enemies = static_cast<int>(state.range(0));
    const int arrows = 2 * enemies;
    const int frames = smoke ? 5 : 300;
    const int warmup = smoke ? 2 : 30;
    AssetDatabase::SetRoot(std::string(VELKOR_SOURCE_DIR) + "/assets");
    PlayerPrefs::ResetMemoryStore();
    for (auto _ : state) {
        Runtime rt;
        VelkorProject::RegisterGameTypes();
        std::string error;
        LayerMask::LoadNames(&error);
        Random::InitState(1);
        Application::targetFrameRate = 30;

        GameObject* camera = GameObject::Create("Main Camera");
        camera->set_tag("MainCamera");
        camera->transform()->set_position({0, 16, -14});
        camera->transform()->set_eulerAngles({50, 0, 0});
        camera->AddComponent<Camera>();
        GameObject* arena = GameObject::Create("Arena");
        arena->AddComponent<NavMeshSurface>();
        Block("Floor", {0, -0.5f, 0}, {40, 1, 40}, "Ground")->transform()->SetParent(arena->transform());
        for (float x : {-8.0f, 8.0f})
            for (float z : {-8.0f, 8.0f})
                Block("Obstacle", {x, 1, z}, {4, 2, 4}, "Obstacle")
                    ->transform()
                    ->SetParent(arena->transform());

        GameObject* hero =
            Instantiate(SceneLoader::LoadPrefab("prefabs/hero"), Vector3{0, 1, 10}, Quaternion::identity());
        GameObject* enemyTemplate = SceneLoader::LoadPrefab("prefabs/enemy_melee");
        for (int i = 0; i < enemies; ++i) {
            Vector3 p = RandomFloorPoint();
            if (std::fabs(std::fabs(p.x) - 8.0f) < 2.5f && std::fabs(std::fabs(p.z) - 8.0f) < 2.5f)
                p.x += 5.0f;
            Instantiate(enemyTemplate, p, Quaternion::identity());
        }
        auto* arrowTemplate =
            SceneLoader::LoadPrefab("prefabs/arrow_hero")->GetComponent<VelkorProject::Arrow>();
        // An arrow schedules its own removal when it starts, so "scheduled" does not mean "done":
        // a slot is refilled once its arrow is gone (out of range) or has hit something.
        std::vector<Ref<VelkorProject::Arrow>> flying(static_cast<size_t>(arrows));
        auto refill = [&] {
            for (auto& a : flying) {
                if (a && a->state() != VelkorProject::Arrow::State::Removed) continue;
                Vector3 p = RandomFloorPoint();
                p.y = 1.2f;
                auto* arrow =
                    Instantiate(arrowTemplate, p, Quaternion::Euler(0, Random::Range(0.0f, 360.0f), 0));
                arrow->SetParameters(35.0f, 0, 15.0f);
                a = arrow;
            }
        };
        long long f = 0;
        auto frame = [&] {
            const float t = 0.02f * static_cast<float>(f++);
            hero->transform()->set_position({10.0f * std::sin(t), 1.0f, 10.0f * std::cos(t)});
            refill();
            rt.StepHeadless();
        };
        for (int i = 0; i < warmup; ++i) frame();
        const double cpuStart = ThreadCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) frame();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds / frames);
        wallMsPerFrame = seconds * 1000.0 / frames;
        cpuMsPerFrame = (ThreadCpuSeconds() - cpuStart) * 1000.0 / frames;
        // Arrows left after the last frame (before its refill), so a workload that drifts from 2N
        // shows beside the figure.
        liveArrows = FindObjectsOfType<VelkorProject::Arrow>().size();
        pooled = rt.PooledCopyCount();
        Application::targetFrameRate = -1;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["figure_memory__MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["enemies"] = enemies;
    state.counters["arrows"] = arrows;
    state.counters["live_arrows"] = static_cast<double>(liveArrows);
    state.counters["pooled_copies"] = static_cast<double>(pooled);
    // The thread's CPU time per frame beside the wall figure: on a shared machine it moves less.
    state.counters["cpu_ms_per_frame"] = cpuMsPerFrame;
    state.counters["wall_ms_per_agent"] = wallMsPerFrame / enemies;
}

}  // namespace

int main(int argc, char** argv) {
    return velkor::bench::Main(argc, argv, [](bool tiny) {
        smoke = tiny;
        auto* b =
            benchmark::RegisterBenchmark("crowd", Crowd)->UseManualTime()->Unit(benchmark::kMillisecond);
        if (smoke) {
            b->Arg(3)->Iterations(1);
        } else {
            b->Arg(10)->Arg(200)->Arg(500)->Arg(1000)->Iterations(1);
        }
    });
}
