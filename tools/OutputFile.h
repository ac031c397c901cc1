#pragma once

// A command's output: a regular file is either complete or left as it was (the bytes
// go to a temporary file in its folder that replaces it only on commit(), see
// Tessel::MXF::ReplacingFile); a FIFO, a device or a path under /dev or /proc is
// written through. "-" stands for standard output, which is written directly.

#include "Tessel/DataIO/DataSink.h"

#include <memory>
#include <ostream>
#include <string>

namespace Tessel::DataIO {
class SinkStreamBuffer;
} // namespace Tessel::DataIO

namespace Tessel::MXF {
class ReplacingFile;
} // namespace Tessel::MXF

namespace mxfxml {

class OutputFile {
public:
    // Opens the output (the temporary file, or the target written through). Throws
    // FileError naming `path` "cannot write: <reason>" when it cannot, before anything
    // is written ("cannot write: Is a directory" for a folder).
    explicit OutputFile(std::string path);
    // Removes the temporary file unless commit() succeeded.
    ~OutputFile();

    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    const std::string& path() const { return path_; }

    // Where the content goes (binary, buffered).
    std::ostream& stream();

    // The same destination as a sink of serialised bytes, in order with what went to
    // stream(). Its write() throws FileError naming the output "cannot write: <the
    // system's reason>" once a write has failed.
    Tessel::DataIO::DataSink& sink();

    // Makes the content the target's: flushes, then puts the temporary file in the
    // target's place (Tessel::MXF::ReplacingFile::commit), or for a target written
    // through, flushes it. Throws FileError naming the target "cannot write: <reason>"
    // when anything could not be written or put in place; a replaced target is then
    // left as it was.
    void commit();

    // Throws FileError naming the output "cannot write: <the system's reason>" when a
    // write has failed; for writers that report a failed stream in their own words.
    void throwIfFailed() const;

private:
    class StreamSink;
    [[noreturn]] void throwWriteFailure() const;

    std::string path_;
    std::unique_ptr<Tessel::MXF::ReplacingFile> file_; // null for standard output
    std::unique_ptr<Tessel::DataIO::SinkStreamBuffer> buffer_;
    std::unique_ptr<std::ostream> fileStream_;
    std::unique_ptr<StreamSink> sink_;
    bool committed_ = false;
};

} // namespace mxfxml
