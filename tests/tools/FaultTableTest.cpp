// The tool under faults, one table row per situation: what is set up, the command,
// the exit status, and what must hold of the target and its folder afterwards.
// Outputs are written through or replaced as Unix tools do, interrupted writes leave
// nothing behind, inputs cost memory by what they hold, and no limit ends the tool
// with a signal.

#include "Tessel/MXF/MXFFile.h"
#include "tests/tools/ToolProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// posix_spawn takes the child's environment as an argument, and this variable passes on the one
// the test itself runs with.
extern char** environ;

namespace mxfxml {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::readFile;
using testing::runProgram;
using testing::runTool;
using testing::ScratchFolder;
using testing::writeFile;

const std::string smallSample = std::string(TESSEL_SAMPLES_DIR) + "/ffmpeg-op1a-h264-high-720p.mxf";
// Used where a conversion has to last or write enough to be interrupted, to exceed a file size
// limit or to run out of memory.
const std::string largeSample =
    std::string(TESSEL_SAMPLES_DIR) + "/bmx-as11op1a-mpeg2lg576i-seg4000.mxf";

// What to-xml writes for the small sample, the yardstick of every row that converts it.
const std::string& expectedXML() {
    // A static local is initialized on the first call, so the conversion runs once per process and
    // later rows reuse the text.
    static const std::string text = runTool({"to-xml", smallSample}).out;
    return text;
}

// Returns 0 when the path cannot be examined, which is no file type and so fails the S_IS checks
// of the callers. With follow set to false a symbolic link is described itself, and not the file
// it points to.
mode_t modeOf(const std::string& path, bool follow = true) {
    struct stat status {};
    if ((follow ? ::stat(path.c_str(), &status) : ::lstat(path.c_str(), &status)) != 0)
        return 0;
    return status.st_mode;
}

// The small sample cut after its header metadata, whose HeaderByteCount then counts
// `zeros` more bytes: zeros written out, or a hole of a sparse file.
void writeZeroPaddedHeader(const std::string& path, std::uint64_t zeros, bool sparse) {
    const auto file = Tessel::MXF::MXFFile::open(smallSample);
    const auto region = file.locateHeaderMetadata(file.headerPartition());
    // Keeps everything from the start of the file to the end of the header metadata, and leaves
    // out what follows.
    auto bytes = file.input().readBytes(0, region.fileOffset + region.size);
    // Byte 16 comes right after the 16-byte key and starts the BER length. With its top bit set,
    // the low seven bits say how many length bytes follow: 0x83 puts the value at 17 + 3 = 20.
    // Otherwise that byte is the length itself and the value starts at 17.
    const std::size_t valueOffset = (bytes[16] & 0x80) ? 17 + (bytes[16] & 0x7f) : 17;
    const std::uint64_t count = region.size + zeros;
    // Stores the count with its highest byte first: i = 0 shifts by 56 bits and i = 7 by none. The
    // field starts 32 bytes into the pack's value.
    for (int i = 0; i < 8; ++i) // HeaderByteCount, the fifth field of the pack
        bytes[valueOffset + 32 + i] = static_cast<std::uint8_t>(count >> (56 - 8 * i));
    std::FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    if (!sparse) {
        const std::vector<char> block(1 << 20, 0);
        // Writes in blocks of 1 MiB, the last one shorter if needed, so the memory used does not
        // grow with the padding. 8 MiB take eight rounds.
        for (std::uint64_t left = zeros; left > 0;) {
            const auto now = std::min<std::uint64_t>(left, block.size());
            std::fwrite(block.data(), 1, now, out);
            left -= now;
        }
    }
    std::fclose(out);
    // Lengthening a file with truncate writes no data; the new part reads as zeros. That is how a
    // header of 4 GiB can be made at once and with hardly any disk space.
    if (sparse) {
        ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(bytes.size() + zeros)), 0);
    }
}

// Writes `content` into the FIFO `path` from another thread once a reader opens it.
std::thread feedFIFO(const std::string& path, std::string content) {
    return std::thread([path, content = std::move(content)] {
        // Opening a FIFO for writing waits until somebody opens it for reading. On the test's own
        // thread this would block before the tool could be started.
        const int descriptor = ::open(path.c_str(), O_WRONLY);
        if (descriptor < 0)
            return;
        // A pipe can take fewer bytes than offered, so the loop goes on from what has been
        // written. An error ends it, and the content then stays incomplete.
        for (std::size_t done = 0; done < content.size();) {
            const auto written = ::write(descriptor, content.data() + done, content.size() - done);
            if (written <= 0)
                break;
            done += static_cast<std::size_t>(written);
        }
        ::close(descriptor);
    });
}

