// The built mxfxml on input it cannot use: one line on standard error naming the file,
// exit status 1, and no output file.

#include "tests/tools/ToolProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace mxfxml {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using testing::readFile;
using testing::runTool;
using testing::ScratchFolder;
using ::testing::StartsWith;
using testing::writeFile;

const std::string smallSample = TESSEL_TEST_DATA_DIR "/samples/ffmpeg-op1a-h264-high-720p.mxf";

TEST(BadInput, EachIsOneLineNamingTheFileAndStatusOne) {
    const ScratchFolder folder;
    const std::string missing = folder.path("missing.mxf");
    const std::string text = folder.path("notes.txt");
    writeFile(text, "these are not the bytes of an MXF file\n");
    const std::string truncated = folder.path("truncated.mxf");
    // The cut falls behind the partition pack, so the message expected for this file speaks of an
    // offset, while the text file fails earlier, at the pack itself.
    writeFile(truncated, readFile(smallSample).substr(0, 3000));
    const std::string foreign = folder.path("foreign.xml");
    writeFile(foreign, "<?xml version='1.0'?><html><body>not header metadata</body></html>");
    const std::string doctype = folder.path("doctype.xml");
    // The root element is the one a document should have, which leaves the DOCTYPE as the reason
    // for the refusal.
    writeFile(doctype, "<?xml version='1.0'?><!DOCTYPE s377m:MetadataSets [<!ENTITY x 'y'>]>"
                       "<s377m:MetadataSets xmlns:s377m='urn:SMPTE:S377M'/>");
    const std::string broken = folder.path("broken.xml");
    writeFile(broken, "<s377m:MetadataSets xmlns:s377m='urn:SMPTE:S377M'><s377m:Preface>");

    struct Case {
        std::string command;
        std::string input;
        std::string what; // part of the message
    };
    // An empty third field matches whatever message comes, since HasSubstr finds an empty text
    // everywhere. Those rows still check the status, the prefix with the file's path and the
    // single line.
    const Case cases[] = {
        {"to-xml", missing, "No such file"},
        {"to-xml", text, "partition pack"},
        {"to-xml", truncated, "offset"},
        {"check", missing, "No such file"},
        {"check", text, "partition pack"},
        {"check", truncated, "offset"},
        {"to-mxf", missing, ""},
        {"to-mxf", foreign, ""},
        {"to-mxf", doctype, "DOCTYPE"},
        {"to-mxf", broken, ""},
    };
    // The rows share this one output path. None of them may create it, so the folder listing after
    // the loop covers them together.
    const std::string output = folder.path("out");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command + " " + c.input);
        std::vector<std::string> words{c.command, c.input};
        if (c.command != "check")
            words.insert(words.end(), {"-o", output});
        const auto run = runTool(words);
        EXPECT_EQ(run.status, 1);
        EXPECT_THAT(run.err, StartsWith("mxfxml: " + c.input + ":"));
        // MatchesRegex has to match the whole text, so this asks for one non-empty line with its
        // newline and nothing after it.
        EXPECT_THAT(run.err, MatchesRegex("[^\n]+\n"));
        EXPECT_THAT(run.err, HasSubstr(c.what));
        EXPECT_EQ(run.out, "");
    }
    // ElementsAre compares in order and allows no extras: an "out", or a temporary file left
    // beside it, would fail here. The path of missing.mxf was only named, so it is absent too.
    EXPECT_THAT(folder.entries(), ElementsAre("broken.xml", "doctype.xml", "foreign.xml",
                                              "notes.txt", "truncated.mxf"));
}

} // namespace
} // namespace mxfxml
