// `mxfxml to-mxf` on documents edited the way users break them: strict reading
// refuses each edit with its place, set and property and writes nothing; lenient
// reading warns once and writes the file. Kept InstanceUIDs make to-mxf repeatable.

#include "tests/tools/ToolProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

namespace mxfxml {
namespace {

using ::testing::HasSubstr;
using testing::readFile;
using testing::runTool;
using testing::ScratchFolder;
using ::testing::StartsWith;
using testing::writeFile;

const std::string sample = TESSEL_TEST_DATA_DIR "/samples/ffmpeg-op1a-h264-high-720p.mxf";
// InstanceUIDs of two sets in the sample, differing only in the last byte; the edit
// TwoSetsWithOneInstanceUID writes the first over the second.
const std::string firstTrackUID = "ad.ab.44.24.2f.25.4d.c7.92.ff.00.09.00.00.00.00";
const std::string secondTrackUID = "ad.ab.44.24.2f.25.4d.c7.92.ff.00.09.00.00.00.01";

// One way to break the document, with what the message must name. As `to` is used as a regex
// replacement format, a '$' in it would have a special meaning.
struct Edit {
    const char* name;
    std::string from; // replaced once (a regular expression)
    std::string to;
    std::string set;      // named in the message
    std::string property; // named in the message
};

std::string edited(const std::string& document, const Edit& edit) {
    std::string result = std::regex_replace(document, std::regex(edit.from), edit.to,
                                            std::regex_constants::format_first_only);
    // Guards against a pattern that no longer occurs in the sample's document: the tests would
    // otherwise run on an unedited text.
    EXPECT_NE(result, document) << edit.name;
    return result;
}

// The warnings of a run other than missing required properties (which real files have).
std::size_t warningsOf(const std::string& err) {
    std::size_t count = 0;
    std::size_t at = 0;
    while ((at = err.find(": warning: ", at)) != std::string::npos) {
        const std::size_t end = err.find('\n', at);
        // Looks only at the rest of this line, then goes on from its end, so a line counts at most
        // once. If the last line has no newline, `end` is npos, which takes the rest of the text
        // and ends the loop.
        if (err.substr(at, end - at).find("required property") == std::string::npos)
            ++count;
        at = end;
    }
    return count;
}

// Each test gets a folder of its own, with the sample's document as to-xml writes it and a copy
// holding the one edit. `written` is only a name until to-mxf creates the file.
class BrokenEdit : public ::testing::TestWithParam<Edit> {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running on a document that was never made.
        ASSERT_EQ(runTool({"to-xml", sample, "-o", original}).status, 0);
        writeFile(document, edited(readFile(original), GetParam()));
    }