// Runs `script` with bash, the built tool as $MXFXML.
testing::ToolRun runShell(const std::string& script) {
    ::setenv("MXFXML", MXFXML_EXECUTABLE, 1);
    return runProgram("/bin/bash", {"-c", script});
}

// One row of the table. The members are used in this order: setup prepares the folder, run starts
// the tool, status and message are compared with the result, and after looks at what is left. Only
// after may be null. The part of name before the colon becomes part of the test's name.
struct FaultCase {
    const char* name;
    std::function<void(const ScratchFolder&)> setup;
    std::function<testing::ToolRun(const ScratchFolder&)> run;
    int status;
    const char* message; // a part of standard error; empty: nothing on it
    std::function<void(const ScratchFolder&, const testing::ToolRun&)> after;
};

// For rows without preparation. The test calls setup without asking whether it is set, and calling
// an empty std::function throws.
void nothing(const ScratchFolder&) {
}

const FaultCase faultCases[] = {
    {"zero-filled header: padding skipped with one warning",
     [](const ScratchFolder& f) { writeZeroPaddedHeader(f.path("zeros.mxf"), 8 << 20, false); },
     [](const ScratchFolder& f) {
         return runTool({"to-xml", f.path("zeros.mxf")});
     },
     0, "warning: skipped 8388608 zero bytes of padding in the header metadata",
     [](const ScratchFolder&, const testing::ToolRun& run) {
         // The padding of 8 << 20 is the 8388608 bytes named in the warning. Apart from that
         // warning, the padded file has to convert exactly like the sample it was made from.
         EXPECT_EQ(run.out, expectedXML());
         EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
     }},
    {"sparse 4 GiB header: holes skipped, not read",
     [](const ScratchFolder& f) {
         // The 4 has to be a 64-bit value before the shift, as 4 GiB does not fit an int. The
         // result is the 4294967296 of the warning.
         writeZeroPaddedHeader(f.path("sparse.mxf"), std::uint64_t{4} << 30, true);
     },
     [](const ScratchFolder& f) {
         return runTool({"to-xml", f.path("sparse.mxf")});
     },
     0, "warning: skipped 4294967296 zero bytes",
     [](const ScratchFolder&, const testing::ToolRun& run) { EXPECT_EQ(run.out, expectedXML()); }},
    {"HeaderByteCount beyond the end of the file",
     [](const ScratchFolder& f) {
         // The header claims more than 1 MiB while the file is then cut to 512 KiB, so the count
         // must reach past its end.
         writeZeroPaddedHeader(f.path("cut.mxf"), 1 << 20, true);
         ASSERT_EQ(::truncate(f.path("cut.mxf").c_str(), 1 << 19), 0);
     },
     [](const ScratchFolder& f) {
         return runTool({"to-xml", f.path("cut.mxf")});
     },
     1, "runs past the end of the file", nullptr},
    {"symbolic link: its target replaced, the link kept",
     [](const ScratchFolder& f) {
         writeFile(f.path("real.xml"), "old");
         // The link holds a relative name, which is resolved from the link's own folder and not
         // from the directory the test runs in.
         ASSERT_EQ(::symlink("real.xml", f.path("link.xml").c_str()), 0);
     },
     [](const ScratchFolder& f) {
         return runTool({"to-xml", smallSample, "-o", f.path("link.xml")});
     },
     0, "",
     [](const ScratchFolder& f, const testing::ToolRun&) {
         // Looks at the link itself. Had the tool renamed its finished output over the link, a
         // regular file would stand here.
         EXPECT_TRUE(S_ISLNK(modeOf(f.path("link.xml"), false)));
         EXPECT_EQ(readFile(f.path("real.xml")), expectedXML());
         EXPECT_THAT(f.entries(), ElementsAre("link.xml", "real.xml"));
     }},
    {"dangling symbolic link: the file it names created",
     [](const ScratchFolder& f) { ASSERT_EQ(::symlink("new.xml", f.path("link.xml").c_str()), 0); },
     [](const ScratchFolder& f) {
         return runTool({"to-xml", smallSample, "-o", f.path("link.xml")});
     },
     0, "",
     [](const ScratchFolder& f, const testing::ToolRun&) {
         // The target did not exist before, so the output has to appear under the name the link
         // holds, with the link still in place.
         EXPECT_EQ(readFile(f.path("new.xml")), expectedXML());
         EXPECT_THAT(f.entries(), ElementsAre("link.xml", "new.xml"));
     }},
    {"FIFO: written through, stays a FIFO",
     [](const ScratchFolder& f) { ASSERT_EQ(::mkfifo(f.path("pipe").c_str(), 0600), 0); },
     [](const ScratchFolder& f) {
         // The reader runs in the background because opening the FIFO for writing waits for it.
         // The tool's status is saved before wait, which sets $? anew, and wait makes sure that
         // cat has finished the copy before it is compared.
         return runShell("cat '" + f.path("pipe") + "' > '" + f.path("copy") + "' & \"$MXFXML\" " +
                         "to-xml '" + smallSample + "' -o '" + f.path("pipe") + "'; s=$?; wait; " +
                         "exit $s");
     },
     0, "",
     [](const ScratchFolder& f, const testing::ToolRun&) {
         // Replacing the FIFO by a finished file would leave a regular file under its name and
         // nothing for the reader.
         EXPECT_TRUE(S_ISFIFO(modeOf(f.path("pipe"))));
         EXPECT_EQ(readFile(f.path("copy")), expectedXML());
         EXPECT_THAT(f.entries(), ElementsAre("copy", "pipe"));
     }},
    {"device node (a private one): written through, stays a device",
     [](const ScratchFolder& f) {
         // The same device as /dev/null, made in the scratch folder (needs CAP_MKNOD).
         if (::mknod(f.path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
             GTEST_SKIP() << "mknod is not permitted here";
     },
     [](const ScratchFolder& f) {
         return runTool({"to-xml", smallSample, "-o", f.path("null")});
     },
     0, "",
     [](const ScratchFolder& f, const testing::ToolRun&) {
         // Still a character device, so the output went into the node and was not renamed over it.
         EXPECT_TRUE(S_ISCHR(modeOf(f.path("null"))));
         EXPECT_THAT(f.entries(), ElementsAre("null"));
     }},
    {"/dev/null and a process substitution: written through", nothing,
     [](const ScratchFolder& f) {
         // Bash hands the process substitution to the tool as a path to a pipe. The script does
         // not wait for the cat behind it, so the short sleep gives the copy time to be completed.
         return runShell("\"$MXFXML\" to-xml '" + smallSample + "' -o /dev/null && \"$MXFXML\" " +
                         "to-xml '" + smallSample + "' -o >(cat > '" + f.path("copy") +
                         "') && sleep 0.2");
     },
     0, "",
     [](const ScratchFolder& f, const testing::ToolRun&) {
         // A test run with enough rights could really replace /dev/null, so the node itself is
         // checked.
         EXPECT_TRUE(S_ISCHR(modeOf("/dev/null")));
         EXPECT_EQ(readFile(f.path("copy")), expectedXML());
     }},
    {"0600 target: replaced, keeps its mode",
     [](const ScratchFolder& f) {
         writeFile(f.path("private.xml"), "old");
         // The mode is set explicitly because the one a new file gets depends on the umask.
         ASSERT_EQ(::chmod(f.path("private.xml").c_str(), 0600), 0);
     },
     [](const ScratchFolder& f) {
         return runTool({"to-xml", smallSample, "-o", f.path("private.xml")});
     },
     0, "",
     [](const ScratchFolder& f, const testing::ToolRun&) {
         // The mask removes the file type and keeps the permission bits together with the set-ID
         // and sticky bits.
         EXPECT_EQ(modeOf(f.path("private.xml")) & 07777, 0600u);
         EXPECT_EQ(readFile(f.path("private.xml")), expectedXML());
         EXPECT_THAT(f.entries(), ElementsAre("private.xml"));
     }},
    {"250-byte name: the temporary name fits whatever the target's", nothing,
     [](const ScratchFolder& f) {
         // File systems commonly allow 255 bytes for a name. A temporary name made by adding more
         // than five bytes to this one would be refused.
         return runTool({"to-xml", smallSample, "-o", f.path(std::string(250, 'n'))});
     },
     0, "",
     [](const ScratchFolder& f, const testing::ToolRun&) {
         EXPECT_EQ(readFile(f.path(std::string(250, 'n'))), expectedXML());
         EXPECT_THAT(f.entries(), ElementsAre(std::string(250, 'n')));
     }},
    {"folder target: refused before anything is written",
     [](const ScratchFolder& f) { ASSERT_EQ(::mkdir(f.path("folder").c_str(), 0700), 0); },
     [](const ScratchFolder& f) {
         // The slash at the end makes the path name a folder, and the message has to repeat the
         // path as it was given.
         return runTool({"to-xml", smallSample, "-o", f.path("folder") + "/"});
     },
     1, "folder/: cannot write: Is a directory",
     [](const ScratchFolder& f, const testing::ToolRun&) {
         EXPECT_THAT(f.entries(), ElementsAre("folder"));
         // rmdir succeeds only on an empty folder, so this shows that nothing was left inside it.
         EXPECT_EQ(::rmdir(f.path("folder").c_str()), 0) << "the folder is not empty";
     }},
    {"ulimit -f: the output named with the system's reason, nothing left", nothing,
     [](const ScratchFolder& f) {
         // Bash counts this limit in units of 1024 bytes, so the output may reach 16 KiB. Writing
         // past it raises SIGXFSZ, which ends a process by default; the expected status and
         // message mean that the tool has to receive the write error instead. Through exec the
         // tool takes the shell's place and its status is the script's.
         return runShell("ulimit -f 16; exec \"$MXFXML\" to-xml '" + largeSample + "' -o '" +
                         f.path("out.xml") + "'");
     },
     1, "out.xml: cannot write: File too large",
     [](const ScratchFolder& f, const testing::ToolRun&) { EXPECT_THAT(f.entries(), IsEmpty()); }},
    {"/dev/full: the output named with the system's reason", nothing,
     [](const ScratchFolder&) {
         // This device fails each write with the error for a full disk, so the case needs no disk
         // that is really full.
         return runTool({"to-xml", smallSample, "-o", "/dev/full"});
     },
     1, "mxfxml: /dev/full: cannot write: No space left on device", nullptr},
    {"/dev/zero as MXF: refused at once", nothing,
     [](const ScratchFolder&) {
         // The device has no end, so the search for the pack must stop at a fixed distance;
         // otherwise the command would not return.
         return runTool({"to-xml", "/dev/zero"});
     },
     1, "/dev/zero: no header partition pack in the first 65536 bytes", nullptr},
    {"/dev/zero as standard input of an MXF command", nothing,
     [](const ScratchFolder&) {
         return runTool({"info", "-"}, "/dev/zero");
     },
     1, "-: no header partition pack", nullptr},
    {"/dev/zero as XML: refused at once", nothing,
     [](const ScratchFolder& f) {
         // The first four bytes are enough for the refusal, which matters for an input without an
         // end. The empty folder afterwards shows that no output was begun.
         return runTool({"to-mxf", "/dev/zero", "-o", f.path("out.mxf")});
     },
     1, "is not an XML document: it starts with four zero bytes",
     [](const ScratchFolder& f, const testing::ToolRun&) { EXPECT_THAT(f.entries(), IsEmpty()); }},
    {"/dev/zero as a dictionary file: refused past the limit", nothing,
     [](const ScratchFolder&) {
         // The limit is 64 MiB. An endless file cannot be judged by its size beforehand, so
         // reading has to stop once the limit is passed.
         return runTool({"info", "--dictionary", "/dev/zero", smallSample});
     },
     1, "/dev/zero: larger than the limit of 67108864 bytes", nullptr},
    {"/dev/zero as standard input of to-mxf", nothing,
     [](const ScratchFolder& f) {
         return runTool({"to-mxf", "-", "-o", f.path("out.mxf")}, "/dev/zero");
     },
     1, "is not an XML document: it starts with four zero bytes",
     [](const ScratchFolder& f, const testing::ToolRun&) { EXPECT_THAT(f.entries(), IsEmpty()); }},
    {"FIFO as MXF input: read forward",
     [](const ScratchFolder& f) { ASSERT_EQ(::mkfifo(f.path("in.mxf").c_str(), 0600), 0); },
     [](const ScratchFolder& f) {
         // The feeder has to run before the tool is started, since the tool waits for data from
         // the FIFO. It must be joined before it goes out of scope: destroying a thread that is
         // still joinable ends the whole process.
         auto feeder = feedFIFO(f.path("in.mxf"), readFile(smallSample));
         auto run = runTool({"to-xml", f.path("in.mxf")});
         feeder.join();
         return run;
     },
     0, "",
     [](const ScratchFolder&, const testing::ToolRun& run) { EXPECT_EQ(run.out, expectedXML()); }},
    {"pipe as MXF standard input, footer asked: needs seeking, refused", nothing,
     [](const ScratchFolder&) {
         // The footer lies towards the end of the file and a pipe cannot be sought in, so the
         // request is refused with a reason. The script's status is that of the tool, the last
         // command of the pipeline.
         return runShell("cat '" + smallSample + "' | \"$MXFXML\" to-xml -p footer -");
     },
     1, "needs reading the file out of order", nullptr},
    {"FIFO as XML input: read forward",
     [](const ScratchFolder& f) { ASSERT_EQ(::mkfifo(f.path("in.xml").c_str(), 0600), 0); },
     [](const ScratchFolder& f) {
         auto feeder = feedFIFO(f.path("in.xml"), expectedXML());
         auto run = runTool({"to-mxf", f.path("in.xml"), "-o", f.path("out.mxf")});
         feeder.join();
         return run;
     },
     0, "",
     [](const ScratchFolder& f, const testing::ToolRun&) {
         // The name in.xml is the FIFO itself, which stays; the output is the only new entry.
         EXPECT_THAT(f.entries(), ElementsAre("in.xml", "out.mxf"));
         // Converting the result back shows that the output is a complete file that the tool can
         // read.
         EXPECT_EQ(runTool({"to-xml", f.path("out.mxf")}).status, 0);
     }},
};

class FaultTable : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultTable, EndsAsExpected) {
    const FaultCase& c = GetParam();
    const ScratchFolder folder;
    c.setup(folder);
    // ASSERT and GTEST_SKIP in a setup return only from the function they stand in, so the test
    // has to ask for itself and stop. Otherwise the command would run on a half-prepared folder.
    if (::testing::Test::IsSkipped() || ::testing::Test::HasFatalFailure())
        return;
    const auto run = c.run(folder);
    EXPECT_EQ(run.status, c.status) << run.err;
    // An empty message asks for silence. It is tested separately because HasSubstr with an empty
    // text would accept whatever was printed.
    if (*c.message == '\0')
        EXPECT_EQ(run.err, "");
    else
        EXPECT_THAT(run.err, HasSubstr(c.message));
    if (c.after)
        c.after(folder, run);
}

INSTANTIATE_TEST_SUITE_P(Rows, FaultTable, ::testing::ValuesIn(faultCases),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names and wants them unique. The text before the colon is used, or
                             // the whole name if there is none, and the row's index in front keeps
                             // two rows apart. The second row becomes 1_sparse_4_GiB_header.
                             std::string name = info.param.name;
                             name = name.substr(0, name.find(':'));
                             for (char& c : name)
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return std::to_string(info.index) + "_" + name;
                         });

