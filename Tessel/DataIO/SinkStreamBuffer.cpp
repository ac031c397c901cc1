/*
 * Collects stream output in one fixed block and hands it to the sink when the block is full or the
 * stream is flushed. Destruction does not drain the block, so a flush must follow the last output.
 * The first std::system_error is kept as text and makes later drains fail without touching the
 * sink.
 */
#include "Tessel/DataIO/SinkStreamBuffer.h"

#include <cstdint>
#include <system_error>

namespace Tessel::DataIO {

SinkStreamBuffer::SinkStreamBuffer(DataSink& sink) : sink_(sink), buffer_(1 << 16) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

SinkStreamBuffer::int_type SinkStreamBuffer::overflow(int_type character) {
    if (!drain())
        return traits_type::eof();
    // The drained block has room again, so the character that did not fit becomes its first; eof
    // carries no character to store.
    if (!traits_type::eq_int_type(character, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(character);
        pbump(1);
    }
    return traits_type::not_eof(character);
}

int SinkStreamBuffer::sync() {
    return drain() ? 0 : -1;
}

bool SinkStreamBuffer::drain() {
    if (!failure_.empty())
        return false;
    try {
        sink_.write(reinterpret_cast<const std::uint8_t*>(pbase()),
                    static_cast<std::size_t>(pptr() - pbase()));
    } catch (const std::system_error& error) {
        failure_ = error.code().message();
        return false;
    }
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return true;
}

} // namespace Tessel::DataIO
