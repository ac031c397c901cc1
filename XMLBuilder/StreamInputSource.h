#pragma once

// A Xerces-C input source over an open C stream (a file, standard input), read block
// by block as the parser asks for bytes, so a document is parsed as it is read; the
// bytes come through XMLUtils::BoundedByteStream (refused past the size limit, or
// at once for four zero bytes).

#include <xercesc/sax/InputSource.hpp>

#include <cstdio>
#include <string>

namespace Tessel::XMLBuilder {

class StreamInputSource : public xercesc::InputSource {
public:
    // Reads `stream` (which stays open and owned by the caller) from where it stands.
    // `systemId` names it in the parser's messages. UTF-16 without a byte-order mark
    // is recognised from the first bytes, as the buffer loader does. Throws
    // Exceptions::ParseError naming `systemId` when the first bytes cannot be read or
    // are four zero bytes (XMLUtils::refuseZeroStart).
    StreamInputSource(std::FILE* stream, const std::u16string& systemId);

    // A stream to be read once; each call continues where the last one stopped. Its
    // readBytes() fails as XMLUtils::BoundedByteStream's does.
    xercesc::BinInputStream* makeStream() const override;

private:
    std::FILE* stream_;
    unsigned char head_[4];
    std::size_t headSize_;
};

} // namespace Tessel::XMLBuilder
