/*
 * Turns the bytes of a file or a buffer into a DOM document owned by the caller's parser. Both
 * loaders end in loadDocument, which settles the encoding, has the structure scanned, sets the
 * parser's configuration and only then parses, so a document refused by the scan never reaches the
 * DOM parser. Errors the parser reports are recorded during the parse and raised after it, once
 * the previous error handler is back.
 */
#include "XMLUtils/DocumentLoader.h"

#include "Tessel/Exceptions.h"
#include "Tessel/QuotedValue.h"
#include "Tessel/Utils.h"
#include "XMLUtils/BoundedByteStream.h"
#include "XMLUtils/Initializer.h"
#include "XMLUtils/ParseFailure.h"
#include "XMLUtils/StructureGuard.h"
#include "XMLUtils/UnicodeString.h"
#include "XMLUtils/Utils.h"

#include <xercesc/dom/DOMConfiguration.hpp>
#include <xercesc/dom/DOMErrorHandler.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/Wrapper4InputSource.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace Tessel::XMLUtils {

// loadDocument casts a 64-bit size to XMLSize_t; this guarantees that the cast cuts nothing off.
static_assert(sizeof(XMLSize_t) >= sizeof(std::uint64_t), "buffer sizes are 64-bit");

namespace {

// Installs an error handler on a parser for one parse and puts the previous one back.
class ErrorHandlerScope {
public:
    ErrorHandlerScope(xercesc::DOMLSParser& parser, xercesc::DOMErrorHandler& handler)
        : configuration_(*parser.getDomConfig()),
          previous_(configuration_.getParameter(xercesc::XMLUni::fgDOMErrorHandler)) {
        configuration_.setParameter(xercesc::XMLUni::fgDOMErrorHandler, &handler);
    }

    // Runs when the parse throws as well, so the parser, which outlives the load, is not left
    // pointing at a recorder whose stack frame has ended.
    ~ErrorHandlerScope() {
        configuration_.setParameter(xercesc::XMLUni::fgDOMErrorHandler, previous_);
    }

    ErrorHandlerScope(const ErrorHandlerScope&) = delete;
    ErrorHandlerScope& operator=(const ErrorHandlerScope&) = delete;

private:
    xercesc::DOMConfiguration& configuration_;
    const void* previous_;
};

xercesc::DOMDocument* loadDocument(const unsigned char* bytes, std::uint64_t size,
                                   const XMLCh* systemId, xercesc::DOMLSParser& parser) {
    TESSEL_ASSERT(bytes != nullptr || size == 0);
    Initializer::instance();
    // An empty buffer may come as a null pointer; the source then gets a real address with a
    // length of zero.
    static const unsigned char noBytes[1] = {};
    xercesc::MemBufInputSource source(bytes != nullptr ? bytes : noBytes,
                                      static_cast<XMLSize_t>(size), systemId);
    if (const XMLCh* encoding = utf16EncodingWithoutByteOrderMark(bytes, size))
        source.setEncoding(encoding);

    // A memory source makes a fresh stream from the first byte each time it is asked, so this scan
    // takes nothing from the parse below. The encoding is set before it, so that both read the
    // bytes alike.
    checkDocumentStructure(source);

    configureParserForUntrustedInput(parser);
    DOMErrorRecorder recorder;
    xercesc::DOMDocument* document = nullptr;
    {
        const ErrorHandlerScope scope(parser, recorder);
        // False keeps the wrapper from deleting source, which lives on this stack.
        xercesc::Wrapper4InputSource input(&source, false);
        try {
            document = parser.parse(&input);
        } catch (const xercesc::XMLException& exception) {
            rethrowException(exception);
        } catch (const xercesc::DOMException& exception) {
            rethrowException(exception);
        }
    }
    // The recorded error is tested first because it carries the parser's message and position; the
    // missing document element is the fallback.
    if (recorder.firstError())
        throwParseFailure(*recorder.firstError());
    if (document == nullptr || document->getDocumentElement() == nullptr)
        throwParseFailure(
            ParseFailure{L"the parser produced no document element", diagnosticText(systemId)});
    return document;
}

[[noreturn]] void failFileAccess(const wchar_t* what, const std::wstring& fileName, int reason) {
    TESSEL_THROW(Exceptions::ParseError,
                 L"cannot " << what << L" XML file " << Utils::quotedValue(fileName) << L": "
                            << Utils::stringToWstring(std::strerror(reason)));
}

// Reads a whole file through the document size limit; errors name the file and the
// system's reason.
std::string readFile(const std::wstring& fileName) {
    std::FILE* file = std::fopen(Utils::wstringToString(fileName).c_str(), "rb");
    if (file == nullptr)
        failFileAccess(L"open", fileName, errno);
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(file, std::fclose);
    return readBounded(file, fileName);
}

} // namespace

