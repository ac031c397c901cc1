// `mxfxml update` with the unedited document on every sample: the essence and index
// KLVs byte for byte, the frames ffmpeg decodes, what ffprobe reports (Identification
// aside) and check; in place the same bytes as a new file, or a refusal that leaves the
// file as it was.

#include "tests/tools/MXFFiles.h"
#include "tests/tools/MediaProbe.h"
#include "tests/tools/ToolProcess.h"
#include "tests/tools/UpdatedFileChecks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace mxfxml {
namespace {

using ::testing::HasSubstr;
using ::testing::IsSupersetOf;
using testing::readFile;
using testing::runTool;
using testing::ScratchFolder;

class UpdatedSample : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { ASSERT_EQ(runTool({"to-xml", input(), "-o", document}).status, 0); }
    const std::string& input() const { return GetParam(); }
    ScratchFolder folder;
    const std::string document = folder.path("document.xml");
};

TEST_P(UpdatedSample, KeepsEssenceIndexFramesAndWhatFFprobeReports) {
    const std::string updated = folder.path("updated.mxf");
    const auto run = runTool({"update", input(), document, "-o", updated});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(testing::unexpectedMessages(run.err), "");
    EXPECT_EQ(testing::essenceAndIndexKLVs(updated), testing::essenceAndIndexKLVs(input()));
    EXPECT_EQ(runTool({"check", updated}).status, 0);
    if (!testing::haveMediaProbe())
        GTEST_SKIP() << "no ffprobe";
    // ffprobe stops reading the Avid samples' Identification at an item it cannot decode
    // (a 9-byte ToolkitVersion) and then misses their user comments; the updated file's
    // items come in another order, so it may read more. Everything it read before is kept.
    const auto before = testing::probeFormatAndStreams(input(), true);
    const auto after = testing::probeFormatAndStreams(updated, true);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_THAT(after[i], IsSupersetOf(before[i])) << "section " << i;
    const auto original = testing::decodeFrames(input());
    const auto frames = testing::decodeFrames(updated);
    EXPECT_EQ(frames.status, 0);
    EXPECT_FALSE(frames.checksums.empty());
    EXPECT_EQ(frames.checksums, original.checksums);
    EXPECT_EQ(frames.errors, original.errors);
}

TEST_P(UpdatedSample, InPlaceWritesWhatACopyWouldOrLeavesTheFile) {
    const std::string copy = folder.path("copy.mxf");
    const std::string target = folder.path("target.mxf");
    std::filesystem::copy_file(input(), target);
    ASSERT_EQ(runTool({"update", "--keep-identification", input(), document, "-o", copy}).status,
              0);
    const auto run = runTool({"update", "--keep-identification", "--in-place", target, document});
    if (run.status == 0) {
        EXPECT_EQ(testing::unexpectedMessages(run.err), "");
        EXPECT_EQ(readFile(target), readFile(copy));
    } else {
        EXPECT_EQ(run.status, 1);
        EXPECT_THAT(run.err, HasSubstr("cannot update in place"));
        EXPECT_EQ(readFile(target), readFile(input()));
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, UpdatedSample, ::testing::ValuesIn(testing::mxfFiles()),
                         testing::mxfFileTestName);

} // namespace
} // namespace mxfxml
