#pragma once

// A command's output file that is either complete or absent: the bytes go to a
// temporary file beside the target (Tessel::MXF::ReplacingFile), which replaces the
// target only on commit(). "-" stands for standard output, which is written directly.

#include "Tessel/DataIO/DataSink.h"

#include <memory>
#include <ostream>
#include <string>

namespace Tessel::MXF {
class ReplacingFile;
} // namespace Tessel::MXF

namespace mxfxml {

class OutputFile {
public:
    // Creates the temporary file in the target's folder. Throws FileError naming
    // `path` "cannot create a temporary file beside it: <reason>" when it cannot.
    explicit OutputFile(std::string path);
    // Removes the temporary file unless commit() succeeded.
    ~OutputFile();

    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    const std::string& path() const { return path_; }

    // Where the content goes (binary, buffered).
    std::ostream& stream();

    // The same destination as a sink of serialised bytes, in order with what went to
    // stream(). Its write() throws Exceptions::InvalidLength when the stream has failed.
    Tessel::DataIO::DataSink& sink();

    // Makes the content the target's: flushes, then renames the temporary file over
    // the target (with the permissions a new file gets). Throws FileError naming the
    // target "cannot write: <reason>" when anything could not be written or renamed;
    // the target is then left as it was.
    void commit();

private:
    class FileBuffer;
    class StreamSink;

    std::string path_;
    std::unique_ptr<Tessel::MXF::ReplacingFile> file_; // null for standard output
    std::unique_ptr<FileBuffer> buffer_;
    std::unique_ptr<std::ostream> fileStream_;
    std::unique_ptr<StreamSink> sink_;
    bool committed_ = false;
};

} // namespace mxfxml
