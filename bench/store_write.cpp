// Cost of one save-store write on a real file (WAL, synchronous=NORMAL), the way the game writes:
// one committed transaction per call. Run: build/store_write --benchmark_repetitions=9
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchMain.h"
#include "platform/store/SaveStore.h"

namespace {

bool smoke = false;

// A fresh directory for one benchmark run, removed afterwards.
class TempDir {
   public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velkor-bench-store-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data()) != nullptr) {
            path_ = buffer.data();
        }
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) {
            std::filesystem::remove_all(path_, ec);
        }
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    [[nodiscard]] const std::string& Path() const { return path_; }

   private:
    std::string path_;
};

void SetInt(benchmark::State& state) {
    TempDir dir;
    velkor::SaveStore store(dir.Path());
    if (!store.IsPersistent()) {
        state.SkipWithError("no file store in the temp directory");
        return;
    }
    int value = 0;
    for (auto _ : state) {
        store.SetInt("RudraCount", ++value);
    }
    benchmark::DoNotOptimize(store.GetInt("RudraCount"));
}

// The budget speaks of the median write: the mean above also carries the log's periodic
// checkpoint (an fsync every thousand or so pages), which lands on one write in many.
void SetIntLatency(benchmark::State& state) {
    TempDir dir;
    velkor::SaveStore store(dir.Path());
    if (!store.IsPersistent()) {
        state.SkipWithError("no file store in the temp directory");
        return;
    }
    std::vector<double> micros;
    micros.reserve(smoke ? 16 : 1 << 16);
    int value = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        store.SetInt("RudraCount", ++value);
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    if (micros.empty()) {
        return;
    }
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["max_us"] = micros.back();
}

void SetString(benchmark::State& state) {
    TempDir dir;
    velkor::SaveStore store(dir.Path());
    if (!store.IsPersistent()) {
        state.SkipWithError("no file store in the temp directory");
        return;
    }
    // Alternating values so each write really changes the row.
    const std::string values[] = {"true", "false"};
    int i = 0;
    for (auto _ : state) {
        store.SetString("FirstRun", values[++i & 1]);
    }
}

// A read, for comparison: the game reads far more often than it writes.
void GetInt(benchmark::State& state) {
    TempDir dir;
    velkor::SaveStore store(dir.Path());
    store.SetInt("RudraCount", 5);
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.GetInt("RudraCount"));
    }
}

}  // namespace

int main(int argc, char** argv) {
    return velkor::bench::Main(argc, argv, [](bool tiny) {
        smoke = tiny;
        for (auto [name, fn] :
             {std::pair{"store_write/SetInt", &SetInt}, std::pair{"store_write/SetString", &SetString},
              std::pair{"store_write/SetIntLatency", &SetIntLatency},
              std::pair{"store_read/GetInt", &GetInt}}) {
            benchmark::internal::Benchmark* b =
                benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMicrosecond);
            if (smoke) {
                b->Iterations(8);
            }
        }
    });
}
