/*
 * Peeks at the first four bytes of a C stream to refuse or classify the document, then gives them
 * to the parser ahead of the rest of the stream.
 */
#include "XMLBuilder/StreamInputSource.h"

#include "Tessel/Exceptions.h"
#include "Tessel/Utils.h"
#include "XMLUtils/BoundedByteStream.h"
#include "XMLUtils/DocumentLoader.h"
#include "XMLUtils/UnicodeString.h"

#include <cerrno>
#include <cstring>
#include <string_view>

namespace Tessel::XMLBuilder {

StreamInputSource::StreamInputSource(std::FILE* stream, const std::u16string& systemId)
    : stream_(stream), head_{}, headSize_(0) {
    TESSEL_ASSERT(stream != nullptr);
    setSystemId(systemId.c_str());
    // A document shorter than four bytes leaves headSize_ below 4, which is no error; only
    // ferror() tells of a failed read.
    headSize_ = std::fread(head_, 1, sizeof head_, stream);
    if (std::ferror(stream) != 0)
        TESSEL_THROW(Exceptions::ParseError, L"cannot read \""
                                                 << XMLUtils::utf16ToUtf32(systemId) << L"\": "
                                                 << Utils::stringToWstring(std::strerror(errno)));
    XMLUtils::refuseZeroStart(head_, headSize_, XMLUtils::utf16ToUtf32(systemId));
    if (const XMLCh* encoding = XMLUtils::utf16EncodingWithoutByteOrderMark(head_, headSize_))
        setEncoding(encoding);
}

xercesc::BinInputStream* StreamInputSource::makeStream() const {
    // The head bytes have already left the stream, so without them the parser would miss the
    // document's start.
    return new XMLUtils::BoundedByteStream(
        stream_, XMLUtils::utf16ToUtf32(getSystemId()),
        std::string_view(reinterpret_cast<const char*>(head_), headSize_));
}

} // namespace Tessel::XMLBuilder
