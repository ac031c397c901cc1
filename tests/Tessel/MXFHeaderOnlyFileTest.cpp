// Header-only MXF files: their partitions, their header metadata read back, and other
// tools opening them.

#include "MXFPartitionForms.h"
#include "MXFSamples.h"
#include "Tessel/DataIO/Memory/MemoryDataSink.h"
#include "Tessel/MXF/HeaderOnlyFileWriter.h"
#include "Tessel/MXF/MXFFile.h"
#include "Tessel/MXF/PartitionReader.h"
#include "Tessel/MXF/StandardDictionary.h"
#include "Tessel/MetaMetadata/UnknownAttribute.h"
#include "Tessel/Metadata/SimpleElement.h"
#include "Tessel/Metadata/Structural/StructuralMetadataKeys.h"
#include "Tessel/Types/Unknown.h"
#include "tests/support/ScratchFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <system_error>

namespace {

using namespace Tessel;
using Bytes = std::vector<std::uint8_t>;
using DataIO::Memory::MemoryDataSink;
using ::testing::HasSubstr;

// The sink grows as needed, since the size of the file isn't known before it is written.
Bytes headerOnlyFileOf(Metadata::PartitionMetadata& partition) {
    MemoryDataSink sink(0, MemoryDataSink::Growth::Grow);
    MXF::writeHeaderOnlyFile(sink, partition);
    return sink.release();
}

class HeaderOnlyFile : public ::testing::TestWithParam<MXFSamples::Sample> {};

TEST_P(HeaderOnlyFile, HoldsTheSamplesHeaderMetadataInFramedPartitions) {
    const auto original = MXF::readPartitionMetadataFromFile(MXFSamples::path(GetParam()));
    // The writer gets the metadata alone and not the sample's partition pack. The pattern and the
    // containers compared below therefore have to come out of the metadata.
    const auto bytes = headerOnlyFileOf(*original.metadata);

    const MXF::MXFFile file(MXF::RandomAccessInput::fromBuffer(bytes.data(), bytes.size()));
    const auto& header = file.headerPartition();
    EXPECT_STREQ(MXF::partitionStatusName(header.status), L"ClosedComplete");
    EXPECT_EQ(header.kagSize, 1u);
    EXPECT_EQ(header.operationalPattern, original.partitionPack.operationalPattern);
    EXPECT_EQ(header.essenceContainers, original.partitionPack.essenceContainers);
    const auto partitions = file.partitions();
    // Stops the test here if a partition is missing, as the checks below index the list up to 2.
    ASSERT_EQ(partitions.size(), 3u);
    EXPECT_EQ(partitions[1].kind, MXF::PartitionKind::Body);
    // The body partition has the BodySID under which the sample keeps its essence.
    for (const auto& pack : MXF::MXFFile::open(MXFSamples::path(GetParam())).partitions())
        if (pack.bodySID != 0) {
            EXPECT_EQ(partitions[1].bodySID, pack.bodySID);
            break;
        }
    EXPECT_EQ(partitions[2].kind, MXF::PartitionKind::Footer);
    // Together with the footer offset in the header, this shows that the partitions can be found
    // from either end of the chain.
    EXPECT_EQ(partitions[2].previousPartition, partitions[1].thisPartition);
    EXPECT_EQ(header.footerPartition, partitions[2].thisPartition);

    const auto again = MXF::readPartitionMetadata(file);
    // The two sides are made differently on purpose: one describes the original as it would be
    // written, the other what was actually read back.
    EXPECT_EQ(MXFPartitionForms::readForms(*again.metadata),
              MXFPartitionForms::writtenForms(*original.metadata));
}

INSTANTIATE_TEST_SUITE_P(Samples, HeaderOnlyFile, ::testing::ValuesIn(MXFSamples::all()),
                         [](const auto& info) { return MXFSamples::testName(info.param.name); });

// What ffprobe reports about `path` at level "error", its pointers in "[mxf @ 0x...]"
// left out; std::nullopt when it fails.
std::optional<std::string> ffprobeErrors(const std::filesystem::path& path,
                                         const std::filesystem::path& folder) {
    // Each call overwrites the same file, so its content has to be read before ffprobe runs again.
    const auto errors = folder / "ffprobe-errors.txt";
    // The stream list is thrown away and only the error output is kept. The quotes let the paths
    // contain spaces.
    const auto command = "ffprobe -v error -show_streams '" + path.string() + "' > /dev/null 2> '" +
                         errors.string() + "'";
    if (std::system(command.c_str()) != 0)
        return std::nullopt;
    const auto bytes = TestSupport::readBytes(errors.string());
    // The pointers change from run to run, so two equal reports would differ without this: "[mxf @
    // 0x55d0]" becomes "[mxf @ ]".
    return std::regex_replace(std::string(bytes.begin(), bytes.end()), std::regex("@ 0x[0-9a-f]+"),
                              "@");
}

// Its parameter is a plain file name and not a Sample, so it can't share the fixture above.
class HeaderOnlyFileOfTestData : public ::testing::TestWithParam<const char*> {};

TEST_P(HeaderOnlyFileOfTestData, FfprobeOpensItAsItOpensTheOriginal) {
    // A missing tool must look different from a file that ffprobe can't open, so this is asked
    // before either file is tried.
    if (std::system("ffprobe -version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "no ffprobe";
    const std::filesystem::path original =
        std::string(TESSEL_TEST_DATA_DIR "/samples/") + GetParam();
    const TestSupport::ScratchFolder scratch;
    const std::filesystem::path folder = scratch.root();
    const auto path = folder / "header-only.mxf";
    MXF::writeHeaderOnlyFile(path.string(),
                             *MXF::readPartitionMetadataFromFile(original.string()).metadata);

    // The original sets the standard: if ffprobe complains about it, the header-only file has to
    // give the same complaints, no more and no fewer.
    const auto expected = ffprobeErrors(original, folder);
    // Without this check, ffprobe failing on both files would give two empty optionals, which
    // compare equal, and the test would pass.
    ASSERT_TRUE(expected.has_value());
    EXPECT_EQ(ffprobeErrors(path, folder), expected);
}

INSTANTIATE_TEST_SUITE_P(TestData, HeaderOnlyFileOfTestData,
                         ::testing::Values("ffmpeg-op1a-h264-high-720p.mxf",
                                           "bmx-avid-opatom-dnxhd36_a1.mxf"),
                         [](const auto& info) { return MXFSamples::testName(info.param); });

TEST(HeaderOnlyFile, AFailedWriteLeavesTheTargetAsItWas) {
    const TestSupport::ScratchFolder scratch;
    const std::filesystem::path folder = scratch.root();
    const auto path = folder / "existing.mxf";
    // The temporary stream is closed at the end of the statement, so the old content is on disk
    // before the write is tried.
    std::ofstream(path) << "old content";

    Metadata::PartitionMetadata partition(MXF::standardDictionary());
    auto* preface =
        partition.createMetadataSet(Metadata::Structural::StructuralMetadataKeys::preface());
    ASSERT_NE(preface, nullptr);
    // An element under a tag unknown to the dictionary takes raw bytes, which makes it easy to
    // build a value that can't be written.
    auto* tooLong = preface->createInvalidElement(Metadata::Element::MetaAttributePointer(
        new MetaMetadata::UnknownAttribute(Types::LocalTag(0x7f00), 0)));
    // A local set item has a 2-byte length, at most 65535, so 70000 bytes make the writer fail.
    // The cast to a reference throws if the element is of another type, which ends the test there.
    dynamic_cast<Metadata::SimpleElement&>(*tooLong).set(
        std::make_unique<Types::Unknown>(Bytes(70000, 1)), false);

    EXPECT_THROW(MXF::writeHeaderOnlyFile(path.string(), partition), Exceptions::InvalidLength);
    EXPECT_EQ(TestSupport::readBytes(path.string()),
              Bytes({'o', 'l', 'd', ' ', 'c', 'o', 'n', 't', 'e', 'n', 't'}));
    // The one entry is the old file, so the failed write must not leave a temporary file beside
    // it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1);

    // The partition still has the value that is too long, yet the expected error is the one about
    // the path. Opening the target therefore has to fail before the metadata is written out.
    try {
        MXF::writeHeaderOnlyFile((folder / "missing" / "file.mxf").string(), partition);
        ADD_FAILURE() << "no exception";
    } catch (const std::system_error& e) {
        EXPECT_THAT(e.what(), HasSubstr("cannot write '"));
    }
}

} // namespace
