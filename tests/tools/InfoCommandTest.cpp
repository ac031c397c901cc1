// `mxfxml info` on real files: the partition pack, the packages, tracks and descriptors
// and the header metadata's make-up as text and as JSON, the partition choice, and
// errors.

#include "tests/tools/ToolProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using mxfxml::testing::runTool;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The text, partition choice and error tests run on this file and the JSON test on the next one,
// so the counts and names they expect hold for exactly these two samples. A replaced sample needs
// new expected values.
const std::string h264File = TESSEL_TEST_DATA_DIR "/samples/ffmpeg-op1a-h264-high-720p.mxf";
const std::string avidFile = TESSEL_TEST_DATA_DIR "/samples/bmx-avid-opatom-dnxhd36_a1.mxf";

// StartsWith fixes the first two lines of the output. The rest is looked for in any order, so
// further lines can be added without breaking the test.
TEST(InfoCommand, PrintsThePartitionPackAndTheSetsAsText) {
    const auto run = runTool({"info", h264File});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, StartsWith("File: " + h264File + "\nPartition: Header ClosedComplete\n"));
    // An entry of several lines also pins that they follow each other without a gap. The closing
    // newline makes a number exact: "  Track: 4\n" does not match a count of 40. The start
    // timecode is 10 hours at 25 frames a second, 10 * 3600 * 25 = 900000 frames.
    for (const char* line :
         {"  KAGSize: 512\n", "  HeaderByteCount: 4608\n",
          // One line split over two.
          // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
          "  OperationalPattern: MXF OP1a SingleItem SinglePackage MultiTrack Stream Internal "
          "(06.0e.2b.34.04.01.01.01.0d.01.02.01.01.01.09.00)\n",
          "Identification 1:\n  Company: FFmpeg\n  Product: OP1a Muxer\n  Version: 59.27.100\n",
          "Package: material (MaterialPackage)\n",
          "  Track 1: timecode\n    TrackNumber: 0\n    EditRate: 25/1\n    Duration: 10\n"
          "    StartTimecode: 10:00:00:00 (900000 frames at 25 fps)\n",
          "  Descriptor: CDCIEssenceDescriptor (picture)\n    LinkedTrackID: 2\n",
          "    Coding: H.264/MPEG-4 AVC High Profile Unconstrained Coding "
          "(06.0e.2b.34.04.01.01.0a.04.01.02.02.01.31.40.01)\n",
          "    StoredSize: 1280x720\n", "    AspectRatio: 16/9\n", "    FrameLayout: FullFrame\n",
          "Sets: 20\n", "  Track: 4\n", "  AVCSubDescriptor: 1\n", "DarkParsedGroups: 0\n",
          "DarkMetadataSets: 0\n", "MisplacedElements: 0\n", "UnknownElements: 0\n"})
        EXPECT_THAT(run.out, HasSubstr(line));
    EXPECT_TRUE(run.err.empty());
}

TEST(InfoCommand, PrintsOneJSONObject) {
    const auto run = runTool({"info", "--json", avidFile});
    ASSERT_EQ(run.status, 0) << run.err;
    // The path goes into the expected text as it is, which works as long as it holds no quote,
    // backslash or other character that JSON escapes. The long prefix also pins the order of the
    // first members.
    EXPECT_THAT(run.out, StartsWith("{\"file\": \"" + avidFile +
                                    "\", \"partition\": {\"kind\": \"Header\", \"status\": "
                                    "\"ClosedComplete\", \"major_version\": 1, "
                                    "\"minor_version\": 2"));
    // The fragments include the blanks after colons and commas, so they check the spacing as well
    // as the values. Those with several members check their order too.
    for (const char* member :
         // One member split over two lines.
         // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
         {"\"operational_pattern\": {\"label\": \"06.0e.2b.34.04.01.01.02.0d.01.02.01.10.03.00."
          "00\", \"name\": \"MXF-OP Atom N Tracks N SourceClips\"}",
          "\"kind\": \"physical\", \"set\": \"SourcePackage\", \"name\": \"TAPE01\"",
          "\"name\": \"TC1\", \"kind\": \"timecode\"",
          "\"timecode\": {\"start\": \"00:00:00:00\", \"start_frames\": 0, "
          "\"rounded_base\": 25, \"drop_frame\": false}",
          "\"audio_sampling_rate\": \"48000/1\", \"channels\": 1, \"bits\": 16",
          "\"sets_total\": 583", "\"dark_parsed_groups\": 536", "\"dark_sets\": 2",
          "\"misplaced_elements\": 0", "\"unknown_elements\": 16",
          "\"80.53.08.00.36.21.08.04.b3.b3.98.a5.1c.90.11.d4\": 1", "\"TaggedValue\": 7"})
        EXPECT_THAT(run.out, HasSubstr(member));
    EXPECT_EQ(run.out.back(), '\n');
    // The first newline has to be the last character, so no line break can stand inside the
    // object.
    EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << "one line";
}

TEST(InfoCommand, ReadsTheChosenPartitionAndStandardInput) {
    const auto footer = runTool({"info", "--partition", "footer", h264File});
    ASSERT_EQ(footer.status, 0) << footer.err;
    EXPECT_THAT(footer.out,
                StartsWith("File: " + h264File + "\nPartition: Footer ClosedComplete\n"));
    // The footer partition of this sample carries no header metadata, so the count is 0 where the
    // header partition gives 20.
    EXPECT_THAT(footer.out, HasSubstr("Sets: 0\n"));

    // The argument "-" makes the tool read standard input, which the second argument of runTool
    // supplies from the sample.
    const auto fromStandardInput = runTool({"info", "-"}, h264File);
    ASSERT_EQ(fromStandardInput.status, 0) << fromStandardInput.err;
    const std::string fromFile = runTool({"info", h264File}).out;
    EXPECT_THAT(fromStandardInput.out, StartsWith("File: -\n"));
    // Both texts are cut at their first newline, because the File line differs ("-" against the
    // path). All that follows must be identical.
    EXPECT_EQ(fromStandardInput.out.substr(fromStandardInput.out.find('\n')),
              fromFile.substr(fromFile.find('\n')));
}

TEST(InfoCommand, ReportsBadInputAndUsageErrorsOnOneLine) {
    struct Case {
        std::vector<std::string> arguments;
        // 1 when the arguments are well formed but the input cannot be used, 2 when the command
        // line itself is wrong.
        int status;
        // Only a part of the error text, so the rest of the line may change.
        const char* message;
    };
    // A number is a valid partition choice, so 12345 fails only once the file is searched and
    // gives 1, while "middle" is turned down as an argument and gives 2. The text for the
    // nonexistent file ends after the colon, which leaves the wording of the reason open.
    const std::vector<Case> cases = {
        {{"info", "--partition", "12345", h264File}, 1, "no partition starts at offset 12345"},
        {{"info", "/nonexistent/file.mxf"}, 1, "/nonexistent/file.mxf: "},
        {{"info", TESSEL_TEST_DATA_DIR}, 1, TESSEL_TEST_DATA_DIR ": cannot open: Is a directory"},
        {{"info", "--partition", "middle", h264File}, 2, "'middle' is not a partition choice"},
        {{"info"}, 2, "info"},
    };
    // The checks in the loop are EXPECTs, so one failing case does not hide the later ones.
    for (const auto& c : cases) {
        const auto run = runTool(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.message << ": " << run.err;
        EXPECT_THAT(run.err, HasSubstr(c.message));
        // With an empty run.err both sides would be npos and this would pass. The HasSubstr check
        // before it rules that case out.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
        EXPECT_TRUE(run.out.empty());
    }
}

} // namespace
