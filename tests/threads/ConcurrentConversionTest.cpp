// Several threads converting samples at once, MXF to XML and XML back to a partition
// (through the round trip of `mxfxml check`), give exactly what the same conversions
// give one at a time.

#include "Tessel/MXF/HeaderMetadataWriter.h"
#include "Tessel/MXF/PartitionReader.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "XMLBuilder/Partition2XML.h"
#include "XMLBuilder/XML2Partition.h"
#include "XMLUtils/EncodingType.h"
#include "tools/check/RoundTrip.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Tessel;

// Small headers of both writers, so that the test stays cheap under the sanitizer.
const char* const sampleNames[] = {
    "ffmpeg-op1a-h264-high-720p.mxf",    "ffmpeg-op1a-j2k-libopenjpeg.mxf",
    "bmx-op1a-j2k-cdci-422-640x360.mxf", "bmx-avid-opatom-dnxhd36_a1.mxf",
    "ffmpeg-op1a-mpeg2-pcm.mxf",         "bmx-op1a-avci50-1080i-avcsubdesc-2pcm.mxf",
};
constexpr std::size_t threadCount = 4;
constexpr std::size_t roundsPerThread = 2;

struct Outcome {
    std::u16string nested;           // the document in the nested form
    std::u16string flat;             // and in the flat form
    std::size_t setsBack = 0;        // sets of the nested document read back
    std::size_t headerBytesBack = 0; // header metadata KLV of those
    std::vector<std::string> differences;
    std::map<std::string, std::size_t> losses;

    bool operator==(const Outcome& other) const {
        return nested == other.nested && flat == other.flat && setsBack == other.setsBack &&
               headerBytesBack == other.headerBytesBack && differences == other.differences &&
               losses == other.losses;
    }
};

Outcome convert(const std::string& path) {
    Outcome outcome;
    auto read = MXF::readPartitionMetadataFromFile(path);
    auto* partition = read.metadata.get();
    XMLBuilder::partition2XML(partition, true, false, XMLUtils::EncodingType::UTF16,
                              outcome.nested);
    XMLBuilder::partition2XML(partition, false, false, XMLUtils::EncodingType::UTF16, outcome.flat);

    Metadata::PartitionMetadata back(MXF::standardDictionary());
    XML2Partition::getPartitionMetadataFromBuffer(
        reinterpret_cast<const std::uint8_t*>(outcome.nested.data()),
        static_cast<std::uint32_t>(outcome.nested.size() * sizeof(char16_t)), &back);
    outcome.setsBack = back.size();
    outcome.headerBytesBack = MXF::headerMetadataKLV(back).size();

    for (const auto form :
         {mxfxml::check::ReferenceForm::Nested, mxfxml::check::ReferenceForm::Flat}) {
        const auto result = mxfxml::check::checkRoundTrip(*partition, form);
        const auto& differences = result.findings.differences();
        outcome.differences.insert(outcome.differences.end(), differences.begin(),
                                   differences.end());
        for (const auto& [kind, count] : result.findings.losses())
            outcome.losses[kind] += count;
    }
    return outcome;
}

TEST(ConcurrentConversion, ThreadsGiveWhatOneThreadGives) {
    std::vector<std::string> paths;
    for (const char* name : sampleNames)
        paths.push_back(std::string(TESSEL_SAMPLES_DIR) + "/" + name);
    std::vector<Outcome> expected;
    expected.reserve(paths.size());
    for (const auto& path : paths)
        expected.push_back(convert(path));

    // Each thread starts at another sample, so that different files meet.
    std::vector<std::vector<Outcome>> results(threadCount);
    std::vector<std::string> failures(threadCount);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            try {
                for (std::size_t i = 0; i < roundsPerThread * paths.size(); ++i)
                    results[t].push_back(convert(paths[(t + i) % paths.size()]));
            } catch (const std::exception& error) {
                failures[t] = error.what();
            }
        });
    }
    for (auto& thread : threads)
        thread.join();

    for (std::size_t t = 0; t < threadCount; ++t) {
        EXPECT_EQ(failures[t], "") << "thread " << t;
        for (std::size_t i = 0; i < results[t].size(); ++i) {
            const auto sample = (t + i) % paths.size();
            EXPECT_TRUE(results[t][i] == expected[sample])
                << "thread " << t << ", " << sampleNames[sample];
        }
    }
}

} // namespace
