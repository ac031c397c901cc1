// The built executable: what a user sees on the terminal.

#include "tests/tools/ToolProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace mxfxml {
namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using testing::runTool;

TEST(Tool, PrintsItsVersion) {
    const auto run = runTool({"--version"});
    EXPECT_EQ(run.status, 0);
    // The version macro is a string literal, joined with its neighbours when compiled.
    EXPECT_EQ(run.out, "mxfxml " MXFXML_TEST_VERSION "\n");
}

TEST(Tool, PrintsHelpListingCommands) {
    for (const char* option : {"--help", "-h"}) {
        const auto run = runTool({option});
        EXPECT_EQ(run.status, 0);
        EXPECT_THAT(run.out, HasSubstr("Usage: mxfxml"));
        EXPECT_THAT(run.out, HasSubstr("mxfxml COMMAND --help"));
        EXPECT_EQ(run.err, "");
    }
}

TEST(Tool, RefusesAMissingOrUnknownCommand) {
    // No word at all, an unknown command and an unknown option. The first element spells out its
    // type because the type of the whole list is deduced from it.
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{}, {"frobnicate"}, {"--frobnicate"}}) {
        const auto run = runTool(words);
        EXPECT_EQ(run.status, 2);
        // Matches the entire error output, so it must be a single line ending in the hint.
        EXPECT_THAT(run.err, MatchesRegex("mxfxml: [^\n]*\\(see 'mxfxml --help'\\)\n"));
        EXPECT_EQ(run.out, "");
    }
}

} // namespace
} // namespace mxfxml
