#include "Tessel/MXF/ReplacingFile.h"

#include "Tessel/MXF/InterruptCleanup.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/random.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace Tessel::MXF {

namespace {

// Symbolic links followed before the chain counts as a loop, as the kernel counts.
constexpr int maximumLinkDepth = 40;

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// Files under /dev and /proc are handles on something else (a terminal, a pipe, an
// open descriptor): writing them is the point, replacing them never is.
bool isSystemHandle(const std::string& path) {
    return startsWith(path, "/dev/") || startsWith(path, "/proc/");
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// `path` with every symbolic link of its last component followed (a dangling link
// leads to the file it names, which is then created). Sets errno and returns
// nothing for a loop or an unreadable link.
bool followLinks(std::string& path) {
    for (int depth = 0; depth < maximumLinkDepth; ++depth) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0)
            return errno == ENOENT;
        if (!S_ISLNK(status.st_mode))
            return true;
        std::string link(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 1,
                         '\0');
        const auto length = ::readlink(path.c_str(), link.data(), link.size());
        if (length < 0)
            return false;
        link.resize(static_cast<std::size_t>(length));
        if (link.front() != '/')
            link.insert(0, folderOf(path) + '/');
        path = std::move(link);
    }
    errno = ELOOP;
    return false;
}

// A name no other process can guess: 16 random hexadecimal digits, short enough for
// any folder whatever the target's name.
std::string unpredictableName() {
    std::uint64_t random = 0;
    if (::getrandom(&random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
        random = (std::uint64_t{std::random_device{}()} << 32) ^ std::random_device{}();
    char name[32];
    std::snprintf(name, sizeof name, ".mxfxml-%016llx", static_cast<unsigned long long>(random));
    return name;
}

// fsync() of something that cannot be synchronised (a pipe, a terminal) is no error.
bool syncFailed(int descriptor) {
    return ::fsync(descriptor) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP;
}

} // namespace

ReplacingFile::ReplacingFile(std::string target) : target_(std::move(target)) {
    try {
        open();
    } catch (...) {
        release();
        throw;
    }
}

void ReplacingFile::open() {
    struct stat status {};
    const bool exists = ::stat(target_.c_str(), &status) == 0;
    if (exists && S_ISDIR(status.st_mode))
        fail(EISDIR);
    if (isSystemHandle(target_) || (exists && !S_ISREG(status.st_mode))) {
        openWrittenThrough();
        return;
    }
    finalPath_ = target_;
    if (!followLinks(finalPath_))
        fail(errno);
    folder_ = folderOf(finalPath_);
    finalName_ = nameOf(finalPath_);
    if (finalName_.empty())
        fail(EISDIR);
    // A file the process may not write is not replaced behind its back.
    if (exists && ::access(finalPath_.c_str(), W_OK) != 0)
        fail(errno);
    openTemporary();
    if (exists) {
        // The owner first: changing it may clear the set-user-ID and set-group-ID bits.
        if (::fchown(descriptor_, status.st_uid, status.st_gid) != 0)
            static_cast<void>(::fchown(descriptor_, static_cast<uid_t>(-1), status.st_gid));
        if (::fchmod(descriptor_, status.st_mode & 07777) != 0)
            fail(errno);
    }
}

void ReplacingFile::openWrittenThrough() {
    writesThrough_ = true;
    descriptor_ = ::open(target_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (descriptor_ < 0)
        fail(errno);
}

void ReplacingFile::openTemporary() {
    folderDescriptor_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderDescriptor_ < 0)
        fail(errno);
#ifdef O_TMPFILE
    descriptor_ = ::openat(folderDescriptor_, ".", O_WRONLY | O_TMPFILE | O_CLOEXEC, 0666);
    if (descriptor_ >= 0)
        return;
    // Folders on file systems without unnamed files refuse in one of these ways.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        fail(errno);
#endif
    createNamedTemporary();
}

void ReplacingFile::createNamedTemporary() {
    for (int attempt = 0; attempt < 16; ++attempt) {
        namedTemporary_ = unpredictableName();
        cleanupSlot_ = registerInterruptCleanup(folder_ + "/" + namedTemporary_);
        descriptor_ = ::openat(folderDescriptor_, namedTemporary_.c_str(),
                               O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor_ >= 0)
            return;
        const int error = errno;
        unregisterInterruptCleanup(std::exchange(cleanupSlot_, -1));
        namedTemporary_.clear();
        if (error != EEXIST)
            fail(error);
    }
    fail(EEXIST);
}

ReplacingFile::~ReplacingFile() {
    release();
}

void ReplacingFile::release() noexcept {
    discardTemporary();
    if (descriptor_ >= 0)
        ::close(std::exchange(descriptor_, -1));
    if (folderDescriptor_ >= 0)
        ::close(std::exchange(folderDescriptor_, -1));
}

void ReplacingFile::discardTemporary() noexcept {
    if (!namedTemporary_.empty())
        ::unlinkat(folderDescriptor_, namedTemporary_.c_str(), 0);
    namedTemporary_.clear();
    unregisterInterruptCleanup(std::exchange(cleanupSlot_, -1));
}

void ReplacingFile::write(const std::uint8_t* bytes, std::size_t count) {
    while (count > 0) {
        const auto written = ::write(descriptor_, bytes, count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            fail(errno);
        // The system may take fewer bytes than asked: if 4096 of 10000 are written, the loop
        // continues with the remaining 5904.
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
}

// Gives the unnamed temporary file the name `name` in the folder.
void ReplacingFile::linkInto(const std::string& name) const {
    const std::string handle = "/proc/self/fd/" + std::to_string(descriptor_);
    if (::linkat(AT_FDCWD, handle.c_str(), folderDescriptor_, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return;
    if (errno != ENOENT ||
        ::linkat(descriptor_, "", folderDescriptor_, name.c_str(), AT_EMPTY_PATH) != 0)
        throw std::system_error(errno, std::generic_category());
}

void ReplacingFile::commit() {
    int error = 0;
    if (writesThrough_ ? syncFailed(descriptor_) : ::fsync(descriptor_) != 0)
        error = errno;
    try {
        if (error == 0 && !writesThrough_ && namedTemporary_.empty()) {
            // A name that does not exist yet is taken at once; an existing one is
            // replaced by renaming a second name onto it, as a link cannot replace.
            try {
                linkInto(finalName_);
            } catch (const std::system_error& linkError) {
                if (linkError.code().value() != EEXIST)
                    throw;
                namedTemporary_ = unpredictableName();
                cleanupSlot_ = registerInterruptCleanup(folder_ + "/" + namedTemporary_);
                linkInto(namedTemporary_);
            }
        }
    } catch (const std::system_error& linkError) {
        error = linkError.code().value();
        namedTemporary_.clear();
    }
    if (error == 0 && !namedTemporary_.empty() &&
        ::renameat(folderDescriptor_, namedTemporary_.c_str(), folderDescriptor_,
                   finalName_.c_str()) != 0)
        error = errno;
    if (error == 0) {
        namedTemporary_.clear();
        unregisterInterruptCleanup(std::exchange(cleanupSlot_, -1));
    }
    discardTemporary();
    if (::close(std::exchange(descriptor_, -1)) != 0 && error == 0)
        error = errno;
    if (error != 0)
        fail(error);
}

void ReplacingFile::fail(int error) const {
    throw std::system_error(error, std::generic_category(), "cannot write '" + target_ + "'");
}

} // namespace Tessel::MXF
