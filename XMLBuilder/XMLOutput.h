#pragma once

// Where the writer puts the document it writes: a sequence of element, attribute and
// text events that a back end turns into a DOM tree or straight into text.

#include "XMLBuilder/Export.h"

#include <xercesc/util/XercesDefs.hpp>

#include <cstddef>
#include <map>
#include <string>

namespace Tessel::XMLBuilder {

// Every text handed over is null-terminated UTF-16 and valid only during the call.
// The events nest: startElement opens a child of the element open last (the first one
// opens the document element), endElement closes the element open last. Attributes
// belong to the element open last and come before its first child or text; an
// attribute with the namespace and local name of an earlier one of the same element
// replaces that one's value, as DOM attributes do.
class TESSEL_API XMLOutput {
public:
    virtual ~XMLOutput() = default;

    // Throws xercesc::DOMException for a qualified name that the DOM refuses.
    virtual void startElement(const XMLCh* namespaceURI, const XMLCh* qualifiedName) = 0;
    // Throws xercesc::DOMException for a qualified name that the DOM refuses.
    virtual void attribute(const XMLCh* namespaceURI, const XMLCh* qualifiedName,
                           const XMLCh* value) = 0;
    // A text child; an empty text still is a child (the element is not written empty).
    virtual void text(const XMLCh* value, std::size_t length) = 0;
    virtual void endElement() = 0;

    // Called once, on the open document element after everything inside it: the
    // namespace declarations of the document (URI to prefix). A back end that wrote the
    // element's start already was given them before.
    virtual void declareNamespaces(const std::map<std::wstring, std::wstring>& prefixes) = 0;

    // False when the back end keeps nothing of texts and values (a dry run), so that
    // the writer can skip composing them.
    virtual bool keepsText() const { return true; }
};

} // namespace Tessel::XMLBuilder
