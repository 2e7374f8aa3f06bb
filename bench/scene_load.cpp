// Loading the main map from its files, navigation mesh included, until its first frame is done.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "BenchMain.h"
#include "game/GameTypes.h"
#include "platform/core/Application.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/store/PlayerPrefs.h"

using namespace velkor;

namespace {

// Set by the registration callback in main and read there to cap the run at one iteration; the
// timed function itself does not look at it.
bool smoke = false;

// Times LoadSceneNow plus one headless step and nothing else. Each iteration starts from a new
// Runtime, so the load never finds objects left by the one before.
void LoadIntoTheDark(benchmark::State& state) {
    AssetDatabase::SetRoot(std::string(VELKOR_SOURCE_DIR) + "/assets");
    PlayerPrefs::ResetMemoryStore();
    for (auto _ : state) {
        state.PauseTiming();
        {
            Runtime rt;
            VelkorProject::RegisterGameTypes();
            std::string error;
            if (!LayerMask::LoadNames(&error) || !SceneManager::LoadBuildList(&error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            const BuildEntry* entry = SceneManager::FindBuildEntry("IntoTheDark");
            if (!entry) {
                state.SkipWithError("no IntoTheDark in the build list");
                return;
            }
            state.ResumeTiming();
            SceneManager::LoadSceneNow(*entry);
            rt.StepHeadless();  // the first frame bakes the navigation mesh
            // The clock stops before Reset and before rt goes out of scope, which keeps teardown
            // out of the figure.
            state.PauseTiming();
            SceneManager::Reset();
        }
        // Pairs with the pause inside the block: the next pass opens with PauseTiming, which
        // expects a running clock.
        state.ResumeTiming();
    }
    Application::targetFrameRate = -1;
}

}  // namespace

int main(int argc, char** argv) {
    return velkor::bench::Main(argc, argv, [](bool tiny) {
        smoke = tiny;
        auto* b =
            benchmark::RegisterBenchmark("scene/IntoTheDark", LoadIntoTheDark)->Unit(benchmark::kMillisecond);
        if (smoke) b->Iterations(1);
    });
}