const XMLCh* utf16EncodingWithoutByteOrderMark(const unsigned char* bytes, std::uint64_t size) {
    static const XMLCh littleEndian[] = u"UTF-16LE";
    static const XMLCh bigEndian[] = u"UTF-16BE";
    // Also catches null bytes with size zero before anything is read from them. UTF-16 is made of
    // two-byte units, so an odd size rules it out.
    if (size < 2 || size % 2 != 0)
        return nullptr;
    // The bytes 3C 00 3F 00 give UTF-16LE and 00 3C 00 3F give UTF-16BE, but 3C 00 00 00 is one
    // UCS-4 character and gives null. A byte-order mark fails both tests below, as its first byte
    // is neither zero nor under 0x80.
    const bool notUcs4 = size < 4 || bytes[2] != 0 || bytes[3] != 0;
    if (bytes[0] != 0 && bytes[0] < 0x80 && bytes[1] == 0 && notUcs4)
        return littleEndian;
    if (bytes[0] == 0 && bytes[1] != 0 && bytes[1] < 0x80 && notUcs4)
        return bigEndian;
    return nullptr;
}

ParserPtr createParser() {
    // Owned at once, so that a throw while configuring still releases the parser.
    ParserPtr parser(Initializer::instance().domImplementation().createLSParser(
        xercesc::DOMImplementationLS::MODE_SYNCHRONOUS, nullptr));
    configureParserForUntrustedInput(*parser);
    return parser;
}

void configureParserForUntrustedInput(xercesc::DOMLSParser& parser) {
    using xercesc::XMLUni;
    xercesc::DOMConfiguration& configuration = *parser.getDomConfig();
    configuration.setParameter(XMLUni::fgDOMDisallowDoctype, true);
    configuration.setParameter(XMLUni::fgXercesLoadExternalDTD, false);
    // With default resolution off here and no resolver set on the next line, nothing is left to
    // open an external entity.
    configuration.setParameter(XMLUni::fgXercesDisableDefaultEntityResolution, true);
    configuration.setParameter(XMLUni::fgDOMResourceResolver, static_cast<const void*>(nullptr));
    configuration.setParameter(XMLUni::fgDOMValidate, false);
    configuration.setParameter(XMLUni::fgDOMValidateIfSchema, false);
    configuration.setParameter(XMLUni::fgXercesSchema, false);
    configuration.setParameter(XMLUni::fgXercesLoadSchema, false);
    configuration.setParameter(XMLUni::fgXercesDoXInclude, false);
    configuration.setParameter(XMLUni::fgDOMNamespaces, true);
    // Must stay false for ParserRelease to free the documents; a caller that needs one has to keep
    // its parser alive.
    configuration.setParameter(XMLUni::fgXercesUserAdoptsDOMDocument, false);
}

xercesc::DOMDocument* loadDocumentFromFile(const wchar_t* fileName, xercesc::DOMLSParser& parser) {
    TESSEL_ASSERT(fileName != nullptr);
    const UnicodeString name(fileName);
    // Has to last only until the parse returns, since the DOM copies the text it keeps.
    const std::string content = readFile(name.wchar());
    return loadDocument(reinterpret_cast<const unsigned char*>(content.data()), content.size(),
                        name.utf16(), parser);
}

xercesc::DOMDocument* loadDocumentFromBuffer(const void* bytes, std::uint64_t size,
                                             xercesc::DOMLSParser& parser) {
    static const XMLCh memoryBuffer[] = u"memory buffer";
    return loadDocument(static_cast<const unsigned char*>(bytes), size, memoryBuffer, parser);
}

} // namespace Tessel::XMLUtils
