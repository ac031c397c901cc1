/*
 * Carries text from a producer's std::ostream through a ring of bytes to a consumer on another
 * thread. One mutex guards all the state of the pipe, and one condition variable serves both
 * directions, so every change wakes all waiters. Closing either side releases the other: a reader
 * then finds the end of the text, a writer is refused. runThroughPipe sets up both ends and
 * decides whose failure is reported.
 */
#include "tools/check/TextPipe.h"

#include "tools/check/SideBySide.h"

#include <algorithm>
#include <exception>
#include <sys/types.h>

namespace mxfxml::check {

TextPipe::TextPipe(std::size_t capacity) : ring_(capacity) {
}

bool TextPipe::write(const char* bytes, std::size_t size) {
    std::unique_lock<std::mutex> lock(mutex_);
    while (size > 0) {
        changed_.wait(lock, [this] { return readingClosed_ || size_ < ring_.size(); });
        if (readingClosed_) {
            refused_ = true;
            return false;
        }
        const std::size_t end = (start_ + size_) % ring_.size();
        // Limited by the bytes left, the free room and the run up to the ring's end. With capacity
        // 10, start_ 6 and size_ 2, writing 5 bytes puts 2 at index 8, then 3 at index 0.
        const std::size_t count = std::min({size, ring_.size() - size_, ring_.size() - end});
        std::copy_n(bytes, count, ring_.begin() + static_cast<std::ptrdiff_t>(end));
        bytes += count;
        size -= count;
        size_ += count;
        written_ += count;
        changed_.notify_all();
    }
    return true;
}

std::size_t TextPipe::read(char* bytes, std::size_t size) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return writingClosed_ || size_ > 0; });
    // Stops at the ring's end, so a read may be short although more is waiting; only 0 means the
    // end. readFully loops for this reason.
    const std::size_t count = std::min({size, size_, ring_.size() - start_});
    std::copy_n(ring_.begin() + static_cast<std::ptrdiff_t>(start_), count, bytes);
    start_ = (start_ + count) % ring_.size();
    size_ -= count;
    changed_.notify_all();
    return count;
}

std::size_t TextPipe::readFully(char* bytes, std::size_t size) {
    std::size_t taken = 0;
    while (taken < size) {
        const std::size_t count = read(bytes + taken, size - taken);
        if (count == 0)
            break;
        taken += count;
    }
    return taken;
}

void TextPipe::closeWriting() {
    const std::lock_guard<std::mutex> lock(mutex_);
    writingClosed_ = true;
    changed_.notify_all();
}

void TextPipe::closeReading() {
    const std::lock_guard<std::mutex> lock(mutex_);
    readingClosed_ = true;
    changed_.notify_all();
}

bool TextPipe::refusedWrite() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return refused_;
}

std::size_t TextPipe::bytesWritten() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return written_;
}

PipeWriteBuffer::PipeWriteBuffer(TextPipe& pipe) : pipe_(pipe), buffer_(std::size_t{64} * 1024) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

bool PipeWriteBuffer::flushBuffer() {
    // The size must be taken before setp moves pptr back to the start. The buffer counts as empty
    // afterwards even if the pipe refuses the bytes.
    const auto size = static_cast<std::size_t>(pptr() - pbase());
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return pipe_.write(buffer_.data(), size);
}

PipeWriteBuffer::int_type PipeWriteBuffer::overflow(int_type character) {
    if (!flushBuffer())
        return traits_type::eof();
    // The buffer was just emptied, so sputc stores the character without coming back here. An eof
    // argument asks for the flush alone.
    if (!traits_type::eq_int_type(character, traits_type::eof()))
        sputc(traits_type::to_char_type(character));
    return traits_type::not_eof(character);
}

int PipeWriteBuffer::sync() {
    return flushBuffer() ? 0 : -1;
}

namespace {

ssize_t readCookie(void* cookie, char* bytes, std::size_t size) {
    return static_cast<ssize_t>(static_cast<TextPipe*>(cookie)->read(bytes, size));
}

} // namespace

std::FILE* openPipeForReading(TextPipe& pipe) {
    cookie_io_functions_t functions{};
    functions.read = readCookie;
    return fopencookie(&pipe, "r", functions);
}

std::size_t runThroughPipe(const std::function<void(std::ostream&)>& produce,
                           const std::function<void(TextPipe&)>& consume) {
    TextPipe pipe;
    std::exception_ptr produceError;
    // Runs only after the thread is joined, or when none was started. An error that follows a
    // refused write is taken as the consumer's doing and dropped.
    const auto rethrowProduceError = [&pipe, &produceError] {
        if (produceError && !pipe.refusedWrite())
            std::rethrow_exception(produceError);
    };
    try {
        runSideBySide(
            [&pipe, &produce, &produceError] {
                try {
                    PipeWriteBuffer buffer(pipe);
                    std::ostream stream(&buffer);
                    produce(stream);
                    // The buffer has no destructor that flushes, so without this the last part of
                    // the text, up to 64 KiB, would be lost.
                    stream.flush();
                } catch (...) {
                    produceError = std::current_exception();
                }
                // Reached after a failure too; otherwise the reader would wait for ever.
                pipe.closeWriting();
            },
            [&pipe, &consume] {
                try {
                    consume(pipe);
                } catch (...) {
                    // Must come before the exception leaves, because runSideBySide joins the
                    // producer first, and that may be waiting for room.
                    pipe.closeReading();
                    throw;
                }
                pipe.closeReading();
            });
    } catch (...) {
        rethrowProduceError();
        throw;
    }
    rethrowProduceError();
    return pipe.bytesWritten();
}

} // namespace mxfxml::check
