#pragma once

// A std::streambuf in front of a DataSink, so that text written to a std::ostream
// reaches a file (or any sink) in large blocks, without the whole text in memory.

#include "Tessel/DataIO/DataSink.h"

#include <streambuf>
#include <string>
#include <vector>

namespace Tessel::DataIO {

class SinkStreamBuffer : public std::streambuf {
public:
    // Holds up to 64 KiB before handing them to `sink`, which must outlive the buffer.
    explicit SinkStreamBuffer(DataSink& sink);

    // The reason of the write that failed (the system's message of the sink's
    // std::system_error), which the stream itself only records as a failure; empty while
    // every write succeeded. Once a write fails nothing more is written.
    const std::string& failure() const noexcept { return failure_; }

protected:
    int_type overflow(int_type character) override;
    int sync() override;

private:
    // Writes what the buffer holds to the sink; false once a write has failed.
    bool drain();

    DataSink& sink_;
    std::vector<char> buffer_;
    std::string failure_;
};

} // namespace Tessel::DataIO
