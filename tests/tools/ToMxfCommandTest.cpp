// `mxfxml to-mxf` as a user runs it: a header-only MXF file or bare header metadata from
// a document, standard input and output, and what a failure leaves behind.

#include "tests/tools/ToolProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace mxfxml {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::readFile;
using testing::runTool;
using testing::ScratchFolder;
using ::testing::StartsWith;
using testing::writeFile;

// The fixture exports one sample to an XML document, and the tests turn that document, or a
// damaged cut of it, back into MXF through the command line. Results are judged from outside: exit
// status, the two streams, the leading bytes of the output, and what the tool's own info and check
// commands say of it. Each test has its own scratch folder, so a listing of that folder shows
// exactly what a run left behind.
const std::string sample = TESSEL_TEST_DATA_DIR "/samples/ffmpeg-op1a-h264-high-720p.mxf";
// The first 14 of a key's 16 bytes. The 15th gives the partition's status, so leaving it out lets
// the prefix match a header partition pack whatever its status.
const std::string headerPartitionKey("\x06\x0e\x2b\x34\x02\x05\x01\x01\x0d\x01\x02\x01\x01\x02",
                                     14);
// Shares its first 13 bytes with headerPartitionKey and differs in the 14th, so output that starts
// with one cannot start with the other.
const std::string primerPackKey("\x06\x0e\x2b\x34\x02\x05\x01\x01\x0d\x01\x02\x01\x01\x05\x01", 15);

class ToMxfCommand : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test works on a document that
    // was not written.
    void SetUp() override { ASSERT_EQ(runTool({"to-xml", sample, "-o", document}).status, 0); }

    // What `mxfxml info` says of a file, which holds no InstanceUID; read from standard
    // input, so that the file's name does not count.
    static std::string infoOf(const std::string& file) {
        // The file is fed as standard input, which makes info print "File: -" for whichever file
        // is read. The status is checked with EXPECT because ASSERT macros need a function that
        // returns void.
        const auto run = runTool({"info", "-"}, file);
        EXPECT_EQ(run.status, 0) << run.err;
        return run.out;
    }

    // Must stay declared before document, whose initializer calls folder.path().
    ScratchFolder folder;
    const std::string document = folder.path("document.xml");
};

TEST_F(ToMxfCommand, WritesAHeaderOnlyFileThatReadsAsTheOriginal) {
    const std::string written = folder.path("written.mxf");
    const auto run = runTool({"to-mxf", document, "-o", written});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_THAT(readFile(written), StartsWith(headerPartitionKey));
    const std::string info = infoOf(written);
    EXPECT_THAT(info, StartsWith("File: -\nPartition: Header ClosedComplete\n"));
    // The counts belong to this sample; choosing another sample means changing them.
    EXPECT_THAT(info, HasSubstr("Sets: 20\n"));
    EXPECT_THAT(info, HasSubstr("  AVCSubDescriptor: 1\n"));
    EXPECT_EQ(runTool({"check", written}).status, 0);
}

TEST_F(ToMxfCommand, ReadsStandardInputAndWritesStandardOutput) {
    const std::string fromFile = folder.path("from-file.mxf");
    const std::string fromInput = folder.path("from-input.mxf");
    ASSERT_EQ(runTool({"to-mxf", document, "-o", fromFile}).status, 0);
    ASSERT_EQ(runTool({"to-mxf", "-", "-o", fromInput}, document).status, 0);
    // Two separate conversions are compared by their info, not byte for byte, because info leaves
    // out the InstanceUIDs.
    EXPECT_EQ(infoOf(fromInput), infoOf(fromFile));

    const auto toOutput = runTool({"to-mxf", document, "-o", "-"});
    ASSERT_EQ(toOutput.status, 0) << toOutput.err;
    // Size and leading key are enough to show that the whole file reached standard output with
    // nothing printed before it.
    EXPECT_EQ(toOutput.out.size(), readFile(fromFile).size());
    EXPECT_THAT(toOutput.out, StartsWith(headerPartitionKey));
}

TEST_F(ToMxfCommand, WritesBareHeaderMetadataWithKlv) {
    const auto run = runTool({"to-mxf", "--klv", document, "-o", "-"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, StartsWith(primerPackKey));
    // Searches the whole output, not just its start, so a partition pack further on would fail
    // too.
    EXPECT_EQ(run.out.find(headerPartitionKey), std::string::npos);
}

TEST_F(ToMxfCommand, NeedsAnOutput) {
    const auto run = runTool({"to-mxf", document});
    // Status 2 marks a wrong command line; a document that is refused gives 1, as the tests below
    // expect.
    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.err, StartsWith("mxfxml: to-mxf: "));
}

TEST_F(ToMxfCommand, LeavesTheTargetAsItWasWhenTheDocumentIsRefused) {
    const std::string broken = folder.path("broken.xml");
    writeFile(broken, readFile(document).substr(0, 2000));
    const std::string target = folder.path("target.mxf");
    writeFile(target, "old content");
    const auto run = runTool({"to-mxf", broken, "-o", target});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, StartsWith("mxfxml: " + broken + ":1:"));
    EXPECT_EQ(readFile(target), "old content");
    // An exact listing: a temporary file left beside the target would show up as a fourth entry.
    EXPECT_THAT(folder.entries(), ElementsAre("broken.xml", "document.xml", "target.mxf"));
}

TEST_F(ToMxfCommand, NamesTheDocumentLineAndColumnOfAMalformedDocument) {
    const std::string whole = readFile(document);
    const std::string broken = folder.path("broken.xml");
    const std::string written = folder.path("written.mxf");
    struct Case {
        const char* what;
        std::string text;
    };
    // Three texts times four command lines make twelve runs. The empty text is included because it
    // too must be reported with a line and a column.
    for (const Case& c :
         {Case{"truncated", whole.substr(0, whole.size() / 2)},
          Case{"mismatched end tag", "<s377m:MetadataSets><a></b>"}, Case{"empty", ""}}) {
        writeFile(broken, c.text);
        for (const auto& [arguments, name] :
             {std::pair{std::vector<std::string>{"to-mxf", broken, "-o", written}, broken},
              std::pair{std::vector<std::string>{"to-mxf", "-", "-o", written},
                        std::string("standard input")},
              std::pair{std::vector<std::string>{"update", sample, broken, "-o", written}, broken},
              std::pair{std::vector<std::string>{"update", sample, "-", "-o", written},
                        std::string("standard input")}}) {
            SCOPED_TRACE(std::string(c.what) + ", " + arguments[0] + " " + name);
            // The broken document is given as standard input in each run, even where the arguments
            // name it as a file; the expected name then shows which source the tool took.
            const auto run = runTool(arguments, broken);
            EXPECT_EQ(run.status, 1);
            EXPECT_THAT(run.err,
                        ::testing::MatchesRegex("mxfxml: " + name + ":[0-9]+:[0-9]+: [^\n]+\n"));
            EXPECT_THAT(run.err, Not(HasSubstr("memory buffer")));
            // The stream opens only if the file exists. All runs share this path, so output left
            // by one run would fail the later ones as well.
            EXPECT_FALSE(std::ifstream(written).good());
        }
    }
}

} // namespace
} // namespace mxfxml
