// Whatever value a user or a file gives, the tool's report is one short line: values
// with newlines, control characters or millions of characters are escaped and cut.

#include "tests/tools/ToolProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace mxfxml {
namespace {

using ::testing::HasSubstr;
using testing::runTool;
using testing::ScratchFolder;
using testing::writeFile;

const std::string sample = std::string(TESSEL_SAMPLES_DIR) + "/ffmpeg-op1a-h264-high-720p.mxf";

TEST(OneLineMessages, QuotedValuesAreEscapedAndCut) {
    const ScratchFolder folder;
    writeFile(folder.path("escape.dict"), "namespace \x1b[31mred urn:x\n");
    const std::string huge(100'000, 'h');
    const struct {
        std::vector<std::string> arguments;
        std::string shown; // a part of the report
    } cases[] = {
        {{"to-xml", "--partition", "two\nlines", sample}, "'two\\nlines' is not a partition"},
        {{"to-xml", "--start", "a\rb\tc", sample}, "'a\\rb\\tc' is not a UUID"},
        {{"to-xml", "--partition", huge, sample}, "...' (100000 characters)"},
        {{"info", folder.path("no\nsuch\x07"
                              "file")},
         "no\\nsuch\\u{0007}file: cannot open"},
        {{"info", "--dictionary", folder.path("escape.dict"), sample}, "'\\u{001B}[31mred'"},
        {{"frobnicate\nrm"}, "unknown command 'frobnicate\\nrm'"},
    };
    for (const auto& c : cases) {
        const auto run = runTool(c.arguments);
        SCOPED_TRACE(c.shown + " in " + run.err.substr(0, 300));
        EXPECT_NE(run.status, 0);
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err.substr(0, 500);
        EXPECT_LT(run.err.size(), 1000u);
        EXPECT_THAT(run.err, HasSubstr(c.shown));
    }
}

} // namespace
} // namespace mxfxml
