// `mxfxml info` on real files: the partition pack and the header metadata's make-up as
// text and as JSON, the partition choice, and errors.

#include "tests/tools/ToolProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using mxfxml::testing::runTool;
using ::testing::HasSubstr;
using ::testing::StartsWith;

const std::string h264File = TESSEL_TEST_DATA_DIR "/samples/ffmpeg-op1a-h264-high-720p.mxf";
const std::string avidFile = TESSEL_TEST_DATA_DIR "/samples/bmx-avid-opatom-dnxhd36_a1.mxf";

TEST(InfoCommand, PrintsThePartitionPackAndTheSetsAsText) {
    const auto run = runTool({"info", h264File});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, StartsWith("Partition: Header ClosedComplete\n"));
    for (const char* line :
         {"  KAGSize: 512\n", "  HeaderByteCount: 4608\n",
          "  OperationalPattern: 06.0e.2b.34.04.01.01.01.0d.01.02.01.01.01.09.00\n", "Sets: 20\n",
          "  Track: 4\n", "  AVCSubDescriptor: 1\n", "DarkParsedGroups: 0\n",
          "DarkMetadataSets: 0\n", "MisplacedElements: 0\n", "UnknownElements: 0\n"})
        EXPECT_THAT(run.out, HasSubstr(line));
    EXPECT_TRUE(run.err.empty());
}

TEST(InfoCommand, PrintsOneJSONObject) {
    const auto run = runTool({"info", "--json", avidFile});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out,
                StartsWith("{\"partition\": {\"Kind\": \"Header\", \"Status\": "
                           "\"ClosedComplete\", \"MajorVersion\": 1, \"MinorVersion\": 2"));
    for (const char* member :
         {"\"sets_total\": 583", "\"dark_parsed_groups\": 536", "\"dark_sets\": 2",
          "\"misplaced_elements\": 0", "\"unknown_elements\": 16",
          "\"80.53.08.00.36.21.08.04.b3.b3.98.a5.1c.90.11.d4\": 1", "\"TaggedValue\": 7"})
        EXPECT_THAT(run.out, HasSubstr(member));
    EXPECT_EQ(run.out.back(), '\n');
    EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << "one line";
}

TEST(InfoCommand, ReadsTheChosenPartitionAndStandardInput) {
    const auto footer = runTool({"info", "--partition", "footer", h264File});
    ASSERT_EQ(footer.status, 0) << footer.err;
    EXPECT_THAT(footer.out, StartsWith("Partition: Footer ClosedComplete\n"));
    EXPECT_THAT(footer.out, HasSubstr("Sets: 0\n"));

    const auto fromStandardInput = runTool({"info", "-"}, h264File);
    ASSERT_EQ(fromStandardInput.status, 0) << fromStandardInput.err;
    EXPECT_EQ(fromStandardInput.out, runTool({"info", h264File}).out);
}

TEST(InfoCommand, ReportsBadInputAndUsageErrorsOnOneLine) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* message;
    };
    const std::vector<Case> cases = {
        {{"info", "--partition", "12345", h264File}, 1, "no partition starts at offset 12345"},
        {{"info", "/nonexistent/file.mxf"}, 1, "/nonexistent/file.mxf: "},
        {{"info", TESSEL_TEST_DATA_DIR}, 1, TESSEL_TEST_DATA_DIR ": cannot open: Is a directory"},
        {{"info", "--partition", "middle", h264File}, 2, "'middle' is not a partition choice"},
        {{"info"}, 2, "info"},
    };
    for (const auto& c : cases) {
        const auto run = runTool(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.message << ": " << run.err;
        EXPECT_THAT(run.err, HasSubstr(c.message));
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
        EXPECT_TRUE(run.out.empty());
    }
}

} // namespace
