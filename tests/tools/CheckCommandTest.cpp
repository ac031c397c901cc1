// `mxfxml check` on a real file: both reference forms, standard input, the partition
// choice, and a failing check.

#include "tests/tools/ToolProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace mxfxml {
namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using testing::runTool;

const std::string h264File = TESSEL_TEST_DATA_DIR "/samples/ffmpeg-op1a-h264-high-720p.mxf";

TEST(CheckCommand, ReportsBothFormsOfAFileThatSurvivesTheTrip) {
    // The second command line reads the same file from standard input and names the header
    // partition, and has to give the same report as the first.
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"check", h264File}, {"check", "-p", "header", "-"}}) {
        const auto run = runTool(words, words.back() == "-" ? h264File : "");
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_THAT(run.out, HasSubstr("partition at offset 0: 20 sets, 0 dark sets\n"));
        // The pattern has to match the whole output, so the groups at both ends take in the lines
        // before and after the one that is sought.
        EXPECT_THAT(run.out, MatchesRegex("(.|\n)*nested: [0-9]+ bytes of XML, 20 sets read "
                                          "back, no differences\n(.|\n)*"));
        EXPECT_THAT(run.out, MatchesRegex("(.|\n)*flat: [0-9]+ bytes of XML, 20 sets read back, "
                                          "no differences\n(.|\n)*"));
        EXPECT_THAT(run.out, HasSubstr("documented loss, 4x: string text from its first NUL"));
        EXPECT_EQ(run.err, "");
    }
}

TEST(CheckCommand, RefusesAPartitionWithoutHeaderMetadata) {
    // The footer is a partition the file has but without header metadata to check, so this ends in
    // an error with status 1.
    const auto run = runTool({"check", "--partition", "footer", h264File});
    EXPECT_EQ(run.status, 1);
    // Excluding newlines on both sides of the file name keeps the report to a single line.
    EXPECT_THAT(run.err, MatchesRegex("mxfxml: [^\n]*ffmpeg-op1a-h264-high-720p.mxf: [^\n]*\n"));
}

} // namespace
} // namespace mxfxml
