// From the lobby's IntoTheDark card to a playable map: the click, the loading screen (its half-second
// wait, the bar, the held activation) and the map's first frame, navigation mesh included. Reported
// per pass: the wall time of the work, and as counters the frames run and the game time the player
// waits (set by the loading screen's design, not by the machine).

#include <benchmark/benchmark.h>

#include <string>

#include "BenchMain.h"
#include "game/GameTypes.h"
#include "game/loading/LoadingSceneManager.h"
#include "game/menu/MapsCanvas.h"
#include "game/run/GameManager.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"

using namespace velkor;

namespace {

void LobbyToIntoTheDark(benchmark::State& state) {
    AssetDatabase::SetRoot(std::string(VELKOR_SOURCE_DIR) + "/assets");
    Debug::SetEcho(false);
    double frames = 0, waited = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            PlayerPrefs::ResetMemoryStore();
            PlayerPrefs::SetString("FirstRun", "true");
            Runtime rt;
            VelkorProject::RegisterGameTypes();
            std::string error;
            if (!LayerMask::LoadNames(&error) || !SceneManager::LoadBuildList(&error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            SceneManager::LoadSceneNow(*SceneManager::FindBuildEntry(LoadingSceneManager::kLobbyIndex));
            rt.StepHeadless();
            if (!MapsCanvas::instance) {
                state.SkipWithError("the lobby has no map panel");
                return;
            }
            const double start = Time::time;
            state.ResumeTiming();
            MapsCanvas::instance->LoadIntoTheDark();
            int n = 0;
            // Playable: the map is the active scene and has run its first frame.
            for (; n < 600; ++n) {
                rt.StepHeadless();
                const Scene* s = SceneManager::GetActiveScene();
                if (s && s->buildIndex == MapsCanvas::kIntoTheDark && VelkorProject::GameManager::instance) {
                    rt.StepHeadless();
                    n += 2;
                    break;
                }
            }
            state.PauseTiming();
            frames += n;
            waited += Time::time - start;
            if (n >= 600) {
                state.SkipWithError("IntoTheDark never opened");
                return;
            }
            SceneManager::Reset();
        }
        state.ResumeTiming();
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["gameSeconds"] = benchmark::Counter(waited, benchmark::Counter::kAvgIterations);
    Application::targetFrameRate = -1;
    Debug::SetEcho(true);
}

}  // namespace

int main(int argc, char** argv) {
    return velkor::bench::Main(argc, argv, [](bool tiny) {
        auto* b = benchmark::RegisterBenchmark("scene/LobbyToIntoTheDark", LobbyToIntoTheDark)
                      ->Unit(benchmark::kMillisecond);
        if (tiny) b->Iterations(1);
    });
}
