// The executable and its XML module: the commands it runs itself start without the XML
// parser's libraries; the others run in the module, and a module that is missing or
// not this build's is one line naming it.

#include "tests/tools/MXFFiles.h"
#include "tests/tools/ToolProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace mxfxml {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;
using ::testing::Not;
using testing::runProgram;

const std::string sample = std::string(TESSEL_SAMPLES_DIR) + "/ffmpeg-op1a-mpeg2-pcm.mxf";

TEST(XMLModule, InfoRunsWithoutLoadingXerces) {
    const auto dynamic = runProgram("/usr/bin/readelf", {"-d", MXFXML_EXECUTABLE});
    ASSERT_EQ(dynamic.status, 0) << dynamic.err;
    EXPECT_THAT(dynamic.out, HasSubstr("(NEEDED)"));
    EXPECT_THAT(dynamic.out, Not(HasSubstr("libxerces")));

    const auto info =
        runProgram("/usr/bin/env", {"LD_DEBUG=files", MXFXML_EXECUTABLE, "info", sample});
    EXPECT_EQ(info.status, 0);
    EXPECT_THAT(info.out, HasSubstr("Partition: Header ClosedComplete"));
    EXPECT_THAT(info.err, HasSubstr("generating link map"));
    EXPECT_THAT(info.err, Not(HasSubstr("libxerces")));
    EXPECT_THAT(info.err, Not(HasSubstr("mxfxml-xml.so")));

    // The XML commands load it, through the module.
    const auto check =
        runProgram("/usr/bin/env", {"LD_DEBUG=files", MXFXML_EXECUTABLE, "check", sample});
    EXPECT_EQ(check.status, 0);
    EXPECT_THAT(check.err, HasSubstr("mxfxml-xml.so"));
    EXPECT_THAT(check.err, HasSubstr("libxerces"));
}

// A copy of the executable in a folder of its own, with what `place` puts where it
// looks for its module.
struct ModuleCase {
    const char* name;
    void (*place)(const std::filesystem::path& module);
    int status;
    const char* message; // the whole standard error, a regular expression
};

const ModuleCase moduleCases[] = {
    {"no module", [](const std::filesystem::path&) {}, 2,
     "mxfxml: [^\n]*/lib[^\n]*/mxfxml-xml.so: the XML module of mxfxml is missing: No such file "
     "or directory \\(reinstall mxfxml\\)\n"},
    {"a file that is no shared object",
     [](const std::filesystem::path& module) { testing::writeFile(module, "not a module\n"); }, 2,
     "mxfxml: [^\n]*/mxfxml-xml.so: cannot load the XML module of mxfxml: [^\n]+ \\(reinstall "
     "mxfxml\\)\n"},
    {"the module of another build",
     [](const std::filesystem::path& module) {
         std::filesystem::copy_file(MXFXML_STALE_MODULE, module);
     },
     2,
     "mxfxml: [^\n]*/mxfxml-xml.so: the XML module belongs to another build of mxfxml \\(mxfxml "
     "0.0.0 module 0, expected mxfxml " MXFXML_TEST_VERSION " module [0-9]+; reinstall "
     "mxfxml\\)\n"},
    {"this build's module",
     [](const std::filesystem::path& module) {
         std::filesystem::create_symlink(MXFXML_MODULE, module);
     },
     0, ""},
};

TEST(XMLModule, IsFoundBesideTheExecutableOrReportedInOneLine) {
    for (const ModuleCase& each : moduleCases) {
        SCOPED_TRACE(each.name);
        const testing::ScratchFolder folder;
        const std::filesystem::path tool = std::filesystem::path(folder.path("bin")) / "mxfxml";
        const std::filesystem::path module = tool.parent_path() / MXFXML_MODULE_PATH;
        std::filesystem::create_directories(tool.parent_path());
        std::filesystem::create_directories(module.parent_path());
        std::filesystem::copy_file(MXFXML_EXECUTABLE, tool);
        each.place(module);

        // The lean command needs no module.
        const auto info = runProgram(tool, {"info", sample});
        EXPECT_EQ(info.status, 0) << info.err;
        EXPECT_THAT(info.out, HasSubstr("Partition: Header"));

        for (const std::vector<std::string>& words :
             {std::vector<std::string>{"check", sample}, {"--help"}}) {
            const auto run = runProgram(tool, words);
            EXPECT_EQ(run.status, each.status) << words.front();
            EXPECT_THAT(run.err, MatchesRegex(each.message)) << words.front();
            if (each.status != 0) {
                EXPECT_THAT(run.out, IsEmpty());
            }
        }
    }
}

} // namespace
} // namespace mxfxml
