// Damaged MXF files made from a sample by patching a few bytes: to-xml keeps what it
// cannot decode as raw bytes with one warning naming set and property, and to-mxf
// writes those bytes back under their tag, with the primer entry they need.

#include "Tessel/MXF/PartitionReader.h"
#include "Tessel/Metadata/PartitionDictionary.h"
#include "Tessel/Types/UniversalLabel.h"
#include "tests/tools/SamplePatches.h"
#include "tests/tools/ToolProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace mxfxml {
namespace {

using testing::itemAt;
using testing::itemOffset;
using testing::itemOffsetByPrimer;
using ::testing::MatchesRegex;
using testing::readFile;
using testing::relabelTag;
using testing::runTool;
using testing::ScratchFolder;
using testing::unmapTag;
using testing::writeFile;

const std::string sample = TESSEL_TEST_DATA_DIR "/samples/ffmpeg-op1a-h264-high-720p.mxf";

struct Damage {
    const char* name;
    // Patches the sample's bytes; returns the damaged item's offset.
    std::size_t (*patch)(std::string& file);
    const char* warning; // regular expression of the one warning; empty: none
};

const std::string companyName = std::string("\0F\0F\0m\0p\0e\0g", 12);
const std::string privateLabel = "\x06\x0e\x2b\x34\x01\x01\x01\x0e\x0f\x7f\x01\x02\x03\x04\x05\x06";

std::size_t loneSurrogate(std::string& file) {
    const std::size_t at = itemOffset(file, 0x3c01, companyName);
    file[at + 4 + 2] = '\xd8'; // the second F becomes a lone high surrogate
    file[at + 4 + 3] = '\x00';
    return at;
}

std::size_t controlCharacter(std::string& file) {
    const std::size_t at = itemOffset(file, 0x3c01, companyName);
    file[at + 4 + 3] = '\x01';
    return at;
}

// The Preface's EssenceContainers (3b0a): its batch header counts one label more than
// the item holds.
std::size_t batchCountBeyondItsLength(std::string& file) {
    const std::size_t at = itemOffset(file, 0x3b0a, std::string("\0\0\0", 3));
    file[at + 4 + 3] = static_cast<char>(file[at + 4 + 3] + 1);
    return at;
}

// The primer no longer maps the dynamic tag 0x8100 of its picture descriptor.
std::size_t dynamicTagNotInPrimer(std::string& file) {
    const std::size_t at = itemOffsetByPrimer(file, 0x8100);
    unmapTag(file, 0x8100);
    return at;
}

// The primer maps CompanyName's static tag to a private label.
std::size_t staticTagUnderAnotherLabel(std::string& file) {
    relabelTag(file, 0x3c01, privateLabel);
    return itemOffset(file, 0x3c01, companyName);
}

class DamagedFile : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFile, ConvertsWithOneWarningAndComesBackWithItsBytes) {
    const Damage& damage = GetParam();
    const ScratchFolder folder;
    std::string bytes = readFile(sample);
    const std::size_t at = damage.patch(bytes);
    const std::string item = itemAt(bytes, at);
    const std::string damaged = folder.path("damaged.mxf");
    writeFile(damaged, bytes);

    const std::string xml = folder.path("damaged.xml");
    const auto toXml = runTool({"to-xml", damaged, "-o", xml});
    ASSERT_EQ(toXml.status, 0) << toXml.err;
    if (*damage.warning == '\0')
        EXPECT_EQ(toXml.err, "");
    else
        EXPECT_THAT(toXml.err,
                    MatchesRegex("mxfxml: " + damaged + ": warning: " + damage.warning + "\n"));

    const std::string written = folder.path("written.mxf");
    const auto toMxf = runTool({"to-mxf", xml, "-o", written});
    ASSERT_EQ(toMxf.status, 0) << toMxf.err;
    const std::string back = readFile(written);
    EXPECT_NE(back.find(item), std::string::npos) << "the item's bytes under its tag";

    // The written primer maps the tag as the damaged file's primer did.
    const auto tag = static_cast<std::uint16_t>(static_cast<unsigned char>(item[0]) << 8 |
                                                static_cast<unsigned char>(item[1]));
    const auto original = Tessel::MXF::readPartitionMetadataFromFile(damaged);
    const auto again = Tessel::MXF::readPartitionMetadataFromFile(written);
    const auto label = [&](const Tessel::MXF::ReadPartition& read) {
        return read.metadata->partitionDictionary().findEntry(Tessel::Types::LocalTag(tag));
    };
    EXPECT_EQ(label(again), label(original));
}

INSTANTIATE_TEST_SUITE_P(
    Samples, DamagedFile,
    ::testing::Values(
        Damage{"LoneSurrogate", loneSurrogate,
               "set Identification at offset [0-9]+, CompanyName \\(local tag 3c01\\): character "
               "U\\+D800 at position 1 cannot stand in a text; its [0-9]+ bytes are kept as they "
               "are"},
        Damage{"ControlCharacter", controlCharacter,
               "set Identification at offset [0-9]+, CompanyName \\(local tag 3c01\\): character "
               "U\\+0001 at position 1 cannot stand in a text; its [0-9]+ bytes are kept as they "
               "are"},
        Damage{"BatchCountBeyondItsLength", batchCountBeyondItsLength,
               "set Preface at offset [0-9]+, EssenceContainers \\(local tag 3b0a\\): .*; its "
               "[0-9]+ bytes are kept as they are"},
        Damage{"DynamicTagNotInPrimer", dynamicTagNotInPrimer, ""},
        Damage{"StaticTagUnderAnotherLabel", staticTagUnderAnotherLabel, ""}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

} // namespace
} // namespace mxfxml
