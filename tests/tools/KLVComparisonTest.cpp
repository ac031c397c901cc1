// The comparison of header metadata bytes: a sample against copies of it damaged in the
// test, each fault named by set and item, the undamaged copy without a difference.

#include "tools/check/KLVComparison.h"

#include "Tessel/MXF/PartitionReader.h"
#include "tests/tools/SamplePatches.h"
#include "tests/tools/ToolProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace mxfxml {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

const std::string sample = TESSEL_TEST_DATA_DIR "/samples/ffmpeg-op1a-h264-high-720p.mxf";

// The cast is needed because the reader takes unsigned bytes and std::string holds char. The
// metadata is moved out of the temporary result, so the caller owns it.
std::unique_ptr<Tessel::Metadata::PartitionMetadata> partitionOf(const std::string& bytes) {
    return Tessel::MXF::readPartitionMetadataFromBuffer(
               reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())
        .metadata;
}

// The differences between the sample and `copy`, InstanceUIDs unchanged.
std::vector<std::string> differences(const std::string& copy) {
    // The sample goes first as the expected side and the copy second as the one examined. That
    // order decides which value a finding names after "instead of".
    const auto original = partitionOf(testing::readFile(sample));
    const auto damaged = partitionOf(copy);
    check::Findings findings;
    check::compareHeaderMetadataKLV(*original, *damaged, check::IdentifierMapping(),
                                    check::ReferenceForm::Flat, findings);
    return findings.differences();
}

// "FFmpeg" in big-endian UTF-16, six characters of two bytes. The length 12 must be given, since
// the first byte is zero and would otherwise end the string at once.
const std::string companyName = std::string("\0F\0F\0m\0p\0e\0g", 12);

// The baseline for the tests below: as the untouched bytes give no finding, what they report comes
// from their patch.
TEST(KLVComparison, TheSameBytesDifferInNothing) {
    EXPECT_THAT(differences(testing::readFile(sample)), IsEmpty());
}

// ElementsAre with one matcher demands exactly one finding, so the lost primer entry must not
// cause further ones for the same item.
TEST(KLVComparison, NamesATagThePrimerDoesNotMap) {
    std::string copy = testing::readFile(sample);
    testing::unmapTag(copy, 0x8100);
    EXPECT_THAT(differences(copy),
                ElementsAre(AllOf(HasSubstr("header metadata bytes, set CDCIEssenceDescriptor "),
                                  HasSubstr(": local tag 8100 has no entry in the primer"))));
}

TEST(KLVComparison, NamesAValueOfOtherBytes) {
    std::string copy = testing::readFile(sample);
    // The 4 skips the item's two-byte tag and two-byte length, the 1 skips the high byte of the
    // first character. 'F' becomes 'G', so 0046 turns into 0047 and the length stays right.
    copy[testing::itemOffset(copy, 0x3c01, companyName) + 4 + 1] = 'G';
    EXPECT_THAT(differences(copy), ElementsAre(AllOf(HasSubstr("set Identification "),
                                                     HasSubstr(", CompanyName: 0047"),
                                                     HasSubstr(" instead of 0046"))));
}

// The item keeps its tag and value, but the primer now gives the tag another label. That makes two
// findings: the expected item is missing, then an unknown one is present.
TEST(KLVComparison, NamesAnItemUnderAnotherLabel) {
    std::string copy = testing::readFile(sample);
    // The label has 16 bytes and none is zero, so a plain string literal can carry it whole.
    testing::relabelTag(copy, 0x3c01,
                        "\x06\x0e\x2b\x34\x01\x01\x01\x0e\x0f\x7f\x01\x02\x03\x04\x05\x06");
    EXPECT_THAT(differences(copy),
                ElementsAre(HasSubstr(", CompanyName: not written back"),
                            HasSubstr(".0f.7f.01.02.03.04.05.06: unexpected item")));
}

} // namespace
} // namespace mxfxml
