#pragma once

// XML input read forward from a C stream as the parser asks for it: files, pipes and
// FIFOs alike, none of them read whole first. A document is refused as soon as it
// passes a size limit, and one that starts with four zero bytes (XML in no encoding,
// such as /dev/zero) at once.

#include <xercesc/util/BinInputStream.hpp>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace Tessel::XMLUtils {

// The largest XML document read: 1 GiB.
constexpr std::uint64_t documentSizeLimit = std::uint64_t{1} << 30;

// Throws Exceptions::ParseError "'<name>' is not an XML document: it starts with four
// zero bytes" when the first `count` bytes of a document, at `bytes`, are four or more
// and begin so. For input sources that take their first bytes before the parser runs:
// the parser does not survive an exception from its first read.
void refuseZeroStart(const unsigned char* bytes, std::size_t count, const std::wstring& name);

// The bytes of `stream` (not closed here) after `head`, bytes already taken from it
// (they count as its first ones). readBytes() throws Exceptions::ParseError "the XML
// document '<name>' is larger than the limit of N bytes" once more than the limit has
// come, "'<name>' is not an XML document: it starts with four zero bytes" when it
// does, and "cannot read XML file '<name>': <reason>" when the system fails.
class BoundedByteStream : public xercesc::BinInputStream {
public:
    BoundedByteStream(std::FILE* stream, std::wstring name, std::string_view head = {},
                      std::uint64_t limit = documentSizeLimit);

    XMLFilePos curPos() const override { return position_; }
    XMLSize_t readBytes(XMLByte* toFill, XMLSize_t maxToRead) override;
    const XMLCh* getContentType() const override { return nullptr; }

private:
    void check(const XMLByte* bytes, std::uint64_t count);

    std::FILE* stream_;
    std::wstring name_;
    std::string head_;
    std::size_t headUsed_ = 0;
    std::uint64_t limit_;
    std::uint64_t position_ = 0;
    XMLByte start_[4] = {};
};

// The whole content of `stream`, read through a BoundedByteStream (fails as it does).
std::string readBounded(std::FILE* stream, const std::wstring& name,
                        std::uint64_t limit = documentSizeLimit);

} // namespace Tessel::XMLUtils
