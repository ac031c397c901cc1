// Round trips partition → XML → new partition → XML, in both reference modes, on the
// hand-built partition and on every MXF sample: the two documents agree once the
// InstanceUIDs are mapped one to one, apart from the losses a round trip has, and the
// new partition holds the same sets and serialises. The comparisons are those of
// `mxfxml check`.

#include "ReaderTestSupport.h"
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
#include "tools/check/DocumentComparison.h"
#include "tools/check/PartitionComparison.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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

using mxfxml::check::Findings;
using mxfxml::check::IdentifierMapping;

// What the empty elements of a document that the second one lacks count as.
const std::string emptyValueLoss = "empty value or reference not read back";

// The two documents (texts) compared, their InstanceUIDs paired into `mapping`.
Findings compareTexts(const std::string& first, const std::string& second,
                      IdentifierMapping& mapping) {
    const ReaderTest::XMLSnippet firstDocument(first);
    const ReaderTest::XMLSnippet secondDocument(second);
    Findings findings;
    mxfxml::check::compareDocuments(firstDocument.document(), secondDocument.document(), mapping,
                                    findings);
    return findings;
}

// Runs the round trip on `partition` and checks everything the header says.
void checkRoundTrip(Metadata::PartitionMetadata& partition, bool nested) {
    const std::string first = documentOf(partition, nested);
    Metadata::PartitionMetadata read(partition.partitionDictionary().dictionary());
    XML2Partition::getPartitionMetadataFromBuffer(
        reinterpret_cast<const std::uint8_t*>(first.data()),
        static_cast<std::uint32_t>(first.size()), &read);
    const std::string second = documentOf(read, nested);

    IdentifierMapping mapping;
    const Findings documents = compareTexts(first, second, mapping);
    EXPECT_TRUE(documents.differences().empty()) << joined(documents.differences());
    if (!nested) {
        EXPECT_EQ(documents.losses().count(emptyValueLoss), 0u);
    }

    Findings sets;
    mxfxml::check::comparePartitions(
        partition, read, mapping,
        nested ? mxfxml::check::ReferenceForm::Nested : mxfxml::check::ReferenceForm::Flat, sets);
    EXPECT_TRUE(sets.differences().empty()) << joined(sets.differences());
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

// The writer's golden documents, read from their files (the file form keeps the
// documents' layout text) and written again with the same switches. (The flat
// structural-only document is left out: it names by InstanceUID the descriptive sets it
// does not hold, so those references read back dangling and are written as such.)
struct GoldenDocument {
    const char* file;
    bool nested;
    bool structuralOnly;
};

class GoldenDocumentRoundTrip : public ::testing::TestWithParam<GoldenDocument> {};

TEST_P(GoldenDocumentRoundTrip, WritesTheSameDocumentAgain) {
    const GoldenDocument& golden = GetParam();
    const std::string path = std::string(TESSEL_TEST_DATA_DIR) + "/xml/" + golden.file;
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << path;
    const std::string first((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());

    Metadata::PartitionMetadata read(MXF::standardDictionary());
    XML2Partition::getPartitionMetadataFromFile(Utils::stringToWstring(path).c_str(), &read);
    std::u16string text;
    XMLBuilder::partition2XML(&read, golden.nested, golden.structuralOnly,
                              XMLUtils::EncodingType::UTF8, text);
    const std::string second = XMLUtils::encodeDocumentText(text, XMLUtils::EncodingType::UTF8);

    IdentifierMapping mapping;
    const Findings documents = compareTexts(first, second, mapping);
    EXPECT_TRUE(documents.differences().empty()) << joined(documents.differences());
    EXPECT_GT(mapping.size(), 20u);
}

INSTANTIATE_TEST_SUITE_P(Reader, GoldenDocumentRoundTrip,
                         ::testing::Values(GoldenDocument{"handbuilt-nested.xml", true, false},
                                           GoldenDocument{"handbuilt-flat.xml", false, false},
                                           GoldenDocument{"handbuilt-nested-structural-only.xml",
                                                          true, true}),
                         [](const ::testing::TestParamInfo<GoldenDocument>& info) {
                             return MXFSamples::testName(info.param.file);
                         });

class SampleRoundTrip : public ::testing::TestWithParam<std::tuple<MXFSamples::Sample, bool>> {};

TEST_P(SampleRoundTrip, KeepsTheDocumentAndTheSets) {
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
