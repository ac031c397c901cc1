#pragma once

// Inputs and timing shared by the converter's benchmarks (xmlbuilder_bench): the grown
// files and the big sample, and the measuring loop whose means feed the RATIO lines.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace Tessel::XMLBuilder::Bench {

using Clock = std::chrono::steady_clock;

// The folder that `variable` names, or `fallback` when it is unset or empty.
inline std::string folderFromEnvironment(const char* variable, const char* fallback) {
    const char* folder = std::getenv(variable);
    return folder != nullptr && *folder != '\0' ? folder : fallback;
}

// The grown file of `size` sets ("10k", "40k", "400k", "1m") that WriterInputs.sh
// makes, in $TESSEL_BENCH_INPUTS (default build/rel/bench-inputs).
inline std::string grownFile(const std::string& size) {
    return folderFromEnvironment("TESSEL_BENCH_INPUTS", "build/rel/bench-inputs") + "/grown-" +
           size + ".mxf";
}

// The 8,069-set sample, in $TESSEL_SAMPLES_DIR (default tests/data/samples).
inline std::string bigSample() {
    return folderFromEnvironment("TESSEL_SAMPLES_DIR", "tests/data/samples") +
           "/bmx-as11op1a-mpeg2lg576i-seg4000.mxf";
}

inline double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Whether the input file at `path` exists (an empty path stands for an input made in
// memory); otherwise the benchmark is marked as failed, naming the file.
inline bool inputReady(benchmark::State& state, const std::string& path) {
    if (path.empty() || std::filesystem::exists(path))
        return true;
    state.SkipWithError(
        ("missing input " + path + " (make it with bench/XMLBuilder/WriterInputs.sh)").c_str());
    return false;
}

// Runs `body` (which returns the seconds it measured) under the benchmark loop with
// manual time and returns the mean; reports the set count and nanoseconds per set.
template <typename Body>
double measure(benchmark::State& state, std::size_t sets, Body body) {
    double total = 0;
    for (auto _ : state) {
        const double seconds = body();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    const double mean = total / static_cast<double>(state.iterations());
    state.counters["sets"] = static_cast<double>(sets);
    state.counters["ns_per_set"] = mean * 1e9 / static_cast<double>(sets);
    return mean;
}

} // namespace Tessel::XMLBuilder::Bench
