// `mxfxml diff` on real files: the few lines that tell the two Avid samples apart, a
// one-property edit of a document, a document against its own MXF file, the JSON form,
// and diff(1)'s exit statuses.

#include "tests/tools/MXFFiles.h"
#include "tests/tools/ToolProcess.h"
#include "tools/commands/DiffInput.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mxfxml {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::readFile;
using testing::runProgram;
using testing::runTool;
using testing::ScratchFolder;
using testing::writeFile;

const std::string samples = TESSEL_TEST_DATA_DIR "/samples/";
// Built from the constant above, which therefore has to stay defined before it: constants of one
// source file are initialized in the order they are written.
const std::string mpegFile = samples + "ffmpeg-op1a-mpeg2-pcm.mxf";

// Splits at newlines and drops whatever follows the last one: "a\nb\n" gives a and b, "a\nb" gives
// only a, and an empty text gives no lines. A last line without its newline would therefore be
// missing from the comparison.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The step moves start behind the newline first and then searches from there, so the order of
    // its two parts matters.
    for (std::size_t end = text.find('\n'); end != std::string::npos;
         start = end + 1, end = text.find('\n', start))
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// `text` with its first `from` replaced by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // A text that is not found fails the test but does not end it, as the function has to return a
    // value; the text then comes back unchanged.
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Each test gets its own folder holding a document freshly converted from the MPEG-2 sample, so a
// test can derive edited copies without affecting the others.
class DiffCommand : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests can rely on the
    // document being there.
    void SetUp() override { ASSERT_EQ(runTool({"to-xml", mpegFile, "-o", document}).status, 0); }

    ScratchFolder folder;
    // Initialized from folder, which must stay declared before it because members are initialized
    // in declaration order.
    const std::string document = folder.path("document.xml");
};

TEST_F(DiffCommand, GivesTheFewRealLinesBetweenThePictureAndTheSoundFileOfAnAvidClip) {
    const auto run = runTool({"diff", samples + "bmx-avid-opatom-dnxhd36_v1.mxf",
                              samples + "bmx-avid-opatom-dnxhd36_a1.mxf"});
    // As with diff(1), status 1 says that differences were found. It is not an error, hence the
    // empty standard error below.
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err, "");
    const auto lines = linesOf(run.out);
    // Only an upper bound: the lines listed below must be among the output, and other lines may
    // appear as long as the total stays at 20 or fewer.
    EXPECT_LE(lines.size(), 20u) << run.out;
    // Both files hold this package under the same identifier, so it is compared property by
    // property and not reported as one package removed and another added.
    const std::string filePackage =
        "Preface/ContentStorage/SourcePackage[06.0a.2b.34.01.01.01.01."
        "01.01.0f.00.13.00.00.00.6b.2a.97.72.1a.42.66.68.06.0e.2b.34.7f."
        "7f.2a.80]";
    // The edit rate and the duration change together while the playing time stays the same: 8
    // units at 25 per second and 15360 at 48000 per second are both 0.32 seconds.
    for (const std::string& line : std::vector<std::string>{
             // One line split over three.
             // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
             "Preface.EssenceContainers: [06.0e.2b.34.04.01.01.01.0e.04.03.01.02.06.01.04] \u2192 "
             "[MXF-GC Clip-wrapped Broadcast Wave audio data "
             "(06.0e.2b.34.04.01.01.01.0d.01.03.01.02.06.02.00)]",
             filePackage + "/Track[1].TrackName: V1 \u2192 A1",
             filePackage + "/Track[1].EditRate: 25/1 \u2192 48000/1",
             filePackage + "/Track[1]/Sequence.Duration: 8 \u2192 15360",
             filePackage + "/CDCIEssenceDescriptor[track 1]: removed",
             filePackage + ".Descriptor: CDCIEssenceDescriptor[track 1] \u2192 "
                           "WaveAudioDescriptor[track 1]"})
        EXPECT_THAT(lines, ::testing::Contains(line));
}