    // Has to stay declared before the paths: members are initialised in this order, and the paths
    // are made from the folder.
    ScratchFolder folder;
    const std::string original = folder.path("original.xml");
    const std::string document = folder.path("edited.xml");
    const std::string written = folder.path("written.mxf");
};

// Shows that the refusals and warnings of the BrokenEdit tests come from their edits and not from
// the sample itself.
TEST(BrokenEditBaseline, TheUneditedDocumentReadsStrictlyWithoutWarnings) {
    ScratchFolder folder;
    ASSERT_EQ(runTool({"to-xml", sample, "-o", folder.path("a.xml")}).status, 0);
    const auto run = runTool({"to-mxf", folder.path("a.xml"), "-o", folder.path("a.mxf")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(warningsOf(run.err), 0u) << run.err;
}

TEST(ReadingWarnings, TheFirstTwentyShownAndTheOthersCounted) {
    ScratchFolder folder;
    std::string sets;
    // Empty sets are enough to bring out more than twenty warnings, while the document is still
    // accepted.
    for (int i = 0; i < 25; ++i)
        sets += "<s377m:Identification/>";
    const std::string document = folder.path("many.xml");
    writeFile(document, R"(<s377m:MetadataSets xmlns:s377m="urn:SMPTE:S377M">)" + sets +
                            "<s377m:Preface/></s377m:MetadataSets>");
    const auto run = runTool({"to-mxf", document, "-o", folder.path("many.mxf")});
    EXPECT_EQ(run.status, 0) << run.err;
    std::size_t lines = 0;
    for (const char c : run.err)
        lines += c == '\n';
    // Twenty warnings and one closing line that counts the others.
    EXPECT_EQ(lines, 21u);
    // Looks for a warning that names the document without a place, unlike the ones that carry
    // ":1:" after its name.
    EXPECT_THAT(run.err, HasSubstr("mxfxml: " + document + ": warning: "));
    EXPECT_THAT(run.err, HasSubstr(" more warnings not shown\n"));
}

// The parameter is a file name in the samples folder of the test data.
class KeptInstanceUIDs : public ::testing::TestWithParam<std::string> {};

TEST_P(KeptInstanceUIDs, TwoRunsGiveIdenticalFilesWhoseDocumentIsTheOriginal) {
    ScratchFolder folder;
    const std::string document = folder.path("a.xml");
    const std::string first = folder.path("1.mxf");
    const std::string second = folder.path("2.mxf");
    ASSERT_EQ(
        runTool({"to-xml", TESSEL_TEST_DATA_DIR "/samples/" + GetParam(), "-o", document}).status,
        0);
    ASSERT_EQ(runTool({"to-mxf", document, "-o", first}).status, 0);
    ASSERT_EQ(runTool({"to-mxf", document, "-o", second}).status, 0);
    EXPECT_EQ(readFile(first), readFile(second));
    // Closes the circle: the file written from the document has to give the same document again,
    // byte for byte.
    const auto again = runTool({"to-xml", first});
    EXPECT_EQ(again.out, readFile(document));
    // Writes over the second file with new InstanceUIDs; the first, made with the kept ones, stays
    // as the one to compare with. A difference shows that the equality above comes from keeping
    // them.
    ASSERT_EQ(runTool({"to-mxf", "--renumber", document, "-o", second}).status, 0);
    EXPECT_NE(readFile(first), readFile(second));
}

INSTANTIATE_TEST_SUITE_P(Samples, KeptInstanceUIDs,
                         ::testing::Values("ffmpeg-op1a-h264-high-720p.mxf",
                                           "bmx-as11op1a-mpeg2lg422-core-dpp-seg.mxf"));

TEST_P(BrokenEdit, StrictlyRefusedWithPlaceSetAndPropertyAndNothingWritten) {
    const auto run = runTool({"to-mxf", document, "-o", written});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, StartsWith("mxfxml: " + document + ":1:"));
    EXPECT_THAT(run.err, HasSubstr(GetParam().set));
    EXPECT_THAT(run.err, HasSubstr(GetParam().property));
    // The file cannot be opened for reading when it was never created.
    EXPECT_FALSE(std::ifstream(written).good());
}

TEST_P(BrokenEdit, LenientlyReadWithOneWarning) {
    const auto run = runTool({"to-mxf", "--lenient", document, "-o", written});
    EXPECT_EQ(run.status, 0) << run.err;
    // Exactly one warning: an edit that sets off a second one, for instance about a neighbouring
    // property, fails here. Warnings about missing required properties are not counted.
    EXPECT_EQ(warningsOf(run.err), 1u) << run.err;
    EXPECT_THAT(run.err, HasSubstr(GetParam().property));
    EXPECT_TRUE(std::ifstream(written).good());
}

// Each edit runs through both the strict and the lenient test. Its name becomes part of the test's
// name, so it has to be unique and made of letters and digits. The edit of the Sequence uses ".*?"
// to stop at the first closing tag instead of swallowing later tracks. The value too long has
// 40000 characters, which take 80000 bytes in UTF-16, while the two-byte length of a local set
// item ends at 65535.
INSTANTIATE_TEST_SUITE_P(
    Samples, BrokenEdit,
    ::testing::Values(
        Edit{"MisspeltProperty", "<rp210:TrackNumber>0</rp210:TrackNumber>",
             "<rp210:TrackNme>0</rp210:TrackNme>", "s377m:Track", "rp210:TrackNme"},
        Edit{"UnknownProperty", "<rp210:TrackID>1</rp210:TrackID>",
             "<rp210:TrackID>1</rp210:TrackID><rp210:FooBar>1</rp210:FooBar>", "s377m:Track",
             "rp210:FooBar"},
        Edit{"PropertyInTheWrongNamespace", "<rp210:TrackID>1</rp210:TrackID>",
             R"(<s381m:TrackID xmlns:s381m="urn:SMPTE:S381M">1</s381m:TrackID>)", "s377m:Track",
             "s381m:TrackID"},
        Edit{"MisplacedProperty", "<rp210:SourceTrackID>2</rp210:SourceTrackID>",
             "<rp210:SourceTrackID>2</rp210:SourceTrackID><rp210:TrackName>x</rp210:TrackName>",
             "s377m:SourceClip", "rp210:TrackName"},
        Edit{"UnknownSetInAReferenceArray", "<rp210:Tracks>", "<rp210:Tracks><s377m:NoSuchSet/>",
             "s377m:MaterialPackage", "s377m:NoSuchSet"},
        Edit{"TwoSetsWithOneInstanceUID", secondTrackUID, firstTrackUID, "s377m:Track",
             "InstanceUID " + firstTrackUID},
        Edit{"SequenceReferenceNamingATrack", "<rp210:Sequence>.*?</rp210:Sequence>",
             "<rp210:Sequence><s377m:Sequence_REF types:TargetInstance=\"" + firstTrackUID +
                 "\"/></rp210:Sequence>",
             "s377m:Track", "rp210:Sequence"},
        Edit{
            "TwoPrefaces", "</s377m:MetadataSets>",
            R"(<s377m:Preface rp210:InstanceUID="01.02.03.04.05.06.07.08.09.0a.0b.0c.0d.0e.0f.10"/></s377m:MetadataSets>)",
            "s377m:Preface", "second Preface"},
        Edit{"UnknownNamespace", "<rp210:TrackNumber>0</rp210:TrackNumber>",
             R"(<x:TrackNumber xmlns:x="urn:example:unknown">0</x:TrackNumber>)", "s377m:Track",
             "x:TrackNumber"},
        Edit{
            "SetOfTheWrongKindNestedInAnArray", "<rp210:Tracks>",
            R"(<rp210:Tracks><s377m:Identification rp210:InstanceUID="01.02.03.04.05.06.07.08.09.0a.0b.0c.0d.0e.0f.10"/>)",
            "s377m:MaterialPackage", "an Identification set where Tracks refers to a GenericTrack"},
        Edit{"TextInAnEmptyArray", "<rp210:DMSchemes/>", "<rp210:DMSchemes>x</rp210:DMSchemes>",
             "s377m:Preface", "rp210:DMSchemes"},
        Edit{"ValueTooLongForALocalSetItem", "<rp210:CompanyName>FFmpeg</rp210:CompanyName>",
             "<rp210:CompanyName>" + std::string(40000, 'x') + "</rp210:CompanyName>",
             "s377m:Identification", "rp210:CompanyName"},
        Edit{"RepeatedProperty", "<rp210:TrackID>1</rp210:TrackID>",
             "<rp210:TrackID>1</rp210:TrackID><rp210:TrackID>3</rp210:TrackID>", "s377m:Track",
             "rp210:TrackID"}),
    [](const ::testing::TestParamInfo<Edit>& info) { return std::string(info.param.name); });

} // namespace
} // namespace mxfxml
