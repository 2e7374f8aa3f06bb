// One hour of the main map played by the autoplay bot, headless, seed 1, with the process's resident
// memory sampled at every minute of game time. Figures (MB, the process's whole resident set):
//   memory_autoplay/peak_rss    the highest resident set of the hour (the kernel's high-water mark,
//                               reset when the hour starts)
//   memory_autoplay/rss_growth  resident set at minute 60 less that at minute 1 (what the session
//                               keeps gathering once the map is loaded and playing)
// The curve, one line per minute, goes to stderr. --velkor_smoke plays three seconds sampled every
// second.
// Run: build/bench/memory_autoplay --benchmark_repetitions=1

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "BenchMain.h"
#include "game/autoplay/AutoplaySession.h"
#include "platform/core/Application.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"

using namespace velkor;

namespace {

bool smoke = false;

constexpr double kMegabyte = 1024.0 * 1024.0;

// The resident set now, from /proc/self/statm (pages).
double ResidentMegabytes() {
    std::ifstream in("/proc/self/statm");
    long long size = 0, resident = 0;
    if (!(in >> size >> resident)) return 0.0;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / kMegabyte;
}

// The resident set's high-water mark (VmHWM in /proc/self/status, kB).
double PeakMegabytes() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) * 1024.0 / kMegabyte;
    }
    return 0.0;
}

// Starts the high-water mark again from the current resident set (Linux 4.0 and later).
void ResetPeak() {
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
}

void MemoryAutoplay(benchmark::State& state) {
    const double seconds = smoke ? 3.0 : 3600.0;
    const double every = smoke ? 1.0 : 60.0;
    AssetDatabase::SetRoot(std::string(VELKOR_SOURCE_DIR) + "/assets");
    std::vector<double> curve;  // resident MB after every `every` seconds of game time
    double peak = 0.0;
    for (auto _ : state) {
        PlayerPrefs::ResetMemoryStore();
        curve.clear();
        ResetPeak();
        std::optional<VelkorProject::AutoplaySummary> summary;
        std::string error;
        {
            Runtime rt;
            if (VelkorProject::AutoplaySession::PrepareEngine(&error)) {
                VelkorProject::AutoplaySession session({seconds, 1, "IntoTheDark"});
                std::optional<double> start;
                session.beforeFrame = [&] {
                    if (!start) start = Time::time;
                };
                session.afterFrame = [&] {
                    while (Time::time - *start >= every * static_cast<double>(curve.size() + 1))
                        curve.push_back(ResidentMegabytes());
                };
                summary = session.Run(&error);
            }
            peak = PeakMegabytes();
            SceneManager::Reset();
        }
        Application::targetFrameRate = -1;
        if (!summary) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    for (size_t i = 0; i < curve.size(); ++i)
        std::fprintf(stderr, "memory_autoplay: %s %zu: resident %.1f MB\n", smoke ? "second" : "minute",
                     i + 1, curve[i]);
    std::fprintf(stderr, "memory_autoplay: peak resident %.1f MB\n", peak);
    state.counters["figure_peak_rss__MB"] = peak;
    if (!curve.empty()) {
        state.counters["figure_rss_growth__MB"] = curve.back() - curve.front();
        state.counters["rss_first_MB"] = curve.front();
        state.counters["rss_last_MB"] = curve.back();
    }
    state.counters["samples"] = static_cast<double>(curve.size());
}

}  // namespace

int main(int argc, char** argv) {
    return velkor::bench::Main(argc, argv, [](bool tiny) {
        smoke = tiny;
        // No iteration count: the figure's name stays memory_autoplay (an hour runs once anyway).
        benchmark::RegisterBenchmark("memory_autoplay", MemoryAutoplay)->Unit(benchmark::kMillisecond);
    });
}
