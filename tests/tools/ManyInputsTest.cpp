// Commands over several inputs: each input's output whole, in input order, equal to
// what the command prints for that input alone; failures counted, not fatal.

#include "tests/tools/MXFFiles.h"
#include "tests/tools/ToolProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace mxfxml {
namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using testing::mxfFiles;
using testing::readFile;
using testing::runTool;
using testing::ScratchFolder;
using testing::writeFile;

// File name without folder and extension: "/a/b.mxf" gives "b", to which the to-xml test adds
// ".xml" for the document it expects in the output folder.
std::string stem(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

// The expected text is put together from a separate single-input run for each good input, so the
// test holds no copy of the info format and stays valid when that format changes.
TEST(ManyInputs, InfoPrintsEachInputWholeInInputOrderAndGoesOnAfterAFailure) {
    const std::vector<std::string> samples = mxfFiles();
    // Stops the test here, since samples[2] below would read past the end of a shorter list.
    ASSERT_GE(samples.size(), 3u);
    ScratchFolder folder;
    const std::string broken = folder.path("broken.mxf");
    writeFile(broken, "not an MXF file");
    // The broken input in the middle; more jobs than inputs of a kind.
    const std::vector<std::string> inputs{samples[2], broken, samples[0], samples[1]};
    // The same expected text serves one job and three, so the order of the output must not depend
    // on which input is finished first.
    for (const char* jobs : {"1", "3"}) {
        std::vector<std::string> words{"info", "-j", jobs};
        words.insert(words.end(), inputs.begin(), inputs.end());
        const auto run = runTool(words);
        EXPECT_EQ(run.status, 1);
        std::string expected;
        for (const std::string& input : inputs) {
            // A blank line parts the inputs: `expected` is empty only before the first heading,
            // and each later one starts with a newline. The broken input still gets its heading
            // but no text, so its heading is followed at once by the blank line of the next.
            expected += (expected.empty() ? "" : "\n") + std::string("==> ") + input + " <==\n";
            if (input != broken)
                expected += runTool({"info", input}).out;
        }
        EXPECT_EQ(run.out, expected) << "-j " << jobs;
        // The whole of the error output has to match, so a third line would fail the test. The
        // reason for the broken input is left open, but has to stay on one line.
        EXPECT_THAT(run.err, MatchesRegex("mxfxml: " + broken + ": [^\n]+\n" +
                                          "mxfxml: info: 1 of 4 inputs failed\n"));
    }
}

TEST(ManyInputs, InfoJSONIsOneObjectPerLineWithoutHeadings) {
    const std::vector<std::string> samples = mxfFiles();
    const auto run = runTool({"info", "--json", "-j", "2", samples[0], samples[1]});
    EXPECT_EQ(run.status, 0);
    // The two single outputs are joined with nothing between them, so each has to bring its own
    // line end, and a heading or blank line would show as a difference.
    EXPECT_EQ(run.out, runTool({"info", "--json", samples[0]}).out +
                           runTool({"info", "--json", samples[1]}).out);
}

// More jobs than one write into the same folder here; each document is then compared with what
// to-xml prints for that sample when no output is named.
TEST(ManyInputs, ToXmlWritesEveryDocumentIntoTheFolderAsAloneAndReportsWithVerbose) {
    ScratchFolder folder;
    const std::string output = folder.path("documents");
    std::vector<std::string> words{"to-xml", "-j", "8", "-v", "-O", output};
    const std::vector<std::string> samples = mxfFiles();
    words.insert(words.end(), samples.begin(), samples.end());
    const auto run = runTool(words);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    for (const std::string& sample : samples) {
        const std::string document = output + "/" + stem(sample) + ".xml";
        EXPECT_EQ(readFile(document), runTool({"to-xml", sample}).out) << sample;
        std::string report = "mxfxml: " + sample;
        // The text is matched only as far as " in ", because the time that follows differs from
        // run to run.
        report.append(": wrote ").append(document).append(" in ");
        EXPECT_THAT(run.err, HasSubstr(report));
    }
    // Counts the folder's entries: an additional file left behind, or two samples sharing one
    // document, would make the number differ from that of the samples.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(output),
                            std::filesystem::directory_iterator()),
              static_cast<std::ptrdiff_t>(samples.size()));
}

