/*
 * Writes a DOM node as XML text, into a string or onto a stream. Both entry points go through
 * serialize, which sets up a serialiser and sends its bytes to a format target: a memory buffer
 * that decode then turns back into UTF-16 text, or a StreamFormatTarget that forwards them at
 * once. A failed write becomes InvalidFormat, whether the serialiser throws a Xerces-C exception
 * or returns false.
 */
#include "XMLUtils/Serialization.h"

#include "Tessel/Exceptions.h"
#include "XMLUtils/Initializer.h"
#include "XMLUtils/ParseFailure.h"
#include "XMLUtils/UnicodeString.h"

#include <xercesc/dom/DOMConfiguration.hpp>
#include <xercesc/dom/DOMException.hpp>
#include <xercesc/dom/DOMLSOutput.hpp>
#include <xercesc/dom/DOMLSSerializer.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/framework/XMLFormatter.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <cstring>
#include <memory>

namespace Tessel::XMLUtils {

namespace {

struct SerializerRelease {
    void operator()(xercesc::DOMLSSerializer* serializer) const noexcept { serializer->release(); }
};

struct OutputRelease {
    void operator()(xercesc::DOMLSOutput* output) const noexcept { output->release(); }
};

// The text of the serialiser's bytes: UTF-8, or UTF-16 in the machine's byte order
// without byte-order mark.
std::u16string decode(const XMLByte* bytes, XMLSize_t size, EncodingType encoding) {
    if (encoding == EncodingType::UTF8) {
        // The transcoder object owns the characters, so they are copied out, by length, before it
        // goes.
        const xercesc::TranscodeFromStr text(bytes, size, "UTF-8");
        return std::u16string(text.str(), text.length());
    }
    TESSEL_ASSERT(size % sizeof(char16_t) == 0);
    // Six bytes make three code units; memcpy is used because the byte buffer need not be aligned
    // for char16_t.
    std::u16string text(size / sizeof(char16_t), u'\0');
    std::memcpy(text.data(), bytes, size);
    return text;
}

[[noreturn]] void failSerialization(const std::wstring& reason) {
    TESSEL_THROW(Exceptions::InvalidFormat, L"cannot serialise the XML tree: " << reason);
}

// Passes the serialiser's bytes on to a stream as they come.
class StreamFormatTarget : public xercesc::XMLFormatTarget {
public:
    explicit StreamFormatTarget(std::ostream& stream) : stream_(stream) {}

    void writeChars(const XMLByte* const bytes, const XMLSize_t count,
                    xercesc::XMLFormatter* const) override {
        // A write error is left in the stream's state, where domToStream looks for it at the end.
        stream_.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(count));
    }

    void flush() override { stream_.flush(); }

private:
    std::ostream& stream_;
};

// Writes `node` into `target` in `encoding`; fails as domToBuffer says.
void serialize(const xercesc::DOMNode& node, xercesc::XMLFormatTarget& target,
               EncodingType encoding, const SerializationOptions& options) {
    xercesc::DOMImplementationLS& implementation = Initializer::instance().domImplementation();
    const std::unique_ptr<xercesc::DOMLSSerializer, SerializerRelease> serializer(
        implementation.createLSSerializer());
    DOMErrorRecorder recorder;
    xercesc::DOMConfiguration& configuration = *serializer->getDomConfig();
    configuration.setParameter(xercesc::XMLUni::fgDOMErrorHandler, &recorder);
    configuration.setParameter(xercesc::XMLUni::fgDOMWRTFormatPrettyPrint, options.indent);
    // Without this, indented output has a blank line around each child of the root.
    configuration.setParameter(xercesc::XMLUni::fgDOMWRTXercesPrettyPrint, false);
    // Sets the line end explicitly, so that the output does not follow the serialiser's default.
    serializer->setNewLine(u"\n");

    const std::unique_ptr<xercesc::DOMLSOutput, OutputRelease> destination(
        implementation.createLSOutput());
    destination->setEncoding(encodingName(encoding));
    destination->setByteStream(&target);
    bool written = false;
    try {
        written = serializer->write(&node, destination.get());
    } catch (const xercesc::DOMException& exception) {
        failSerialization(diagnosticText(exception.getMessage()));
    } catch (const xercesc::XMLException& exception) {
        failSerialization(diagnosticText(exception.getMessage()));
    }
    // The recorder answers false to an error, which stops the write without an exception; its
    // stored message then gives the reason.
    if (!written)
        failSerialization(recorder.firstError() ? recorder.firstError()->message
                                                : L"no reason given");
}

} // namespace

void domToBuffer(const xercesc::DOMNode& node, std::u16string& output, EncodingType encoding,
                 const SerializationOptions& options) {
    xercesc::MemBufFormatTarget target;
    serialize(node, target, encoding, options);
    // Assigned after serialize has succeeded, so a failure there leaves the caller's string as it
    // was.
    output = decode(target.getRawBuffer(), target.getLen(), encoding);
}

void domToStream(const xercesc::DOMNode& node, std::ostream& output, EncodingType encoding,
                 const SerializationOptions& options) {
    // The serialiser's UTF-16 bytes come without a mark, so it goes out first, in machine order:
    // FF FE on a little-endian machine. If serialising then fails, the mark and any bytes already
    // sent remain in the stream.
    if (encoding == EncodingType::UTF16) {
        constexpr char16_t byteOrderMark = 0xfeff;
        output.write(reinterpret_cast<const char*>(&byteOrderMark), sizeof byteOrderMark);
    }
    StreamFormatTarget target(output);
    serialize(node, target, encoding, options);
    output.flush();
    // Tested after the flush, since a buffered stream may report a failed write no earlier; a
    // stream that had failed before the call is caught here too.
    if (!output)
        failSerialization(L"the output stream failed");
}

} // namespace Tessel::XMLUtils