TEST_F(DiffCommand, GivesOneLineForAOnePropertyEdit) {
    const std::string edited = folder.path("edited.xml");
    writeFile(edited, replaced(readFile(document), "<rp210:StartTimecode>900000<",
                               "<rp210:StartTimecode>900025<"));
    // The times in brackets follow from 25 units per second: 900000 / 25 is 36000 seconds, or ten
    // hours, and 25 units more make one second.
    const std::string line =
        "Preface/ContentStorage/MaterialPackage[OP1a MPEG-2 sample]/Track[1]/Sequence/"
        "TimecodeComponent[0].StartTimecode: 900000 (10:00:00:00) \u2192 900025 (10:00:01:00)";
    // The edited document must give the same single line against the document it came from and
    // against the MXF file, so the form of an input does not show as a difference.
    for (const auto& first : {document, mpegFile}) {
        const auto run = runTool({"diff", first, edited});
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_THAT(linesOf(run.out), ElementsAre(line)) << first;
    }
    // Swapping the inputs has to swap the values before and after.
    const auto reversed = runTool({"diff", edited, mpegFile});
    EXPECT_THAT(linesOf(reversed.out),
                ElementsAre(HasSubstr("900025 (10:00:01:00) \u2192 900000 (10:00:00:00)")));

    const auto json = runTool({"diff", "--json", mpegFile, edited});
    EXPECT_EQ(json.status, 1);
    writeFile(folder.path("diff.json"), json.out);
    // jq prints each of the six results on a line of its own, and -r leaves the quotes off the
    // strings. The second one, the length of the list, shows that the edit is the only difference.
    const auto fields = runProgram(
        MXFXML_JQ, {"-r",
                    ".same, (.differences | length), .differences[0].kind, "
                    ".differences[0].property, .differences[0].before, .differences[0].after",
                    folder.path("diff.json")});
    EXPECT_EQ(fields.out, "false\n1\nchanged\nStartTimecode\n900000 (10:00:00:00)\n900025 "
                          "(10:00:01:00)\n");
}

// Strings lose their terminators and empty lists their item size on the way through a
// document; a file updated from one differs from its original only by the edit.
TEST_F(DiffCommand, GivesOnlyTheEditBetweenAFileAndItsUpdatedCopy) {
    const std::string edited = folder.path("edited.xml");
    writeFile(edited, replaced(readFile(document), "<rp210:StartTimecode>900000<",
                               "<rp210:StartTimecode>900025<"));
    const std::string updated = folder.path("updated.mxf");
    ASSERT_EQ(runTool({"update", "--keep-identification", mpegFile, edited, "-o", updated}).status,
              0);
    // Compared in both directions, since a lost terminator or a changed empty list must go
    // unreported whichever of the two files stands first.
    const auto forward = runTool({"diff", mpegFile, updated});
    EXPECT_EQ(forward.status, 1) << forward.err;
    EXPECT_THAT(linesOf(forward.out),
                ElementsAre(HasSubstr("900000 (10:00:00:00) \u2192 900025 (10:00:01:00)")));
    const auto backward = runTool({"diff", updated, mpegFile});
    EXPECT_THAT(linesOf(backward.out),
                ElementsAre(HasSubstr("900025 (10:00:01:00) \u2192 900000 (10:00:00:00)")));
}

