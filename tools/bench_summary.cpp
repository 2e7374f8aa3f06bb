// Reads Google Benchmark JSON reports and prints one JSON object per figure:
// {"name": ..., "median": ..., "unit": ..., "runs": ...}. Figures are the "median" aggregates (or the
// single run when a benchmark ran once).

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

using Json = nlohmann::json;

// NOLINTNEXTLINE(bugprone-exception-escape): a broken report ends the tool with the library's message
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_summary REPORT.json ...\n");
        return 2;
    }
    // Reports are handled one at a time, so when a later one cannot be read or parsed, the figures
    // of the earlier ones are already printed.
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i]);
        if (!in) {
            std::fprintf(stderr, "bench_summary: cannot read %s\n", argv[i]);
            return 2;
        }
        Json doc;
        try {
            doc = Json::parse(in);
        } catch (const Json::parse_error& e) {
            std::fprintf(stderr, "bench_summary: %s: %s\n", argv[i], e.what());
            return 2;
        }
        // Counted in a pass of its own, because the loop below must know how often a benchmark ran
        // before it meets the first of its entries.
        std::map<std::string, int> runs;
        for (const auto& b : doc.value("benchmarks", Json::array()))
            if (b.value("run_type", "") == "iteration") runs[b.value("run_name", b.value("name", ""))] += 1;
        bool printed = false;
        for (const auto& b : doc.value("benchmarks", Json::array())) {
            const bool median = b.value("aggregate_name", "") == "median";
            // An aggregate's own name carries a suffix such as _median; run_name does not, so it
            // matches the key used for counting.
            const std::string name = b.value("run_name", b.value("name", ""));
            // With five repetitions the count is 5, so the five single entries are dropped and the
            // median speaks for them; a count of 1 lets the lone run through.
            if (!median && runs[name] > 1) continue;
            // Drops the other aggregates, such as mean and stddev, which get past the count when a
            // report lists no single runs.
            if (!median && b.value("run_type", "") != "iteration") continue;
            // Stored back in the map so that the extra figures below report the same number of
            // runs.
            if (median) runs[name] = b.value("repetitions", runs[name]);
            std::cout << Json{{"name", name},
                              {"median", b.value("real_time", 0.0)},
                              {"unit", b.value("time_unit", "ns")},
                              {"runs", std::max(1, runs[name])}}
                             .dump()
                      << "\n";
            // Extra figures a benchmark reports as counters (e.g. peak memory).
            for (auto it = b.begin(); it != b.end(); ++it) {
                const std::string& key = it.key();
                if (key.rfind("figure_", 0) != 0 || !it->is_number()) continue;
                // figure_<name>__<unit>
                std::string figure = key.substr(7);
                std::string unit = "count";
                // Split at the first double underscore: figure_peak_mem__bytes gives peak_mem in
                // bytes, while figure_items keeps the unit count. The unit is cut out before
                // figure is shortened, since both come from the same string.
                if (size_t sep = figure.find("__"); sep != std::string::npos) {
                    unit = figure.substr(sep + 2);
                    figure = figure.substr(0, sep);
                }
                std::cout << Json{{"name", std::string(name).append("/").append(figure)},
                                  {"median", it->get<double>()},
                                  {"unit", unit},
                                  {"runs", std::max(1, runs[name])}}
                                 .dump()
                          << "\n";
            }
            printed = true;
        }
        // Only a warning: the exit code stays 0 and the next report is still read.
        if (!printed) std::fprintf(stderr, "bench_summary: %s holds no benchmark results\n", argv[i]);
    }
    return 0;
}
