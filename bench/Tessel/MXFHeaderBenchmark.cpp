// Reading and writing the header metadata of MXF files: the 8,069-set sample, headers
// of about 40k and 400k sets grown from another sample, and one of about 1M sets made
// by our own writer. Reports sets per second, nanoseconds per set, heap held per set
// read and the process's peak memory; each timing also as a ratio to a plain KLV walk
// over the same bytes (every set's key and length, every item's tag and length), the
// least any reader or writer of these bytes does.

#include "Tessel/DataIO/Memory/MemoryDataSink.h"
#include "Tessel/MXF/HeaderMetadataWriter.h"
#include "Tessel/MXF/HeaderOnlyFileWriter.h"
#include "Tessel/MXF/KLVTriplet.h"
#include "Tessel/MXF/MXFFile.h"
#include "Tessel/MXF/PackKeys.h"
#include "Tessel/MXF/PartitionReader.h"
#include "Tessel/MXF/StandardDictionary.h"
#include "Tessel/MetaMetadata/Dictionary.h"
#include "Tessel/Metadata/CollectionReferenceElement.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Metadata/ReferenceElement.h"
#include "Tessel/Metadata/Structural/StructuralMetadataKeys.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

using namespace Tessel;
using Bytes = std::vector<std::uint8_t>;

const std::filesystem::path samples = TESSEL_SAMPLES_DIR;

std::filesystem::path workFolder() {
    auto folder = std::filesystem::temp_directory_path() / "tessel-mxf-bench";
    std::filesystem::create_directories(folder);
    return folder;
}

// A header grown by the shared inflate tool from the ffmpeg MPEG-2 sample: `tracks`
// tracks of 4,000 SourceClips each. Made once; kept in the work folder.
std::string inflatedFile(int tracks) {
    const auto path = workFolder() / ("inflated-" + std::to_string(tracks) + "x4000.mxf");
    if (!std::filesystem::exists(path)) {
        // The inflate tool lives outside the repository: TESSEL_INFLATE_TOOL names it.
        const char* tool = std::getenv("TESSEL_INFLATE_TOOL");
        const std::string script =
            tool ? tool : (samples / "../tools/inflate_mxf_header.py").string();
        const auto command = "python3 '" + script + "' '" +
                             (samples / "ffmpeg-op1a-mpeg2-pcm.mxf").string() + "' '" +
                             path.string() + "' 4000 " + std::to_string(tracks) + " > /dev/null";
        if (std::system(command.c_str()) != 0)
            throw std::runtime_error("cannot run " + command);
    }
    return path.string();
}

Metadata::MetadataSet* created(Metadata::PartitionMetadata& partition, const wchar_t* name) {
    const auto entry =
        partition.partitionDictionary().dictionary()->findMetaMetadataSetByTagName(name);
    return partition.createMetadataSet(entry->key());
}

Metadata::Element& elementOf(const Metadata::MetadataSet& set, const wchar_t* name) {
    const auto element = set.partition().partitionDictionary().dictionary()->findMetaElementByName(
        L"urn:SMPTE:RP210", name);
    return *set.findElement(element->universalLabel());
}

void give(const Metadata::MetadataSet& set, const wchar_t* name, const Bytes& value) {
    elementOf(set, name).readValue(value.data(), value.size());
}

// A header of `tracks` tracks of `clips` SourceClips each under one material package,
// written by our own writer as a header-only file. Made once.
std::string writtenFile(int tracks, int clips) {
    const auto path =
        workFolder() / ("written-" + std::to_string(tracks) + "x" + std::to_string(clips) + ".mxf");
    if (std::filesystem::exists(path))
        return path.string();
    Metadata::PartitionMetadata partition(MXF::standardDictionary());
    auto* preface =
        partition.createMetadataSet(Metadata::Structural::StructuralMetadataKeys::preface());
    auto* storage = created(partition, L"ContentStorage");
    auto* package = created(partition, L"MaterialPackage");
    dynamic_cast<Metadata::ReferenceElement&>(elementOf(*preface, L"ContentStorage")).set(storage);
    dynamic_cast<Metadata::CollectionReferenceElement&>(elementOf(*storage, L"Packages"))
        .append(package);
    const Bytes pictureLabel = {0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, 0x01,
                                0x01, 0x03, 0x02, 0x02, 0x01, 0x00, 0x00, 0x00};
    for (int t = 0; t < tracks; ++t) {
        auto* track = created(partition, L"Track");
        auto* sequence = created(partition, L"Sequence");
        dynamic_cast<Metadata::CollectionReferenceElement&>(elementOf(*package, L"Tracks"))
            .append(track);
        dynamic_cast<Metadata::ReferenceElement&>(elementOf(*track, L"Sequence")).set(sequence);
        give(*track, L"TrackID", {0, 0, 0, static_cast<std::uint8_t>(t)});
        give(*track, L"EditRate", {0, 0, 0, 25, 0, 0, 0, 1});
        give(*sequence, L"DataDefinition", pictureLabel);
        auto& components = dynamic_cast<Metadata::CollectionReferenceElement&>(
            elementOf(*sequence, L"StructuralComponents"));
        for (int c = 0; c < clips; ++c) {
            auto* clip = created(partition, L"SourceClip");
            components.append(clip);
            give(*clip, L"DataDefinition", pictureLabel);
            give(*clip, L"Duration", {0, 0, 0, 0, 0, 0, 0, 1});
            give(*clip, L"StartPosition", {0, 0, 0, 0, 0, 0, 0, static_cast<std::uint8_t>(c)});
            give(*clip, L"SourcePackageID", Bytes(32, 0x11));
            give(*clip, L"SourceTrackID", {0, 0, 0, 1});
        }
    }
    MXF::writeHeaderOnlyFile(path.string(), partition);
    return path.string();
}

