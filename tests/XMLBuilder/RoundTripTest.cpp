// Round trips partition → XML → new partition → XML, in both reference modes, on the
// hand-built partition and on every MXF sample: the two documents agree once the
// InstanceUIDs are mapped one to one, apart from the losses a round trip has, and the
// new partition holds the same sets and serialises.

#include "RoundTripComparison.h"
#include "Tessel/MXF/HeaderMetadataWriter.h"
#include "Tessel/MXF/PartitionReader.h"
#include "Tessel/MXF/StandardDictionary.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Utils.h"
#include "XMLBuilder/Partition2XML.h"
#include "XMLBuilder/XML2Partition.h"
#include "XMLUtils/EncodingType.h"
#include "tests/Tessel/MXFSamples.h"
#include "tests/support/HandBuiltPartition.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace Tessel {
namespace {

std::string documentOf(Metadata::PartitionMetadata& partition, bool nested) {
    std::u16string text;
    XMLBuilder::partition2XML(&partition, nested, false, XMLUtils::EncodingType::UTF8, text);
    return XMLUtils::encodeDocumentText(text, XMLUtils::EncodingType::UTF8);
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size() && i < 20; ++i)
        text += lines[i] + "\n";
    if (lines.size() > 20)
        text += "... and " + std::to_string(lines.size() - 20) + " more\n";
    return text;
}

// Runs the round trip on `partition` and checks everything the header says.
void checkRoundTrip(Metadata::PartitionMetadata& partition, bool nested) {
    const std::string first = documentOf(partition, nested);
    Metadata::PartitionMetadata read(partition.partitionDictionary().dictionary());
    XML2Partition::getPartitionMetadataFromBuffer(
        reinterpret_cast<const std::uint8_t*>(first.data()),
        static_cast<std::uint32_t>(first.size()), &read);
    const std::string second = documentOf(read, nested);

    const RoundTrip::DocumentComparison documents = RoundTrip::compareDocuments(first, second);
    EXPECT_TRUE(documents.differences.empty()) << joined(documents.differences);
    if (!nested) {
        EXPECT_TRUE(documents.droppedEmptyElements.empty())
            << joined(documents.droppedEmptyElements);
    }

    const std::vector<std::string> sets =
        RoundTrip::comparePartitions(partition, read, documents.mapping, nested);
    EXPECT_TRUE(sets.empty()) << joined(sets);
    EXPECT_NO_THROW(MXF::headerMetadataKLV(read));
}

class HandBuiltRoundTrip : public ::testing::TestWithParam<bool> {};

TEST_P(HandBuiltRoundTrip, KeepsTheDocumentAndTheSets) {
    TestSupport::HandBuiltPartition handBuilt = TestSupport::buildHandBuiltPartition();
    checkRoundTrip(*handBuilt.partition, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Reader, HandBuiltRoundTrip, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Nested" : "Flat");
                         });

class SampleRoundTrip : public ::testing::TestWithParam<std::tuple<MXFSamples::Sample, bool>> {};

TEST_P(SampleRoundTrip, KeepsTheDocumentAndTheSets) {
    SKIP_WITHOUT_SAMPLES();
    const auto& [sample, nested] = GetParam();
    MXF::ReadPartition file = MXF::readPartitionMetadataFromFile(MXFSamples::path(sample));
    checkRoundTrip(*file.metadata, nested);
}

INSTANTIATE_TEST_SUITE_P(Reader, SampleRoundTrip,
                         ::testing::Combine(::testing::ValuesIn(MXFSamples::all()),
                                            ::testing::Values(true, false)),
                         [](const auto& info) {
                             return MXFSamples::testName(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_Nested" : "_Flat");
                         });

} // namespace
} // namespace Tessel
