// The man page and the bash completion that mxfxml makes from its command definitions.

#include "tests/tools/ToolProcess.h"
#include "tools/CommandLine.h"
#include "tools/Commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace mxfxml {
namespace {

using ::testing::HasSubstr;
using testing::runProgram;
using testing::runTool;

// In roff a bare hyphen may be set as a typographic one, so the page writes \- for it, and to-xml
// has to be sought as to\-xml.
std::string roffName(const std::string& name) {
    std::string escaped;
    for (const char c : name)
        escaped += c == '-' ? std::string("\\-") : std::string(1, c);
    return escaped;
}

TEST(Documentation, TheManPageDescribesEveryCommandAndOption) {
    const auto run = runTool({"--help-man"});
    ASSERT_EQ(run.status, 0);
    EXPECT_THAT(run.out, HasSubstr(".TH MXFXML 1 \"\" \"mxfxml " MXFXML_TEST_VERSION "\""));
    // The expectations come from the command definitions themselves, so a new command or option is
    // covered without a change here.
    for (const Command* command : commands()) {
        EXPECT_THAT(run.out, HasSubstr(".SS \"" + roffName(command->name) + "\""));
        for (const OptionSpec& option : optionsOf(*command))
            EXPECT_THAT(run.out, HasSubstr("\\fB" + roffName("--" + option.longName) + "\\fR"))
                << command->name << " --" << option.longName;
    }
}

TEST(Documentation, TheManPageFormatsWithoutWarnings) {
    // The shell gives the word after the script to it as $0, which is how the tool's path gets in
    // without quoting. With -z groff formats but prints nothing, so what appears on standard error
    // is a warning. The status of a pipeline is that of its last command, here groff.
    const auto run = runProgram(
        "/bin/sh", {"-c", "\"$0\" --help-man | groff -man -Tutf8 -ww -z", MXFXML_EXECUTABLE});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
}

// What the completion offers for the words of a command line, the last being completed.
std::string completions(const std::string& words) {
    // Does by hand what bash does on a Tab: it fills COMP_WORDS, points COMP_CWORD at the last
    // word and calls the function, which leaves its offers in COMPREPLY. The words go in unquoted
    // so that bash splits them; a pair of single quotes stands for a word not yet begun.
    const std::string script = "source <(\"$0\" --bash-completion); COMP_WORDS=(" + words +
                               "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _mxfxml; "
                               "echo \"${COMPREPLY[*]}\"";
    const auto run = runProgram("/bin/bash", {"-c", script, MXFXML_EXECUTABLE});
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
}

TEST(Documentation, BashCompletesCommandsOptionsAndChoices) {
    EXPECT_EQ(completions("mxfxml to"), "to-xml to-mxf\n");
    EXPECT_EQ(completions("mxfxml to-xml --enc"), "--encoding\n");
    EXPECT_EQ(completions("mxfxml to-xml --encoding ''"), "utf-8 utf-16\n");
    const std::string infoOptions = completions("mxfxml info -");
    // The spaces around each option make it match as a whole word; without them -j would also be
    // found inside --jobs. The output starts without a space, so one is put in front.
    for (const char* option : {"--help", "--json", "-j", "--jobs", "-p", "--dictionary", "-q"})
        EXPECT_THAT(" " + infoOptions, HasSubstr(std::string(" ") + option + " "));
    EXPECT_THAT(completions("mxfxml info -"), ::testing::Not(HasSubstr("--output-dir")));
}

} // namespace
} // namespace mxfxml
