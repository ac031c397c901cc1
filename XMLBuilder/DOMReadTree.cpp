/*
 * Walks a DOM subtree in document order and replays it as start, attribute, text and end events on
 * a ReadTreeBuilder, whose finish() gives the tree. Namespace declarations are dropped, since each
 * name is passed along with its namespace already resolved.
 */
#include "XMLBuilder/ReadTreeSources.h"

#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMNamedNodeMap.hpp>
#include <xercesc/dom/DOMNode.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <string_view>
#include <vector>

namespace Tessel::XMLBuilder {

namespace {

// The DOM gives null for an absent namespace, which becomes an empty view here. The view does not
// own the text, which stays with the DOM.
std::u16string_view view(const XMLCh* text) {
    return text == nullptr ? std::u16string_view() : std::u16string_view(text);
}

bool isNamespaceDeclaration(const xercesc::DOMNode& attribute) {
    return view(attribute.getNamespaceURI()) == view(xercesc::XMLUni::fgXMLNSURIName);
}

void startElement(ReadTreeBuilder& builder, const xercesc::DOMNode& element) {
    builder.startElement(view(element.getNamespaceURI()), view(element.getLocalName()),
                         view(element.getNodeName()), 0, 0);
    if (const xercesc::DOMNamedNodeMap* attributes = element.getAttributes())
        for (XMLSize_t i = 0; i < attributes->getLength(); ++i) {
            const xercesc::DOMNode& attribute = *attributes->item(i);
            if (!isNamespaceDeclaration(attribute))
                builder.addAttribute(view(attribute.getNamespaceURI()),
                                     view(attribute.getLocalName()), view(attribute.getNodeName()),
                                     view(attribute.getNodeValue()));
        }
}

} // namespace

ReadTree readTreeFromDOM(const xercesc::DOMElement& element) {
    ReadTreeBuilder builder;
    // An explicit walk: no recursion, however deep the DOM.
    startElement(builder, element);
    const xercesc::DOMNode* node = element.getFirstChild();
    const xercesc::DOMNode* parent = &element;
    // `parent` is the innermost open element and `node` its next child to visit, or null when none
    // is left. For an element a holding an empty b and then a text, the walk starts a and b, ends
    // b, adds the text and ends a.
    while (parent != nullptr) {
        if (node == nullptr) {
            builder.endElement();
            // The walk must stop at the starting element, or it would go on into that element's
            // own siblings.
            if (parent == &element)
                break;
            // The sibling is taken before `parent` moves up, as it is the sibling of the element
            // just ended.
            node = parent->getNextSibling();
            parent = parent->getParentNode();
            continue;
        }
        switch (node->getNodeType()) {
        case xercesc::DOMNode::ELEMENT_NODE:
            startElement(builder, *node);
            parent = node;
            node = node->getFirstChild();
            // Goes down into the children, skipping the step to the next sibling at the foot of
            // the loop.
            continue;
        case xercesc::DOMNode::TEXT_NODE:
        case xercesc::DOMNode::CDATA_SECTION_NODE:
            builder.characters(view(node->getNodeValue()));
            break;
        // The text content of the reference is taken as a whole and its children are not visited,
        // so elements inside it add only their text.
        case xercesc::DOMNode::ENTITY_REFERENCE_NODE:
            builder.characters(view(node->getTextContent()));
            break;
        // Other nodes, such as comments and processing instructions, add nothing to the tree.
        default:
            break;
        }
        node = node->getNextSibling();
    }
    return builder.finish();
}

} // namespace Tessel::XMLBuilder
