#pragma once

// The writer's DOM back end: the events become nodes under a given element.

#include "XMLBuilder/XMLOutput.h"

#include <xercesc/dom/DOMElement.hpp>

#include <vector>

namespace Tessel::XMLBuilder {

// Builds under `parent`: the first element opened becomes its last child, and so on.
// Every event throws xercesc::DOMException as the DOM does.
class TESSEL_API DOMOutput : public XMLOutput {
public:
    explicit DOMOutput(xercesc::DOMElement& parent);

    void startElement(const XMLCh* namespaceURI, const XMLCh* qualifiedName) override;
    void attribute(const XMLCh* namespaceURI, const XMLCh* qualifiedName,
                   const XMLCh* value) override;
    void text(const XMLCh* value, std::size_t length) override;
    void endElement() override;
    // Declares each prefix on the open element as an "xmlns:" attribute, except the
    // one of "urn:SMPTE:S377M", which the document element declares from the start.
    void declareNamespaces(const std::map<std::wstring, std::wstring>& prefixes) override;

private:
    xercesc::DOMDocument& document_;
    std::vector<xercesc::DOMElement*> open_;
};

} // namespace Tessel::XMLBuilder