// The inputs, by benchmark argument.
std::string inputFile(int which) {
    switch (which) {
    case 0:
        return (samples / "bmx-as11op1a-mpeg2lg576i-seg4000.mxf").string();
    case 1:
        return inflatedFile(10);
    case 2:
        return inflatedFile(100);
    default:
        return writtenFile(250, 4000);
    }
}

double secondsOf(const std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Walks every set's key and length and every item's tag and length (primer and fill
// skipped); returns the item count so that nothing is optimised away.
std::size_t walkKLV(const Bytes& bytes) {
    std::size_t items = 0;
    for (std::size_t position = 0; position < bytes.size();) {
        const auto klv = MXF::readKLVTriplet(bytes.data(), bytes.size(), position, 0, L"header");
        const bool set = !MXF::isFillKey(klv.key) && !MXF::isPrimerPackKey(klv.key);
        for (std::size_t item = 0; set && item + 4 <= klv.length; ++items)
            item += 4 + ((klv.value[item + 2] << 8) | klv.value[item + 3]);
        position += klv.totalSize();
    }
    return items;
}

// Seconds of one walk over `bytes`, the best of three.
double walkSeconds(const Bytes& bytes) {
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(walkKLV(bytes));
        best = std::min(best, secondsOf(start));
    }
    return best;
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void setsCounters(benchmark::State& state, std::size_t sets, double seconds, double bound) {
    const auto runs = static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * static_cast<benchmark::IterationCount>(sets));
    state.counters["sets"] = static_cast<double>(sets);
    state.counters["ns_per_set"] = 1e9 * seconds / runs / static_cast<double>(sets);
    state.counters["ratio_to_klv_walk"] = seconds / runs / bound;
    state.counters["peak_rss_mb"] = peakMegabytes();
}

// Reading the file's header partition into a new partition.
void readHeader(benchmark::State& state) {
    const auto path = inputFile(static_cast<int>(state.range(0)));
    if (!std::filesystem::exists(path)) {
        state.SkipWithError(("no " + path).c_str());
        return;
    }
    const auto file = MXF::MXFFile::open(path);
    const auto bound = walkSeconds(file.readHeaderMetadata(file.headerPartition()).bytes);

    std::size_t sets = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto read = MXF::readPartitionMetadataFromFile(path);
        seconds += secondsOf(start);
        sets = read.metadata->size() + read.metadata->darkSize();
        state.PauseTiming();
        read.metadata.reset();
        state.ResumeTiming();
    }
    setsCounters(state, sets, seconds, bound);

    const std::size_t before = mallinfo2().uordblks;
    const auto held = MXF::readPartitionMetadataFromFile(path);
    state.counters["heap_bytes_per_set"] =
        static_cast<double>(mallinfo2().uordblks - before) / static_cast<double>(sets);
}
BENCHMARK(readHeader)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Writing a partition read from the file back to header metadata bytes.
void writeHeader(benchmark::State& state) {
    const auto path = inputFile(static_cast<int>(state.range(0)));
    if (!std::filesystem::exists(path)) {
        state.SkipWithError(("no " + path).c_str());
        return;
    }
    const auto read = MXF::readPartitionMetadataFromFile(path);
    const auto sets = read.metadata->size() + read.metadata->darkSize();
    const auto bound = walkSeconds(MXF::headerMetadataKLV(*read.metadata));

    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(MXF::headerMetadataKLV(*read.metadata));
        seconds += secondsOf(start);
    }
    setsCounters(state, sets, seconds, bound);
}
BENCHMARK(writeHeader)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
