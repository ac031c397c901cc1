// Inputs read forward (pipes): only what is asked for, nothing before what was let go;
// runs of zeros skipped in files, sparse files and streams alike; temporary files
// removed when a signal ends the process.

#include "Tessel/MXF/RandomAccessInput.h"

#include "Tessel/Exceptions.h"
#include "Tessel/MXF/InterruptCleanup.h"
#include "tests/support/ScratchFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Tessel::MXF {
namespace {

using TestSupport::ScratchFolder;

// A pipe whose read end is returned; `content` is written into it by a thread that
// the caller joins.
struct Pipe {
    int readEnd = -1;
    std::thread writer;

    // The writing needs a thread of its own because a pipe holds only a limited amount. Written
    // from here, a long content would block before the caller had a chance to read.
    explicit Pipe(std::string content) {
        int ends[2];
        EXPECT_EQ(::pipe(ends), 0);
        readEnd = ends[0];
        // The lambda owns the write end and its own copy of the content, so it does not depend on
        // the Pipe object or the caller's string. Closing the write end when done is what lets the
        // reader see the end of the stream.
        writer = std::thread([end = ends[1], content = std::move(content)] {
            // One write may take only part of the data, so the loop goes on from the count already
            // written.
            for (std::size_t done = 0; done < content.size();) {
                const auto written = ::write(end, content.data() + done, content.size() - done);
                if (written <= 0)
                    break;
                done += static_cast<std::size_t>(written);
            }
            ::close(end);
        });
    }
    // The read end is closed before the join. The other way round, a writer blocked on a full pipe
    // would wait for a reader that no longer reads, and the join would not return.
    ~Pipe() {
        ::close(readEnd);
        writer.join();
    }
};

TEST(RandomAccessInput, AStreamIsReadForwardKeepingWhatIsStillNeeded) {
    std::string content(300000, '\0');
    // The bytes run from 1 to 251 and start again, so none is zero, and data shifted by a power of
    // two shows up as wrong. Position 100000 holds 100000 % 251 + 1 = 103.
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i % 251 + 1);
    Pipe pipe(content);
    const auto input = RandomAccessInput::fromDescriptor(pipe.readEnd, "-");
    ASSERT_TRUE(input.isStream());
    EXPECT_EQ(input.size(), RandomAccessInput::unknownSize);

    std::uint8_t bytes[4];
    // A stream cannot jump, so the first 100000 bytes are read on the way. Nothing has been let go
    // yet, which is why position 10 can still be read afterwards.
    input.read(100000, bytes, 4);
    EXPECT_EQ(bytes[0], static_cast<std::uint8_t>(content[100000]));
    input.read(10, bytes, 4); // still kept
    EXPECT_EQ(bytes[0], static_cast<std::uint8_t>(content[10]));
    input.forgetBefore(200000);
    // Position 150000 lies before the mark of 200000. That gives InvalidFormat, a different error
    // from the InvalidLength for reading past the end.
    EXPECT_THROW(input.read(150000, bytes, 4), Exceptions::InvalidFormat);
    const auto tail = input.readBytes(299990, 10);
    EXPECT_EQ(std::string(tail.begin(), tail.end()), content.substr(299990));
    // 299995 + 4 is still within the 300000 bytes, so all 4 arrive. From 299998 only 2 are left:
    // readUpTo reports the short count, while read throws for the same range.
    EXPECT_EQ(input.readUpTo(299995, bytes, 4), 4u);
    EXPECT_EQ(input.readUpTo(299998, bytes, 4), 2u);
    EXPECT_THROW(input.read(299998, bytes, 4), Exceptions::InvalidLength);
    EXPECT_THROW(input.readBytes(299000, 5000), Exceptions::InvalidLength);
}

