/*
 * Exercises OutputFile, which must replace its target only on commit, and readWholeInput, together
 * with the FileError each raises for a bad path. Each test works in a scratch folder of its own,
 * so the folder's listing shows stray files as well as the state of the target.
 */
#include "tools/OutputFile.h"

#include "tests/tools/ToolProcess.h"
#include "tools/InputFile.h"
#include "tools/ToolErrors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace mxfxml {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::readFile;
using testing::ScratchFolder;
using testing::writeFile;

TEST(OutputFile, ReplacesTheTargetOnlyOnCommit) {
    const ScratchFolder folder;
    const std::string target = folder.path("out.xml");
    writeFile(target, "old");
    {
        OutputFile output(target);
        output.stream() << "new ";
        const std::uint8_t bytes[] = {'b', 'y', 't', 'e', 's'};
        output.sink().write(bytes, sizeof bytes);
        // By now "new " has gone through the stream and "bytes" through the sink, yet a reader of
        // the target must still see the old content.
        EXPECT_EQ(readFile(target), "old");
        output.commit();
    }
    EXPECT_EQ(readFile(target), "new bytes");
    EXPECT_THAT(folder.entries(), ElementsAre("out.xml"));
}

TEST(OutputFile, LeavesNothingBehindWithoutCommit) {
    const ScratchFolder folder;
    writeFile(folder.path("kept.xml"), "old");
    {
        // Both objects reach the end of the scope without a commit: one has an existing target to
        // spare, the other must not create its target.
        OutputFile replaced(folder.path("kept.xml"));
        replaced.stream() << "half";
        OutputFile created(folder.path("new.xml"));
        created.stream() << "half";
    }
    EXPECT_EQ(readFile(folder.path("kept.xml")), "old");
    EXPECT_THAT(folder.entries(), ElementsAre("kept.xml"));
}

TEST(OutputFile, GivesANewFileTheUsualPermissions) {
    const ScratchFolder folder;
    const std::string target = folder.path("out.mxf");
    // The umask belongs to the whole process, so it is fixed for the expected mode (0666 without
    // 022 gives 0644) and then put back.
    const mode_t mask = ::umask(022);
    {
        OutputFile output(target);
        output.commit();
    }
    ::umask(mask);
    struct stat status {};
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u);
}

TEST(OutputFile, NamesTheTargetWhenItCannotBeCreated) {
    const ScratchFolder folder;
    // The parent folder does not exist, so the constructor itself must throw.
    const std::string target = folder.path("missing/out.xml");
    try {
        OutputFile output(target);
        FAIL() << "no error";
    } catch (const FileError& error) {
        EXPECT_EQ(error.file(), target);
        EXPECT_THAT(error.what(), HasSubstr("No such file or directory"));
    }
}

TEST(InputFile, ReadsAFileWhole) {
    const ScratchFolder folder;
    const std::string content(200000, 'x');
    writeFile(folder.path("in"), content);
    const auto bytes = readWholeInput(folder.path("in"));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content);
}

TEST(InputFile, NamesAFileThatCannotBeRead) {
    const ScratchFolder folder;
    for (const std::string& path : {folder.path("absent"), folder.path("")}) {
        try {
            readWholeInput(path);
            // ADD_FAILURE does not end the test, so the second path is still tried.
            ADD_FAILURE() << path << " read";
        } catch (const FileError& error) {
            EXPECT_EQ(error.file(), path);
            EXPECT_THAT(error.what(), HasSubstr("cannot"));
        }
    }
}

} // namespace
} // namespace mxfxml