// The tool started without waiting for it.
pid_t startTool(const std::vector<std::string>& arguments) {
    // Owns the text that argv points into, so it must be complete before the pointers are taken
    // and must outlive the spawn.
    std::vector<std::string> words{MXFXML_EXECUTABLE};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words)
        argv.push_back(word.data());
    // The argument list has to end with a null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Discards the child's messages, as the caller looks only at the folder and at how the child
    // ended.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, MXFXML_EXECUTABLE, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns an error number instead of setting errno, and 0 means that the child was
    // started.
    return spawned == 0 ? child : -1;
}

// SIGTERM or SIGKILL at moments spread over a conversion: afterwards the folder holds
// the complete output or nothing, never a partial or temporary file.
TEST(FaultTable, KilledMidWriteLeavesNoLitter) {
    const std::string complete = runTool({"to-xml", largeSample}).out;
    for (const int signalNumber : {SIGTERM, SIGKILL}) {
        int killed = 0;
        // Sixteen runs for each signal, from 0 to 60 milliseconds in steps of 4, so that the
        // signal meets different stages of the conversion.
        for (int delayMicroseconds = 0; delayMicroseconds <= 60000; delayMicroseconds += 4000) {
            const ScratchFolder folder;
            const pid_t child = startTool({"to-xml", largeSample, "-o", folder.path("out.xml")});
            // Has to end the test when the start failed: kill with a process number of -1 would
            // signal every process the user may signal.
            ASSERT_GT(child, 0);
            std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds));
            ::kill(child, signalNumber);
            // The child is waited for before the folder is listed, so it can no longer change what
            // is found there. Until then its number stays reserved, even if it ended before the
            // signal was sent.
            int status = 0;
            ::waitpid(child, &status, 0);
            // Counts only the children that the signal ended; one that finished first has exited
            // normally.
            killed += WIFSIGNALED(status) ? 1 : 0;
            const auto entries = folder.entries();
            // An empty folder is a valid result too, as the signal may come before the output
            // takes its final name.
            if (!entries.empty()) {
                EXPECT_THAT(entries, ElementsAre("out.xml")) << "signal " << signalNumber;
                // Compared inside EXPECT_TRUE so that a failure does not print two large
                // documents.
                EXPECT_TRUE(readFile(folder.path("out.xml")) == complete)
                    << "a partial output after signal " << signalNumber << " at "
                    << delayMicroseconds << " us";
            }
        }
        // Without an interrupted run the loop would have proved nothing, for instance on a machine
        // that finishes each conversion before the signal.
        EXPECT_GT(killed, 0) << "no run was interrupted by signal " << signalNumber;
    }
}

