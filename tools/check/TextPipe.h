#pragma once

// A bounded channel of bytes from a writer on one thread to a reader on another, so that
// a document can be written and read at the same time without ever being held whole.

#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <mutex>
#include <ostream>
#include <streambuf>
#include <vector>

namespace mxfxml::check {

class TextPipe {
public:
    // Holds at most `capacity` bytes (more than 0) between writer and reader.
    explicit TextPipe(std::size_t capacity = 1 << 20);

    // Appends `size` bytes, waiting while the pipe is full. False, with nothing more
    // taken, once the reading side is closed.
    bool write(const char* bytes, std::size_t size);
    // Takes up to `size` bytes, waiting until some are there; 0 at the end of the text
    // (the writing side closed and everything taken).
    std::size_t read(char* bytes, std::size_t size);
    // Takes `size` bytes, or fewer at the end of the text; returns how many.
    std::size_t readFully(char* bytes, std::size_t size);

    // The end of the text (every further write is a fault of the caller).
    void closeWriting();
    // The reader wants no more: waiting and further writes return false.
    void closeReading();

    // Whether a write was turned away because the reading side was closed.
    bool refusedWrite() const;
    // How many bytes were written into the pipe.
    std::size_t bytesWritten() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<char> ring_;
    std::size_t start_ = 0; // of the bytes not yet read
    std::size_t size_ = 0;  // of the bytes not yet read
    std::size_t written_ = 0;
    bool writingClosed_ = false;
    bool readingClosed_ = false;
    bool refused_ = false;
};

// The writing end of a pipe as a stream buffer; a refused write fails the stream.
class PipeWriteBuffer : public std::streambuf {
public:
    explicit PipeWriteBuffer(TextPipe& pipe);

protected:
    int_type overflow(int_type character) override;
    int sync() override;

private:
    bool flushBuffer();

    TextPipe& pipe_;
    std::vector<char> buffer_;
};

// The reading end of `pipe` as a C stream for fread (null when none can be opened);
// the caller closes it with std::fclose, which leaves the pipe as it is.
std::FILE* openPipeForReading(TextPipe& pipe);

// Runs `produce` on a thread of its own, writing into a pipe, while `consume` reads it
// here. When `consume` returns or throws, the pipe is closed for reading (so that the
// producer stops) and the thread joined. Rethrows what `produce` throws, before what
// `consume` throws, unless it failed only because `consume` stopped reading; then
// rethrows what `consume` throws. Throws std::bad_alloc when no thread can be started.
// Returns how many bytes `produce` wrote.
std::size_t runThroughPipe(const std::function<void(std::ostream&)>& produce,
                           const std::function<void(TextPipe&)>& consume);

} // namespace mxfxml::check
