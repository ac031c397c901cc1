/*
 * Serves a document's bytes first from those already taken off a C stream and then from the stream
 * itself. readBytes passes each block through check before returning it, so the zero-start and
 * size refusals cover head and stream bytes alike. readBounded drains such a stream into one
 * string.
 */
#include "XMLUtils/BoundedByteStream.h"

#include "Tessel/Exceptions.h"
#include "Tessel/QuotedValue.h"
#include "Tessel/Utils.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace Tessel::XMLUtils {

void refuseZeroStart(const unsigned char* bytes, std::size_t count, const std::wstring& name) {
    if (count >= 4 && std::all_of(bytes, bytes + 4, [](unsigned char b) { return b == 0; }))
        TESSEL_THROW(Exceptions::ParseError,
                     Utils::quotedValue(name)
                         << L" is not an XML document: it starts with four zero bytes");
}

BoundedByteStream::BoundedByteStream(std::FILE* stream, std::wstring name, std::string_view head,
                                     std::uint64_t limit)
    : stream_(stream), name_(std::move(name)), head_(head), limit_(limit) {
}

XMLSize_t BoundedByteStream::readBytes(XMLByte* toFill, XMLSize_t maxToRead) {
    // Head bytes go first: with 4 of them left and a request for 10, 4 are copied here and fread
    // is asked for the other 6.
    std::size_t count = std::min<std::size_t>(head_.size() - headUsed_, maxToRead);
    std::memcpy(toFill, head_.data() + headUsed_, count);
    headUsed_ += count;
    if (count < maxToRead) {
        count += std::fread(toFill + count, 1, maxToRead - count, stream_);
        if (std::ferror(stream_) != 0)
            TESSEL_THROW(Exceptions::ParseError,
                         L"cannot read XML file " << Utils::quotedValue(name_) << L": "
                                                  << Utils::stringToWstring(std::strerror(errno)));
    }
    check(toFill, count);
    return static_cast<XMLSize_t>(count);
}

void BoundedByteStream::check(const XMLByte* bytes, std::uint64_t count) {
    // start_ collects the first four bytes over as many reads as they take. Reads of 3 and then 5
    // bytes fill indexes 0 to 2 and then 3; only the second takes position_ past the mark, so the
    // zero test runs once.
    for (std::uint64_t i = 0; i < count && position_ + i < sizeof start_; ++i)
        start_[position_ + i] = bytes[i];
    const bool startSeen = position_ < sizeof start_ && position_ + count >= sizeof start_;
    position_ += count;
    if (startSeen)
        refuseZeroStart(start_, sizeof start_, name_);
    if (position_ > limit_)
        TESSEL_THROW(Exceptions::ParseError, L"the XML document "
                                                 << Utils::quotedValue(name_)
                                                 << L" is larger than the limit of " << limit_
                                                 << L" bytes");
}

std::string readBounded(std::FILE* stream, const std::wstring& name, std::uint64_t limit) {
    BoundedByteStream bytes(stream, name, {}, limit);
    std::string content;
    XMLByte block[1 << 16];
    // A count of zero ends the loop. A block that passes the limit throws before it is appended,
    // so content never grows beyond the limit.
    while (const XMLSize_t count = bytes.readBytes(block, sizeof block))
        content.append(reinterpret_cast<const char*>(block), count);
    return content;
}

} // namespace Tessel::XMLUtils
