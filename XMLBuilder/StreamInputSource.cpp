#include "XMLBuilder/StreamInputSource.h"

#include "Tessel/Exceptions.h"
#include "Tessel/Utils.h"
#include "XMLUtils/DocumentLoader.h"
#include "XMLUtils/UnicodeString.h"

#include <xercesc/util/BinInputStream.hpp>
#include <xercesc/util/XMLExceptMsgs.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace Tessel::XMLBuilder {

namespace {

class StreamBytes : public xercesc::BinInputStream {
public:
    StreamBytes(std::FILE* stream, const unsigned char* head, std::size_t headSize)
        : stream_(stream), head_(head), headLeft_(headSize) {}

    XMLFilePos curPos() const override { return position_; }

    XMLSize_t readBytes(XMLByte* const toFill, const XMLSize_t maxToRead) override {
        XMLSize_t count = 0;
        if (headLeft_ > 0) {
            count = std::min<XMLSize_t>(headLeft_, maxToRead);
            std::memcpy(toFill, head_, count);
            head_ += count;
            headLeft_ -= count;
        }
        if (count < maxToRead) {
            count += std::fread(toFill + count, 1, maxToRead - count, stream_);
            if (std::ferror(stream_) != 0)
                TESSEL_THROW(Exceptions::ParseError,
                             L"cannot read the document: "
                                 << Utils::stringToWstring(std::strerror(errno)));
        }
        position_ += count;
        return count;
    }

    const XMLCh* getContentType() const override { return nullptr; }

private:
    std::FILE* stream_;
    const unsigned char* head_;
    std::size_t headLeft_;
    XMLFilePos position_ = 0;
};

} // namespace

StreamInputSource::StreamInputSource(std::FILE* stream, const std::u16string& systemId)
    : stream_(stream), head_{}, headSize_(0) {
    TESSEL_ASSERT(stream != nullptr);
    setSystemId(systemId.c_str());
    headSize_ = std::fread(head_, 1, sizeof head_, stream);
    if (std::ferror(stream) != 0)
        TESSEL_THROW(Exceptions::ParseError, L"cannot read \""
                                                 << XMLUtils::utf16ToUtf32(systemId) << L"\": "
                                                 << Utils::stringToWstring(std::strerror(errno)));
    if (const XMLCh* encoding = XMLUtils::utf16EncodingWithoutByteOrderMark(head_, headSize_))
        setEncoding(encoding);
}

xercesc::BinInputStream* StreamInputSource::makeStream() const {
    return new StreamBytes(stream_, head_, headSize_);
}

} // namespace Tessel::XMLBuilder