// With 300 inputs for three jobs, many failures are waiting to be reported while others are still
// being found. The error output is compared whole, so a message lost, repeated, mixed into another
// or out of order fails the test.
TEST(ManyInputs, ManyFailingInputsAreEachReportedInOrder) {
    std::vector<std::string> words{"info", "-j", "3"};
    std::string expected;
    for (int index = 0; index < 300; ++index) {
        words.push_back("missing-" + std::to_string(index) + ".mxf");
        expected += "mxfxml: " + words.back() + ": cannot open: No such file or directory\n";
    }
    const auto run = runTool(words);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, expected + "mxfxml: info: 300 of 300 inputs failed\n");
}

TEST(ManyInputs, CheckExitsWithOneWhenAnyInputFails) {
    const std::vector<std::string> samples = mxfFiles();
    EXPECT_EQ(runTool({"check", "-j", "2", samples[0], samples[1]}).status, 0);
    // The missing input makes the status 1, yet the report of the good one before it is still
    // printed, and -q does not take it away.
    const auto run = runTool({"check", "-q", samples[0], "missing.mxf"});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.out, HasSubstr("==> " + samples[0] + " <==\npartition at offset"));
    EXPECT_THAT(run.err, HasSubstr("mxfxml: missing.mxf: cannot open"));
}

// Status 2 stands for a refused command line, apart from the 1 given when inputs fail. The output
// folder is only named here and not created, so its absence after each run shows that the refusal
// came before to-xml made it.
TEST(ManyInputs, RefusesCommandLinesThatCannotBeCarriedOutBeforeRunningAny) {
    const std::string sample = mxfFiles().front();
    ScratchFolder folder;
    const std::string output = folder.path("out");
    // Each message is a part of the expected error text. Giving the same sample twice with -O
    // clashes because both documents would get the same name in the folder, and "2x" is refused
    // instead of being read as 2.
    const struct {
        std::vector<std::string> words;
        std::string message;
    } cases[] = {
        {{"to-xml", sample, sample}, "several inputs need --output-dir DIR (-O)"},
        {{"to-xml", "-O", output, "-o", "x.xml", sample}, "--output and --output-dir exclude"},
        {{"to-xml", "-O", output, sample, sample}, "would both write " + output},
        {{"to-xml", "-O", output, "-"}, "standard input has no file name"},
        {{"info", "-", "-"}, "standard input (-) can be read only once"},
        {{"info", "-j", "0", sample}, "--jobs: '0' is not a whole number from 1 to 256"},
        {{"info", "-j", "2x", sample}, "--jobs: '2x' is not a whole number"},
    };
    for (const auto& example : cases) {
        const auto run = runTool(example.words);
        EXPECT_EQ(run.status, 2) << example.message;
        EXPECT_THAT(run.err, HasSubstr(example.message));
        EXPECT_THAT(run.err, HasSubstr("(see 'mxfxml " + example.words.front() + " --help')"));
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(std::filesystem::exists(output)) << example.message;
    }
}

TEST(ManyInputs, VerboseReportsASingleInputAndQuietChangesNoOutput) {
    const std::string sample = mxfFiles().front();
    const auto plain = runTool({"info", sample});
    const auto verbose = runTool({"info", "-v", sample});
    const auto quiet = runTool({"info", "-q", sample});
    EXPECT_EQ(verbose.out, plain.out);
    EXPECT_EQ(quiet.out, plain.out);
    EXPECT_EQ(plain.err, "");
    EXPECT_EQ(quiet.err, "");
    EXPECT_THAT(verbose.err, MatchesRegex("mxfxml: " + sample + ": done in [0-9]+ ms\n"));
}

TEST(ManyInputs, QuietSilencesTheWarningsOfAnyCommand) {
    ScratchFolder folder;
    const std::string document = folder.path("preface.xml");
    // The Preface has no InstanceUID, which brings out the warning, and the text is a single line,
    // which is why the warning's place begins with ":1:".
    writeFile(document, "<s377m:MetadataSets xmlns:s377m=\"urn:SMPTE:S377M\"><s377m:Preface/>"
                        "</s377m:MetadataSets>\n");
    const auto warned = runTool({"to-mxf", document, "-o", folder.path("warned.mxf")});
    const auto quiet = runTool({"to-mxf", "-q", document, "-o", folder.path("quiet.mxf")});
    EXPECT_EQ(warned.status, 0);
    EXPECT_THAT(warned.err, HasSubstr(document + ":1:"));
    EXPECT_THAT(warned.err, HasSubstr(": warning: required property InstanceUID is missing"));
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, "");
    // Sizes are compared and not bytes: the document gives no InstanceUID to keep, and it is kept
    // ones that make the files of two runs identical.
    EXPECT_EQ(readFile(folder.path("quiet.mxf")).size(),
              readFile(folder.path("warned.mxf")).size());
}

} // namespace
} // namespace mxfxml
