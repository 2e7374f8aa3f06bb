#pragma once
// The shared main of the benchmark programs. `--velkor_smoke` asks for one tiny run (the test suite
// runs every program that way so none of them rots; it is not a measurement); everything else goes
// to Google Benchmark.

#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <vector>

namespace velkor::bench {

// `registerBenchmarks(smoke)` registers the program's benchmarks, tiny ones when smoke is true.
inline int Main(int argc, char** argv, const std::function<void(bool smoke)>& registerBenchmarks) {
    std::vector<char*> args;
    bool smoke = false;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--velkor_smoke") == 0) {
            smoke = true;
        } else {
            args.push_back(argv[i]);
        }
    }
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    registerBenchmarks(smoke);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace velkor::bench
