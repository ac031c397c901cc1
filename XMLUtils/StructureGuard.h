#pragma once

// A fast first pass over untrusted XML that refuses, in time linear in the input, the
// shapes Xerces-C's DOM builder handles in quadratic time (deep nesting, very many
// attributes on one element) and any DOCTYPE, before the DOM is built.

#include <xercesc/sax/InputSource.hpp>

#include <cstddef>

namespace Tessel::XMLUtils {

// The deepest element nesting accepted; the document element is at depth 1.
constexpr std::size_t maximumElementDepth = 256;

// The most attributes (namespace declarations included) accepted on one element.
constexpr std::size_t maximumAttributesPerElement = 1024;

// Scans `source` once with a SAX2 parser (namespaces off, no validation, no DTD and no
// external entity loaded). Throws Exceptions::ParseError, with the system id, line and
// column of the place, when the document has a DOCTYPE declaration, nests elements
// deeper than maximumElementDepth, has more than maximumAttributesPerElement
// attributes on one element, or is not well-formed (the parser's first error).
// Xerces-C errors outside the document text (such as an unknown encoding name) are
// raised the same way.
void checkDocumentStructure(const xercesc::InputSource& source);

} // namespace Tessel::XMLUtils
