// Ten minutes of the main map played by the autoplay bot, headless, seed 1. Figure autoplay/600s:
// wall seconds for 600 seconds of game time (load of the scene included), one thread. The session's
// own counts (kills, deaths, frames) are reported beside it so a faster figure from a shorter game
// shows at once.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchMain.h"
#include "game/autoplay/AutoplaySession.h"
#include "platform/core/Application.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/store/PlayerPrefs.h"

using namespace velkor;

namespace {

bool smoke = false;

void Autoplay(benchmark::State& state) {
    const double seconds = smoke ? 5.0 : 600.0;
    AssetDatabase::SetRoot(std::string(VELKOR_SOURCE_DIR) + "/assets");
    VelkorProject::AutoplaySummary last;
    for (auto _ : state) {
        PlayerPrefs::ResetMemoryStore();
        std::optional<VelkorProject::AutoplaySummary> summary;
        std::string error;
        {
            Runtime rt;
            if (VelkorProject::AutoplaySession::PrepareEngine(&error))
                summary = VelkorProject::AutoplaySession({seconds, 1, "IntoTheDark"}).Run(&error);
            SceneManager::Reset();
        }
        Application::targetFrameRate = -1;
        if (!summary) {
            state.SkipWithError(error.c_str());
            return;
        }
        last = *summary;
    }
    const std::string figure = "figure_" + std::to_string(static_cast<int>(seconds)) + "s__s";
    state.counters[figure] = last.wallSeconds;
    state.counters["kills"] = last.kills;
    state.counters["deaths"] = last.deaths;
    state.counters["frames"] = static_cast<double>(last.frames);
}

}  // namespace

int main(int argc, char** argv) {
    return velkor::bench::Main(argc, argv, [](bool tiny) {
        smoke = tiny;
        // No iteration count or manual-time suffix: the figure's name stays autoplay/<seconds>s.
        benchmark::RegisterBenchmark("autoplay", Autoplay)->Unit(benchmark::kMillisecond);
    });
}