// Under memory limits from just above what the tool needs to start up to what the
// conversions need, every command ends with status 0 or 1 (never a signal), says so
// when memory ran out, and leaves no output behind then.
TEST(FaultTable, MemoryLimitsEndCommandsWithAStatus) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // ulimit -v limits address space, of which a sanitizer reserves far more than these limits
    // allow.
    GTEST_SKIP() << "a sanitizer's shadow memory does not fit under ulimit -v";
#else
    // The smallest limit (KiB) under which the tool starts at all.
    int base = 16 * 1024;
    // Starts at 16 MiB and adds 4 MiB until the tool can print its version. Measuring this keeps
    // the test independent of the platform and the libraries loaded.
    while (runShell("ulimit -v " + std::to_string(base) + "; exec \"$MXFXML\" --version").status !=
           0)
        base += 4 * 1024;
    const ScratchFolder folder;
    const std::string document = folder.path("in.xml");
    // The document is made without a limit, so that to-mxf has a complete input under each limit
    // below.
    writeFile(document, runTool({"to-xml", largeSample}).out);
    const std::vector<std::string> commands = {
        "to-xml '" + largeSample + "' -o '" + folder.path("out") + "'",
        "check '" + largeSample + "'",
        "info '" + largeSample + "'",
        "to-mxf '" + document + "' -o '" + folder.path("out") + "'",
    };
    // KiB added to the smallest limit, so from nothing to 96 MiB. With a base of 20480, for
    // example, the second round runs under 28672.
    for (const int extra : {0, 8 * 1024, 24 * 1024, 48 * 1024, 96 * 1024}) {
        for (const auto& command : commands) {
            // The limit applies to this shell and to the tool that takes its place, not to the
            // test. Standard output is thrown away because only the status and the messages count.
            const auto run = runShell("ulimit -v " + std::to_string(base + extra) +
                                      "; exec \"$MXFXML\" " + command + " > /dev/null");
            SCOPED_TRACE(command + " under " + std::to_string(base + extra) + " KiB");
            ASSERT_TRUE(run.status == 0 || run.status == 1) << run.status << " " << run.err;
            if (run.status == 1) {
                // The report is the last line; warnings before it are one line each.
                const auto lastLine = run.err.rfind('\n', run.err.size() - 2);
                // The search starts at the second to last character, so the final newline is
                // passed over. In "a\nb\n" it finds position 1 and the last line starts at 2;
                // without an earlier newline the whole text is that line.
                EXPECT_THAT(run.err.substr(lastLine == std::string::npos ? 0 : lastLine + 1),
                            HasSubstr("out of memory while"));
                // The output is deleted after each command, so a file found here would come from
                // the run that failed and not from an earlier one that succeeded.
                EXPECT_THAT(folder.entries(), ElementsAre("in.xml"));
            }
            ::unlink(folder.path("out").c_str());
        }
    }
#endif
}

} // namespace
} // namespace mxfxml
