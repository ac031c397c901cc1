#pragma once

// Documents and timing helpers shared by the XMLUtils benchmarks.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>

namespace Tessel::XMLUtils::Bench {

// Sets of 1 + propertiesPerSet elements under one root, laid out with indentation as
// the metadata writer lays them out: `elementCount` elements in all, an InstanceUID
// attribute on each set, a short text in each property.
inline std::string metadataLikeDocument(std::size_t elementCount) {
    constexpr std::size_t propertiesPerSet = 9;
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<s377m:MetadataSets xmlns:s377m=\"urn:SMPTE:S377M\" "
                       "xmlns:r1=\"http://www.smpte-ra.org/reg/395/2014\" "
                       "xmlns:r2=\"http://www.smpte-ra.org/reg/335/2012\">\n";
    const std::size_t setCount = (elementCount - 1) / (propertiesPerSet + 1);
    for (std::size_t set = 0; set < setCount; ++set) {
        const std::string number = std::to_string(set);
        text += "  <r1:Identification r2:InstanceUID=\"a0.00.00.00.00.00.00.00.00.00.00.00." +
                number + "\">\n";
        for (std::size_t property = 0; property < propertiesPerSet; ++property)
            text += "    <r2:Property" + std::to_string(property) + ">value " + number +
                    "</r2:Property" + std::to_string(property) + ">\n";
        text += "  </r1:Identification>\n";
    }
    return text + "</s377m:MetadataSets>\n";
}

// The fastest of `runs` timings of `run`, in seconds: the lower bound that a benchmark
// of the same run compares itself against.
template <typename Run>
double fastestSeconds(Run run, int runs = 3) {
    double fastest = 0;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        fastest = i == 0 ? elapsed.count() : std::min(fastest, elapsed.count());
    }
    return fastest;
}

// Runs the benchmark loop over `body` and reports the mean time of one iteration as
// a multiple of `lowerBoundSeconds` in the counter `name`.
template <typename Body>
void runAgainstLowerBound(benchmark::State& state, const char* name, double lowerBoundSeconds,
                          Body body) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        body();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.counters[name] =
        elapsed.count() / static_cast<double>(state.iterations()) / lowerBoundSeconds;
}

} // namespace Tessel::XMLUtils::Bench
