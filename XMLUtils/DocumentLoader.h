#pragma once

// Loading untrusted XML documents into a DOM with a parser configured for them: no
// DOCTYPE, no external entity or DTD, no validation, namespaces on, and every
// document first scanned by checkDocumentStructure (XMLUtils/StructureGuard.h).

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMLSParser.hpp>

#include <cstdint>
#include <memory>

namespace Tessel::XMLUtils {

struct ParserRelease {
    void operator()(xercesc::DOMLSParser* parser) const noexcept { parser->release(); }
};

// A parser that is released (freeing every document it parsed) with its owner.
using ParserPtr = std::unique_ptr<xercesc::DOMLSParser, ParserRelease>;

// Xerces-C recognises UTF-16 without a byte-order mark only from an XML declaration,
// and then lets the declaration contradict it. A document whose first character is
// ASCII coded as UTF-16 (a zero byte beside a non-zero one, not the four bytes of
// UCS-4) is therefore read as UTF-16 of that byte order, whatever it declares: the
// encoding name to give the parser for the first `size` bytes of a document at
// `bytes` ("UTF-16LE", "UTF-16BE"), or null when the bytes do not look so.
const XMLCh* utf16EncodingWithoutByteOrderMark(const unsigned char* bytes, std::uint64_t size);

// A synchronous parser from Initializer::domImplementation(), configured as
// configureParserForUntrustedInput does.
ParserPtr createParser();

// Sets the parser's configuration for untrusted input: DOCTYPE disallowed, external
// DTD and entity resolution off, no validation or schema processing, namespaces on,
// documents owned by the parser. The loaders below call it on every load.
void configureParserForUntrustedInput(xercesc::DOMLSParser& parser);

// Parses the whole document in the file `fileName` (a null-terminated wide name;
// system id of the messages), which may be a pipe or a FIFO (/dev/stdin): it is read
// forward once, through readBounded (XMLUtils/BoundedByteStream.h). Returns the
// document, never null; it belongs to `parser`. Text nodes are kept as parsed. Throws
// Exceptions::ParseError when the file cannot be opened or read (naming it and the
// reason), is larger than documentSizeLimit or starts with four zero bytes, for what
// checkDocumentStructure refuses, and for the first error the parser reports, with
// its message, the system id, line and column (Xerces-C exceptions raised by the
// parse become ParseError too, see XMLUtils/Utils.h). Throws Exceptions::InvalidFormat
// for a file name that is not valid UTF-32, Exceptions::Assertion for a null name.
xercesc::DOMDocument* loadDocumentFromFile(const wchar_t* fileName, xercesc::DOMLSParser& parser);

// Parses the complete document of `size` bytes at `bytes` (system id "memory
// buffer"). The encoding is recognised from the bytes; UTF-16 in either byte order
// without a byte-order mark is recognised from the first character and then read
// as such whatever the XML declaration says. Returns the document, never null; it
// belongs to `parser`. Throws Exceptions::ParseError as loadDocumentFromFile, and
// Exceptions::Assertion for null `bytes` with a non-zero size.
xercesc::DOMDocument* loadDocumentFromBuffer(const void* bytes, std::uint64_t size,
                                             xercesc::DOMLSParser& parser);

} // namespace Tessel::XMLUtils
