// One frame of the tower mode: the first IndraTower level as it ships, with its spawner held back,
// 50 of its walkers marching down the four lanes and 20 arrows in flight, re-shot from the archer's
// place whenever one sticks. Figure: wall milliseconds per frame over 300 frames at a fixed 1/30 s
// (physics at 50 Hz) after 30 warm-up frames, one thread.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <string>
#include <vector>

#include "BenchMain.h"
#include "game/GameTypes.h"
#include "game/tower/Arrow.h"
#include "game/tower/Enemy.h"
#include "game/tower/Manager.h"
#include "game/tower/Spawner.h"
#include "platform/core/Application.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/PlayerPrefs.h"

using namespace velkor;

namespace {

bool smoke = false;

// Takes the walker count from the first benchmark argument and the arrow count from the second.
// Scene load, placing and warm-up run inside the loop but outside the figure, since only the time
// given to SetIterationTime counts.
void TowerFrame(benchmark::State& state) {
    const int walkers = static_cast<int>(state.range(0));
    const int arrows = static_cast<int>(state.range(1));
    const int frames = smoke ? 5 : 300;
    const int warmup = smoke ? 2 : 30;
    AssetDatabase::SetRoot(std::string(VELKOR_SOURCE_DIR) + "/assets");
    PlayerPrefs::ResetMemoryStore();
    size_t liveWalkers = 0;
    for (auto _ : state) {
        Runtime rt;
        VelkorProject::RegisterGameTypes();
        std::string error;
        LayerMask::LoadNames(&error);
        SceneManager::LoadBuildList(&error);
        // Seeded before the load, so on each pass the draws for the arrows' aim follow from the
        // same starting state.
        Random::InitState(1);
        Application::targetFrameRate = 30;
        SceneManager::LoadSceneNow(*SceneManager::FindBuildEntry("IndraTower1"));
        auto* manager = rt.FindObjectOfType<Manager>();
        auto* spawner = manager->GetComponent<Spawner>();
        // Must precede the first step: once a frame has run, the spawner could already have acted
        // on the level's own wait.
        spawner->startWait = 1e6f;
        rt.StepHeadless();

        // Walkers spread along the lanes, far enough out that none reaches the tower in the run.
        GameObject* raider = SceneLoader::LoadPrefab("prefabs/tower/enemy_raider");
        for (int i = 0; i < walkers; ++i) {
            const spawnpoint& lane =
                spawner->spawnpoints[static_cast<size_t>(i) % spawner->spawnpoints.size()];
            const Vector3 from = lane.spawnPoint->position();
            // The integer division puts walkers in ranks of four, each 2% farther from the origin:
            // walkers 0 to 3 get factor 1.00, 4 to 7 get 1.02, and walker 49 gets 1.24. It relies
            // on four spawn points; with three, walkers 0 and 3 would start on the same spot.
            const Vector3 along = from * (1.0f + 0.02f * static_cast<float>(i / 4));
            auto* e = Instantiate(raider, along, lane.spawnPoint->rotation())->GetComponent<::Enemy>();
            // The same remainder that picked the lane above, so position and lane index agree.
            e->spawnPoint = i % static_cast<int>(spawner->spawnpoints.size());
        }
        GameObject* arrowTemplate = SceneLoader::LoadPrefab("prefabs/tower/arrow_normal");
        const Vector3 muzzle{2.0f, 14.0f, 0.0f};
        std::vector<Ref<::Arrow>> flying(static_cast<size_t>(arrows));
        // Keeps arrows still in flight and replaces the rest. All slots start empty, so the first
        // call launches the full set.
        auto refill = [&] {
            for (auto& a : flying) {
                if (a && a->flying) continue;
                if (a) Destroy(a->gameObject());
                const float heading = Random::Range(70.0f, 110.0f);
                const Quaternion aim = Quaternion::Euler(Random::Range(-20.0f, -5.0f), heading, 0);
                GameObject* go = Instantiate(arrowTemplate, muzzle, aim);
                go->GetComponent<Rigidbody>()->set_velocity(aim * Vector3::forward() * 36.0f);
                a = go->GetComponent<::Arrow>();
            }
        };
        // Refilling is part of the timed frame, so the cost of destroying and instantiating arrows
        // is in the figure.
        auto frame = [&] {
            refill();
            rt.StepHeadless();
        };
        for (int i = 0; i < warmup; ++i) frame();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) frame();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The single iteration reports the mean frame: 2.4 s over 300 frames is entered as 0.008 s
        // and shown as 8 ms.
        state.SetIterationTime(seconds / frames);
        // Counted before Reset empties the scene; a result below the requested number shows that
        // walkers were lost during the run.
        liveWalkers = FindObjectsOfType<::Enemy>().size();
        Application::targetFrameRate = -1;
        SceneManager::Reset();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes, so 204800 becomes 200 MB. It is the peak of the whole
    // process, loading included.
    state.counters["figure_memory__MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["walkers"] = walkers;
    state.counters["arrows"] = arrows;
    state.counters["live_walkers"] = static_cast<double>(liveWalkers);
}

}  // namespace

int main(int argc, char** argv) {
    return velkor::bench::Main(argc, argv, [](bool tiny) {
        smoke = tiny;
        auto* b = benchmark::RegisterBenchmark("tower_frame", TowerFrame)
                      ->UseManualTime()
                      ->Unit(benchmark::kMillisecond);
        if (smoke) {
            b->Args({4, 2})->Iterations(1);
        } else {
            b->Args({50, 20})->Iterations(1);
        }
    });
}
