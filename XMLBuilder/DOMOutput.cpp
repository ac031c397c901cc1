/*
 * Turns the writer's events into DOM nodes, using a stack of open elements whose last entry
 * receives attributes, text and children. The given parent lies at the bottom of the stack, so
 * each start needs its own end and the parent must not be closed while events still follow.
 */
#include "XMLBuilder/DOMOutput.h"

#include "XMLBuilder/Partition2XML.h"
#include "XMLUtils/UnicodeString.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMText.hpp>
#include <xercesc/util/XMLUni.hpp>

namespace Tessel::XMLBuilder {

DOMOutput::DOMOutput(xercesc::DOMElement& parent)
    : document_(*parent.getOwnerDocument()), open_{&parent} {
}

void DOMOutput::startElement(const XMLCh* namespaceURI, const XMLCh* qualifiedName) {
    // The new element comes from the parent's own document, because the DOM refuses to append a
    // node made by another one.
    xercesc::DOMElement* element = document_.createElementNS(namespaceURI, qualifiedName);
    open_.back()->appendChild(element);
    open_.push_back(element);
}

void DOMOutput::attribute(const XMLCh* namespaceURI, const XMLCh* qualifiedName,
                          const XMLCh* value) {
    open_.back()->setAttributeNS(namespaceURI, qualifiedName, value);
}

// The length is not needed, as the DOM reads the text up to its terminating null.
void DOMOutput::text(const XMLCh* value, std::size_t) {
    open_.back()->appendChild(document_.createTextNode(value));
}

void DOMOutput::endElement() {
    open_.pop_back();
}

void DOMOutput::declareNamespaces(const std::map<std::wstring, std::wstring>& prefixes) {
    static const std::wstring declarationPrefix = L"xmlns:";
    for (const auto& [uri, prefix] : prefixes) {
        if (uri == getNamespaceURI().wchar())
            continue;
        const XMLUtils::UnicodeString declaration((declarationPrefix + prefix).c_str());
        open_.back()->setAttributeNS(xercesc::XMLUni::fgXMLNSURIName, declaration.utf16(),
                                     XMLUtils::UnicodeString(uri.c_str()).utf16());
    }
}

} // namespace Tessel::XMLBuilder