TEST_F(DiffCommand, NamesASetRemovedWithTheSetsUnderItOnce) {
    const std::string text = readFile(document);
    // The space after the name keeps the search from stopping at an element whose longer name
    // merely begins with Track.
    const std::size_t track = text.find("<s377m:Track ");
    // Finds the next end tag and adds its length, so that the cut takes in the whole element. If
    // the tag were missing, the sum would no longer be a usable position.
    const std::size_t end =
        text.find("</s377m:Track>", track) + std::string("</s377m:Track>").size();
    const std::string withoutTrack = folder.path("without-track.xml");
    writeFile(withoutTrack, text.substr(0, track) + text.substr(end));
    const auto run = runTool({"diff", document, withoutTrack});
    EXPECT_EQ(run.status, 1);
    // The removal shows twice, as a shorter list in the package that refers to the track and as
    // the removed set itself. The two sets below the track are only counted and get no lines of
    // their own.
    EXPECT_THAT(
        linesOf(run.out),
        ElementsAre("Preface/ContentStorage/MaterialPackage[OP1a MPEG-2 sample].Tracks: [Track[1], "
                    "Track[2], Track[3], Track[4]] \u2192 [Track[2], Track[3], Track[4]]",
                    "Preface/ContentStorage/MaterialPackage[OP1a MPEG-2 sample]/Track[1]: removed "
                    "(with the 2 sets under it)"));
}

TEST(DiffCommandSamples, FindsNoDifferenceBetweenADocumentAndItsOwnMXFFile) {
    ScratchFolder folder;
    for (const std::string& file : testing::mxfFiles()) {
        // The same path serves for each sample and is overwritten in turn, so the conversion has
        // to succeed before the comparison, or an older document would be compared.
        const std::string xml = folder.path("sample.xml");
        ASSERT_EQ(runTool({"to-xml", file, "-o", xml}).status, 0) << file;
        for (const auto& [first, second] : {std::pair{xml, file}, std::pair{file, xml}}) {
            const auto run = runTool({"diff", first, second});
            EXPECT_EQ(run.status, 0) << first << " " << second << ": " << run.err;
            EXPECT_EQ(run.out, "") << first << " " << second;
        }
    }
}

TEST_F(DiffCommand, ExitsAsDiffDoes) {
    const std::string notMXF = folder.path("not-mxf.bin");
    writeFile(notMXF, "plain bytes");
    // The rows cover three outcomes: 0 for equal inputs, and 2 for an input that cannot be used or
    // for a wrong command line. Status 1, differences found, is covered by the tests above.
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* message; // on standard error; empty: nothing
    };
    const std::vector<Case> cases = {
        {{"diff", mpegFile, mpegFile}, 0, ""},
        {{"diff", document, document}, 0, ""},
        {{"diff", "/nonexistent/a.mxf", mpegFile}, 2, "/nonexistent/a.mxf: cannot open"},
        {{"diff", mpegFile, notMXF}, 2, "not-mxf.bin: "},
        {{"diff", mpegFile}, 2, "diff"},
        {{"diff", "-", "-"}, 2, "A and B cannot both be standard input"},
    };
    for (const auto& c : cases) {
        const auto run = runTool(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments.back() << ": " << run.err;
        if (*c.message == '\0') {
            EXPECT_EQ(run.err, "");
        } else {
            EXPECT_THAT(run.err, HasSubstr(c.message));
            // The first newline being the last character means that the message is exactly one
            // line.
            EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
        }
    }
}

TEST(DiffInput, TellsDocumentsFromMXFFilesByTheirFirstBytes) {
    struct Case {
        std::string bytes;
        InputKind kind;
    };
    // XML is recognized from a '<' at the start, also behind a UTF-8 or UTF-16 byte order mark or
    // white space. Everything else here counts as MXF, including an empty input and one of spaces
    // only. The UTF-16 row gives its length of 4 because a plain literal would end at its zero
    // byte, after 3 bytes.
    const Case cases[] = {
        {"<?xml version=\"1.0\"?><s377m:MetadataSets/>", InputKind::XML},
        {"\xef\xbb\xbf<s377m:MetadataSets/>", InputKind::XML},
        {" \r\n\t<s377m:MetadataSets/>", InputKind::XML},
        {std::string("\xff\xfe<\0", 4), InputKind::XML},
        {"\x06\x0e\x2b\x34\x02\x05\x01\x01", InputKind::MXF},
        {"run-in before the first key", InputKind::MXF},
        {"", InputKind::MXF},
        {"   ", InputKind::MXF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            inputKindOf(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size()),
            c.kind)
            << c.bytes;
}

} // namespace
} // namespace mxfxml
