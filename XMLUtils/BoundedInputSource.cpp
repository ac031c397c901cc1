/*
 * Feeds a parser, or a string, from a POSIX descriptor in forward reads, testing each block before
 * it is handed on. BoundedInputSource only holds the descriptor, name and limit until makeStream
 * builds a stream from them; the byte count and the collected first bytes live in that stream.
 */
#include "XMLUtils/BoundedInputSource.h"

#include "Tessel/Exceptions.h"
#include "Tessel/QuotedValue.h"
#include "Tessel/Utils.h"
#include "XMLUtils/UnicodeString.h"

#include <xercesc/util/PlatformUtils.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace Tessel::XMLUtils {

BoundedByteStream::BoundedByteStream(int descriptor, std::wstring name, std::uint64_t limit)
    : descriptor_(descriptor), name_(std::move(name)), limit_(limit) {
}

XMLSize_t BoundedByteStream::readBytes(XMLByte* toFill, XMLSize_t maxToRead) {
    // A read interrupted by a signal before any data came fails with EINTR and is repeated. A
    // short count, usual for a pipe, is returned as it is; zero means the end of the data.
    ssize_t got = 0;
    do
        got = ::read(descriptor_, toFill, maxToRead);
    while (got < 0 && errno == EINTR);
    if (got < 0)
        TESSEL_THROW(Exceptions::ParseError, L"cannot read XML file "
                                                 << Utils::quotedValue(name_) << L": "
                                                 << Utils::stringToWstring(std::strerror(errno)));
    // The cast has to follow the test for failure: -1 would become a huge unsigned count.
    const auto count = static_cast<std::uint64_t>(got);
    // The first four bytes, as they come, for the check below.
    for (std::uint64_t i = 0; i < count && position_ + i < sizeof start_; ++i)
        start_[position_ + i] = toFill[i];
    // True for one read at most, the one that takes the total from below four to four or more; a
    // shorter document is never tested.
    const bool startSeen = position_ < sizeof start_ && position_ + count >= sizeof start_;
    position_ += count;
    if (startSeen && std::all_of(start_, start_ + sizeof start_, [](XMLByte b) { return b == 0; }))
        TESSEL_THROW(Exceptions::ParseError, Utils::quotedValue(name_)
                                                 << L" is not an XML document: it starts with "
                                                    L"four zero bytes");
    if (position_ > limit_)
        TESSEL_THROW(Exceptions::ParseError, L"the XML document "
                                                 << Utils::quotedValue(name_)
                                                 << L" is larger than the limit of " << limit_
                                                 << L" bytes");
    return static_cast<XMLSize_t>(count);
}

BoundedInputSource::BoundedInputSource(int descriptor, const std::wstring& name,
                                       std::uint64_t limit)
    : descriptor_(descriptor), name_(name), limit_(limit) {
    // setSystemId keeps its own copy, so the converted string may end with this statement.
    setSystemId(UnicodeString(name.c_str()).utf16());
}

xercesc::BinInputStream* BoundedInputSource::makeStream() const {
    // The caller owns the stream and deletes it, as Xerces-C expects of makeStream; the descriptor
    // stays open.
    return new (getMemoryManager()) BoundedByteStream(descriptor_, name_, limit_);
}

std::string readBounded(int descriptor, const std::wstring& name, std::uint64_t limit) {
    BoundedByteStream stream(descriptor, name, limit);
    std::string content;
    XMLByte block[1 << 16];
    while (const XMLSize_t count = stream.readBytes(block, sizeof block))
        content.append(reinterpret_cast<const char*>(block), count);
    return content;
}

} // namespace Tessel::XMLUtils
