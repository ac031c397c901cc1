// Partition model figures: findByItem by InstanceUID, creating sets, reference
// resolution, and memory per set. Each timing also reports its ratio to a lower bound
// measured in the same run on the same data.

#include "Tessel/Factories/UID.h"
#include "Tessel/MetaMetadata/Dictionary.h"
#include "Tessel/Metadata/CollectionReferenceElement.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Metadata/SimpleElement.h"
#include "Tessel/Metadata/Structural/StructuralMetadataULs.h"
#include "Tessel/Types/StrongReference.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <malloc.h>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {

using namespace Tessel;

const KLV::Key fillerKey(L"06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.09.00");
const KLV::Key sequenceKey(L"06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.0f.00");
const Types::UniversalLabel
    structuralComponents(L"06.0e.2b.34.01.01.01.02.06.01.01.04.06.09.00.00");

const Templates::SharedPtr<MetaMetadata::Dictionary>& dictionary() {
    static const auto shared = MetaMetadata::Dictionary::createDefault();
    return shared;
}

std::unique_ptr<Metadata::PartitionMetadata> partitionOf(std::size_t sets, const KLV::Key& key) {
    auto partition = std::make_unique<Metadata::PartitionMetadata>(dictionary());
    for (std::size_t i = 0; i < sets; ++i)
        partition->createMetadataSet(key);
    return partition;
}

std::vector<Types::UUID> instanceUIDs(const Metadata::PartitionMetadata& partition) {
    std::vector<Types::UUID> uids;
    for (auto it = partition.begin(); it != partition.end(); ++it)
        uids.push_back((*it)->instanceUID());
    return uids;
}

// The lower bound's table: UUIDs hashed by their two halves folded together, nothing
// more (version 1 UUIDs differ in the first half, random ones everywhere).
struct PlainHash {
    std::size_t operator()(const Types::UUID::Bytes& bytes) const noexcept {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < 8; ++i)
            value = value << 8 | (bytes[i] ^ bytes[i + 8]);
        return static_cast<std::size_t>(value);
    }
};
template <typename Value>
using PlainTable = std::unordered_map<Types::UUID::Bytes, Value, PlainHash>;

double secondsOf(const std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// findByItem with the InstanceUID label, against a plain hash table look-up of the same
// UUIDs.
void findByInstanceUID(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    const auto partition = partitionOf(count, fillerKey);
    const auto uids = instanceUIDs(*partition);
    const auto& label = Metadata::Structural::StructuralMetadataULs::instanceUID();

    std::size_t next = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(partition->findByItem(label, uids[next]));
        next = next + 1 == count ? 0 : next + 1;
    }
    const double modelSeconds = secondsOf(start);

    PlainTable<const Metadata::MetadataSet*> plain;
    for (auto it = partition->begin(); it != partition->end(); ++it)
        plain.emplace((*it)->instanceUID().bytes(), *it);
    next = 0;
    const auto boundStart = std::chrono::steady_clock::now();
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) {
        benchmark::DoNotOptimize(plain.find(uids[next].bytes()));
        next = next + 1 == count ? 0 : next + 1;
    }
    state.counters["ratio_to_table_find"] = modelSeconds / secondsOf(boundStart);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(findByInstanceUID)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oLogN);

// Per benchmark iteration: `prepare` (untimed) makes the input, `measured` (the
// model's work) and `bound` (its lower bound) each run on it, timed apart; the input
// is dropped untimed. Reports N items per iteration and `ratioName` = measured / bound.
template <typename Prepare, typename Measured, typename Bound>
void measureAgainstBound(benchmark::State& state, const char* ratioName, Prepare prepare,
                         Measured measured, Bound bound) {
    double modelSeconds = 0;
    double boundSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<decltype(prepare())> input(prepare());
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        measured(*input);
        modelSeconds += secondsOf(start);

        state.PauseTiming();
        start = std::chrono::steady_clock::now();
        bound(*input);
        boundSeconds += secondsOf(start);
        input.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters[ratioName] = modelSeconds / boundSeconds;
    state.SetComplexityN(state.range(0));
}

// Creating N sets, against generating N UUIDs and indexing them in a plain table (the
// fresh InstanceUID and the index entry every set needs).
void createMetadataSets(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    using Partition = std::unique_ptr<Metadata::PartitionMetadata>;
    measureAgainstBound(
        state, "ratio_to_uuid_table", [] { return Partition(); },
        [&](Partition& partition) { partition = partitionOf(count, fillerKey); },
        [&](Partition&) {
            PlainTable<std::size_t> plain;
            for (std::size_t i = 0; i < count; ++i)
                plain.emplace(Factories::UID::generateUUID().bytes(), i);
            benchmark::DoNotOptimize(plain);
        });
}
BENCHMARK(createMetadataSets)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// N sets, each with an unverified reference to the next (as after reading a file),
// and a plain table of their InstanceUIDs.
struct ReferencingSets {
    std::unique_ptr<Metadata::PartitionMetadata> partition;
    std::vector<Types::UUID> uids;
    PlainTable<std::size_t> plain;
};

ReferencingSets referencingSets(std::size_t count) {
    ReferencingSets sets{partitionOf(count, sequenceKey), {}, {}};
    sets.uids = instanceUIDs(*sets.partition);
    std::size_t i = 0;
    for (auto it = sets.partition->begin(); it != sets.partition->end(); ++it, ++i) {
        dynamic_cast<Metadata::CollectionReferenceElement&>(
            *(*it)->findElement(structuralComponents))
            .appendUnverifiedReference(
                std::make_unique<Types::StrongReference>(sets.uids[(i + 1) % count]));
        sets.plain.emplace(sets.uids[i].bytes(), i);
    }
    return sets;
}

// Resolving the N references, against as many plain table look-ups.
void resolveReferences(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    measureAgainstBound(
        state, "ratio_to_table_find", [&] { return referencingSets(count); },
        [](ReferencingSets& sets) {
            benchmark::DoNotOptimize(sets.partition->resolveReferences());
        },
        [&](ReferencingSets& sets) {
            for (std::size_t j = 0; j < count; ++j)
                benchmark::DoNotOptimize(sets.plain.find(sets.uids[(j + 1) % count].bytes()));
        });
}
BENCHMARK(resolveReferences)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

// Heap bytes per set (the allocator's bytes in use), against the set's bytes in a
// file (its local-set serialisation).
void memoryPerSet(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        auto partition = partitionOf(count, sequenceKey);
        const std::size_t after = mallinfo2().uordblks;
        const double perSet = static_cast<double>(after - before) / static_cast<double>(count);
        state.counters["bytes_per_set"] = perSet;
        state.counters["ratio_to_serialized"] =
            perSet / static_cast<double>((*partition->begin())->serializedSize(true));
    }
}
BENCHMARK(memoryPerSet)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
