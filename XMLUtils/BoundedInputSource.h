#pragma once

// XML input read forward from a file descriptor as the parser asks for it: files,
// pipes and FIFOs alike, none of them read whole first. A document is refused as soon
// as it passes a size limit, and one that starts with four zero bytes (XML in no
// encoding, such as /dev/zero) at once.

#include <xercesc/sax/InputSource.hpp>
#include <xercesc/util/BinInputStream.hpp>

#include <cstdint>
#include <string>

namespace Tessel::XMLUtils {

// The largest XML document read: 1 GiB.
constexpr std::uint64_t documentSizeLimit = std::uint64_t{1} << 30;

// The bytes of a descriptor (not closed here), refused past a limit. readBytes()
// throws Exceptions::ParseError "the XML document '<name>' is larger than the limit of
// N bytes" once more than the limit has come, "'<name>' is not an XML document: it
// starts with four zero bytes" when it does, and "cannot read XML file '<name>':
// <reason>" when the system fails; messages quote `name` with Utils::quotedValue.
class BoundedByteStream : public xercesc::BinInputStream {
public:
    BoundedByteStream(int descriptor, std::wstring name, std::uint64_t limit = documentSizeLimit);

    XMLFilePos curPos() const override { return position_; }
    XMLSize_t readBytes(XMLByte* toFill, XMLSize_t maxToRead) override;
    const XMLCh* getContentType() const override { return nullptr; }

private:
    int descriptor_;
    std::wstring name_;
    std::uint64_t limit_;
    std::uint64_t position_ = 0;
    XMLByte start_[4] = {};
};

// An input source over a BoundedByteStream of `descriptor`, for parsers that read as
// they go (SAX2). Its system id (in the parser's messages) is `name`. One stream is
// made of it: the descriptor is read once, forward.
class BoundedInputSource : public xercesc::InputSource {
public:
    BoundedInputSource(int descriptor, const std::wstring& name,
                       std::uint64_t limit = documentSizeLimit);

    xercesc::BinInputStream* makeStream() const override;

private:
    int descriptor_;
    std::wstring name_;
    std::uint64_t limit_;
};

// The whole content of `descriptor`, read through a BoundedByteStream (fails as it does).
std::string readBounded(int descriptor, const std::wstring& name,
                        std::uint64_t limit = documentSizeLimit);

} // namespace Tessel::XMLUtils
