#pragma once

// An output file that behaves as Unix tools' outputs do. A regular file (new or
// existing, reached directly or through symbolic links, which stay links) gets its
// content through a temporary file in its folder that replaces it once complete, so
// that it is either the whole new content or left as it was. Anything else — a FIFO,
// a device, a socket, a path under /dev or /proc such as /dev/null, /dev/stdout,
// /dev/fd/N or a process substitution — is written through directly.

#include "Tessel/DataIO/DataSink.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Tessel::MXF {

class ReplacingFile : public DataIO::DataSink {
public:
    // Opens the output for `target`. For a file that is replaced, the temporary file is
    // created exclusively: unnamed where the system offers it (nothing is left behind
    // even when the process is killed), else under an unpredictable short name (so any
    // target name the folder accepts works) that SIGINT, SIGTERM, SIGHUP and SIGXFSZ
    // remove. It gets an existing target's permission bits, and its owner and group
    // where the process may set them; a new file gets the usual permissions (the umask
    // applies). Throws std::system_error "cannot write '<target>'" with the system's
    // reason, before anything is created: "Is a directory" for a folder,
    // "No such file or directory" for a missing folder, "Too many levels of symbolic
    // links" for a link loop, "Permission denied" for an existing file the process may
    // not write, and whatever open() refuses.
    explicit ReplacingFile(std::string target);
    // Discards the temporary file unless commit() succeeded; output written through
    // stays as written.
    ~ReplacingFile() override;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Whether the bytes go straight to the target (it is not a file that is replaced).
    bool writesThrough() const noexcept { return writesThrough_; }

    // Appends the bytes. Throws std::system_error "cannot write '<target>'" with the
    // system's reason ("No space left on device", "File too large") when it refuses.
    void write(const std::uint8_t* bytes, std::size_t count) override;

    // Flushes the content to the disk and puts it in place: the temporary file takes
    // the target's name (the link's final target for a symbolic link). Throws
    // std::system_error "cannot write '<target>'" on failure; the temporary file is
    // discarded then and the target left as it was.
    void commit();

private:
    [[noreturn]] void fail(int error) const;
    void open();
    void openWrittenThrough();
    void openTemporary();
    void createNamedTemporary();
    void linkInto(const std::string& name) const;
    void discardTemporary() noexcept;
    void release() noexcept;

    std::string target_;
    std::string finalPath_;      // the file replaced: target_ with symbolic links followed
    std::string folder_;         // finalPath_'s folder
    std::string finalName_;      // finalPath_'s name in folder_
    std::string namedTemporary_; // empty for an unnamed temporary file
    int cleanupSlot_ = -1;
    int folderDescriptor_ = -1;
    int descriptor_ = -1;
    bool writesThrough_ = false;
};

} // namespace Tessel::MXF
