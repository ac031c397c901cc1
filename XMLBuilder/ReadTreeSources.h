#pragma once

// The two ways a ReadTree is made: by parsing a document with SAX2 (no DOM, the
// document parsed as its bytes are read, every element's place kept), or from an
// element of a DOM already parsed (no places).

#include "XMLBuilder/ReadTree.h"

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/sax/InputSource.hpp>

#include <string>

namespace Tessel::XMLBuilder {

// Parses `source` as untrusted input: namespaces on, no validation, no DTD or external
// entity loaded. Throws XML2Partition::DocumentError naming `documentName`, the line
// and the column for a DOCTYPE declaration, elements nested deeper than
// XMLUtils::maximumElementDepth, an element with more than
// XMLUtils::maximumAttributesPerElement attributes, and the parser's first error (not
// well-formed, bad encoding, unbound prefix, unreadable input), the set and property
// open there added to its message.
ReadTree readTreeFromSAX(const xercesc::InputSource& source, const std::wstring& documentName);

// The tree of `element` and everything inside it; namespace declarations are left out.
ReadTree readTreeFromDOM(const xercesc::DOMElement& element);

} // namespace Tessel::XMLBuilder
