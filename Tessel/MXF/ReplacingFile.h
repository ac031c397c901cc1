#pragma once

// A file written beside its target and renamed onto it once complete, so that the
// target is either the whole new content or left as it was.

#include "Tessel/DataIO/DataSink.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Tessel::MXF {

class ReplacingFile : public DataIO::DataSink {
public:
    // Creates a new temporary file beside `target` (with the usual permissions, so the
    // umask applies). Throws std::system_error "cannot write '<target>'" with the
    // system's reason when it cannot.
    explicit ReplacingFile(std::string target);
    // Removes the temporary file unless commit() succeeded.
    ~ReplacingFile() override;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Appends the bytes. Throws std::system_error "cannot write '<target>'" when the
    // system refuses.
    void write(const std::uint8_t* bytes, std::size_t count) override;

    // Flushes the file to the disk, closes it and renames it onto the target. Throws
    // std::system_error "cannot write '<target>'" on failure; the temporary file is
    // removed then and the target left as it was.
    void commit();

private:
    [[noreturn]] void fail(int error) const;

    std::string target_;
    std::string path_;
    int descriptor_ = -1;
};

} // namespace Tessel::MXF
