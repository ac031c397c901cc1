/*
 * Runs the command line in-process on a small table of fake commands and checks the exit status
 * and both output texts. `run` builds an argv, clears `received` and calls runCommandLine with
 * string streams; `convert` stores its Arguments in `received`, while the other commands throw or
 * return 1. The tests then read the Outcome and, for `convert`, the stored Arguments. Together
 * they fix the statuses: 0 for success, help and version, 1 for a failing command, 2 for a bad
 * command line.
 */
#include "tools/CommandLine.h"

#include "Tessel/Exceptions.h"
#include "tools/ToolErrors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <sstream>

namespace mxfxml {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Shared by the tests and set only by recordArguments. `run` empties it first, so a value here
// means that `convert` ran in the latest call.
std::optional<Arguments> received;

int recordArguments(const Arguments& arguments) {
    received = arguments;
    return 0;
}

// Covers the kinds of option the tests need: one with a short letter and a value, a flag (no value
// name), and one limited to listed values. "dictionary" is not declared here, yet the tests pass
// it and expect it in the help, because the command line adds it itself.
const Command convert{"convert",
                      "convert a file",
                      "Converts INPUT into the chosen format.",
                      {{"output", 'o', "FILE", "write to FILE", false, {}},
                       {"indent", '\0', "", "indent the output", false, {}},
                       {"encoding", '\0', "NAME", "text encoding", false, {"utf-8", "utf-16"}}},
                      {{"INPUT", "the input file"}},
                      recordArguments};

// Names a file other than the input, so the test can tell which of the two names reaches the
// message.
int throwBadFile(const Arguments&) {
    throw FileError("other.xml", "not a document");
}
// Carries no file name, so the command line has to supply the input's name.
int throwCoreError(const Arguments&) {
    TESSEL_THROW(Tessel::Exceptions::InvalidFormat, L"bad key at offset 16");
}
int throwUsageError(const Arguments&) {
    throw UsageError("--partition wants a number");
}
int failAssertion(const Arguments&) {
    TESSEL_ASSERT(1 + 1 == 3);
    return 0;
}
// Fails by status alone, as a command does that has already reported its result; nothing may be
// added on standard error.
int failCheck(const Arguments&) {
    return 1;
}

// Every command made here takes one INPUT and no options of its own, so its tests must pass one
// positional for `run` to be reached.
Command failing(const std::string& name, int (*run)(const Arguments&)) {
    return Command{name, "fails", "", {}, {{"INPUT", "the input file"}}, run};
}

const Command badFile = failing("bad-file", throwBadFile);
const Command coreError = failing("core-error", throwCoreError);
const Command usageError = failing("usage-error", throwUsageError);
const Command assertion = failing("assertion", failAssertion);
const Command check = failing("check", failCheck);

const std::vector<const Command*> table{&convert,    &badFile,   &coreError,
                                        &usageError, &assertion, &check};

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome run(std::vector<std::string> words) {
    // The program name goes in before any pointer is taken: inserting later could move the strings
    // and leave argv dangling. `words` is a by-value copy that lives until the call returns.
    words.insert(words.begin(), "mxfxml");
    std::vector<const char*> argv;
    for (const std::string& word : words)
        argv.push_back(word.c_str());
    std::ostringstream out, err;
    received.reset();
    const int status = runCommandLine(static_cast<int>(argv.size()), argv.data(), table, out, err);
    return {status, out.str(), err.str()};
}

TEST(CommandLine, GivesTheCommandItsOptionsAndPositionals) {
    // Mixes the accepted spellings: a flag, a short option with its value in the next word,
    // "--name=value", and an option given twice whose values keep their order. The first "-" is
    // the value of -o and the second is the positional input.
    const Outcome outcome = run({"convert", "--indent", "-o", "-", "--encoding=utf-16",
                                 "--dictionary", "a.txt", "-", "--dictionary", "b.txt"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    ASSERT_TRUE(received);
    EXPECT_EQ(received->command(), "convert");
    EXPECT_TRUE(received->flag("indent"));
    EXPECT_EQ(received->value("output"), "-");
    EXPECT_EQ(received->value("encoding"), "utf-16");
    EXPECT_EQ(received->values("dictionary"), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(received->input(), "-");
}

TEST(CommandLine, ReportsOptionsNotGivenAsAbsent) {
    ASSERT_EQ(run({"convert", "in.mxf"}).status, 0);
    EXPECT_FALSE(received->flag("indent"));
    EXPECT_EQ(received->value("output"), std::nullopt);
    EXPECT_TRUE(received->values("dictionary").empty());
    // Asking for an option the command does not know is a programming error, unlike asking for a
    // known one that was not given, which simply reads as absent.
    EXPECT_THROW(received->flag("undeclared"), Tessel::Exceptions::Assertion);
}

TEST(CommandLine, TakesAnInputThatLooksLikeAnOptionAfterDoubleDash) {
    ASSERT_EQ(run({"convert", "--", "-x.mxf"}).status, 0);
    EXPECT_EQ(received->input(), "-x.mxf");
}

TEST(CommandLine, RefusesBadCommandLinesWithStatusTwo) {
    struct Case {
        std::vector<std::string> words;
        std::string messageStart;
    };
    // The first row has no words, so argv holds just the program name. Errors found before a
    // command is known start with "mxfxml: "; later ones add the command's name. A UsageError
    // thrown by a running command is reported the same way, as the last row shows.
    const Case cases[] = {
        {{}, "mxfxml: no command given (see 'mxfxml --help')"},
        {{"frobnicate", "x"}, "mxfxml: unknown command 'frobnicate' (see 'mxfxml --help')"},
        {{"--frobnicate"}, "mxfxml: "},
        {{"convert"}, "mxfxml: convert: "},
        {{"convert", "a", "b"}, "mxfxml: convert: "},
        {{"convert", "--bogus", "a"}, "mxfxml: convert: "},
        {{"convert", "-o", "x", "-o", "y", "a"}, "mxfxml: convert: "},
        {{"convert", "--encoding", "latin-1", "a"}, "mxfxml: convert: "},
        {{"convert", "a", "-o"}, "mxfxml: convert: "},
        {{"usage-error", "a"}, "mxfxml: usage-error: --partition wants a number"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = run(c.words);
        SCOPED_TRACE(::testing::PrintToString(c.words));
        EXPECT_EQ(outcome.status, 2);
        EXPECT_THAT(outcome.err, StartsWith(c.messageStart));
        EXPECT_THAT(outcome.err, HasSubstr("--help')\n"));
        // With the check above, the single line break must come right after the help hint, so the
        // hint ends the message.
        EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1);
        EXPECT_EQ(outcome.out, "");
        EXPECT_FALSE(received);
    }
}

TEST(CommandLine, ReportsFailuresAsOneLineNamingTheFile) {
    struct Case {
        std::string command;
        std::string line;
    };
    // The FileError keeps its own file, other.xml, although the input is in.mxf; the core error
    // gets the input's name. The "check" row expects no text at all.
    const Case cases[] = {
        {"bad-file", "mxfxml: other.xml: not a document\n"},
        {"core-error", "mxfxml: in.mxf: bad key at offset 16\n"},
        {"check", ""},
    };
    for (const Case& c : cases) {
        const Outcome outcome = run({c.command, "in.mxf"});
        SCOPED_TRACE(c.command);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, c.line);
    }
}

TEST(CommandLine, ReportsAnInternalErrorWithItsSourceLocation) {
    const Outcome outcome = run({"assertion", "in.mxf"});
    EXPECT_EQ(outcome.status, 1);
    // The message holds the failed condition's text and the source path without its extension. The
    // match stops at the colon so that moving code in this file does not break the test.
    EXPECT_THAT(outcome.err, StartsWith("mxfxml: in.mxf: 1 + 1 == 3 (internal error at "
                                        "tests/tools/CommandLineTest:"));
}

TEST(CommandLine, PrintsHelpAndVersionOnStandardOutput) {
    const Outcome overall = run({"--help"});
    EXPECT_EQ(overall.status, 0);
    EXPECT_THAT(overall.out, HasSubstr("convert"));
    EXPECT_THAT(overall.out, HasSubstr("convert a file"));
    EXPECT_THAT(overall.out, HasSubstr("mxfxml COMMAND --help"));

    // Help wins over the missing INPUT, which would otherwise be refused with status 2, and the
    // command itself is not run.
    const Outcome command = run({"convert", "--help"});
    EXPECT_EQ(command.status, 0);
    EXPECT_THAT(command.out, HasSubstr("Converts INPUT into the chosen format."));
    EXPECT_THAT(command.out, HasSubstr("--output FILE"));
    EXPECT_THAT(command.out, HasSubstr("--dictionary FILE"));
    EXPECT_THAT(command.out, HasSubstr("INPUT"));
    EXPECT_FALSE(received);

    const Outcome version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_THAT(version.out, StartsWith("mxfxml " MXFXML_TEST_VERSION));
    EXPECT_EQ(version.err, "");
}

} // namespace
} // namespace mxfxml