TEST(RandomAccessInput, ZerosAreSkippedInBuffersFilesSparseFilesAndStreams) {
    // Two letters, 200000 zeros and a letter make 200003 bytes, with the "c" at position 200002,
    // which is size() - 1.
    std::string content = "ab" + std::string(200000, '\0') + "c";
    const ScratchFolder folder;
    TestSupport::writeFile(folder.path("plain"), content);
    // A hole of 64 MiB between "ab" and "c".
    const std::string sparse = folder.path("sparse");
    TestSupport::writeFile(sparse, "ab");
    const std::uint64_t hole = std::uint64_t{64} << 20;
    {
        const int descriptor = ::open(sparse.c_str(), O_WRONLY);
        ASSERT_GE(descriptor, 0);
        // Writing past the end extends the file, and the gap reads as zeros. The file is 3 + hole
        // bytes long with the "c" at 2 + hole.
        ASSERT_EQ(::pwrite(descriptor, "c", 1, static_cast<off_t>(2 + hole)), 1);
        ::close(descriptor);
    }
    const auto buffer = RandomAccessInput::fromBuffer(
        reinterpret_cast<const std::uint8_t*>(content.data()), content.size());
    // The result is the position of the first byte that is not zero, or the given end if there is
    // none before it. Hence 0 when starting on the "a", and 1000 when the end lies among the
    // zeros.
    EXPECT_EQ(buffer.skipZeros(2, content.size()), content.size() - 1);
    EXPECT_EQ(buffer.skipZeros(0, content.size()), 0u);
    EXPECT_EQ(buffer.skipZeros(2, 1000), 1000u);
    const auto file = RandomAccessInput::openFile(folder.path("plain"));
    EXPECT_EQ(file.skipZeros(2, content.size()), content.size() - 1);
    const auto holes = RandomAccessInput::openFile(sparse);
    EXPECT_EQ(holes.skipZeros(2, 3 + hole), 2 + hole);
    // Here the end is the position of the "c" itself, which is not looked at: the result is the
    // end and happens to be the same number.
    EXPECT_EQ(holes.skipZeros(2, 2 + hole), 2 + hole);
    // One byte past the file's size. The call throws even though the "c" comes before that end, so
    // the range itself is checked and not just the bytes met.
    EXPECT_THROW(holes.skipZeros(2, 4 + hole), Exceptions::InvalidLength);

    Pipe pipe(content);
    const auto stream = RandomAccessInput::fromDescriptor(pipe.readEnd, "-");
    EXPECT_EQ(stream.skipZeros(2, content.size()), content.size() - 1);
    // The stream has been read to its last byte, so asking for ten more meets the end of the data.
    EXPECT_THROW(stream.skipZeros(content.size(), content.size() + 10), Exceptions::InvalidLength);
}

TEST(InterruptCleanup, ASignalRemovesTheRegisteredFiles) {
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ}) {
        const ScratchFolder folder;
        const std::string kept = folder.path("kept");
        const std::string removed = folder.path("temporary");
        TestSupport::writeFile(kept, "x");
        TestSupport::writeFile(removed, "x");
        // The signal has to end a process, so a child takes it and the test itself lives on to
        // look at the files.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Both files are registered and the first is released again by the number it was
            // given. The cleanup therefore has to remove one and leave the other, which also shows
            // that releasing an entry does not disturb a later one.
            const int released = registerInterruptCleanup(kept);
            registerInterruptCleanup(removed);
            unregisterInterruptCleanup(released);
            ::raise(signalNumber);
            ::_exit(0);
        }
        int status = 0;
        // Waiting for the child comes before the look at the files, as its cleanup may still be
        // running until then.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The child has to die of the signal itself. Had it survived the raise, it would have left
        // through _exit(0) and WIFSIGNALED would be false.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << signalNumber;
        EXPECT_EQ(::access(removed.c_str(), F_OK), -1) << "signal " << signalNumber;
        EXPECT_EQ(::access(kept.c_str(), F_OK), 0) << "signal " << signalNumber;
    }
}

} // namespace
} // namespace Tessel::MXF
