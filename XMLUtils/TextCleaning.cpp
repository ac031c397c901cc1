#include "XMLUtils/TextCleaning.h"

namespace Tessel::XMLUtils {

namespace {

bool isWhiteSpaceOnly(const XMLCh* text) {
    for (; text != nullptr && *text != 0; ++text) {
        if (*text != u' ' && *text != u'\t' && *text != u'\r' && *text != u'\n')
            return false;
    }
    return true;
}

bool hasElementChild(const xercesc::DOMNode& parent) {
    for (const xercesc::DOMNode* child = parent.getFirstChild(); child != nullptr;
         child = child->getNextSibling()) {
        if (child->getNodeType() == xercesc::DOMNode::ELEMENT_NODE)
            return true;
    }
    return false;
}

void removeLayoutText(xercesc::DOMNode& parent) {
    const bool indented = hasElementChild(parent);
    xercesc::DOMNode* child = parent.getFirstChild();
    while (child != nullptr) {
        xercesc::DOMNode* next = child->getNextSibling();
        if (child->getNodeType() == xercesc::DOMNode::TEXT_NODE) {
            const XMLCh* text = child->getNodeValue();
            const bool empty = text == nullptr || *text == 0;
            if (empty || (indented && isWhiteSpaceOnly(text)))
                parent.removeChild(child)->release();
        }
        child = next;
    }
}

} // namespace

void cleanEmptyTextNodes(xercesc::DOMNode& node) {
    // Pre-order walk without recursion, so that deep trees cannot exhaust the stack;
    // each node's text children are removed before the walk descends into it. The DOM
    // keeps entity reference subtrees read-only, so the walk leaves them alone.
    xercesc::DOMNode* current = &node;
    while (current != nullptr) {
        const bool readOnly = current->getNodeType() == xercesc::DOMNode::ENTITY_REFERENCE_NODE;
        if (!readOnly)
            removeLayoutText(*current);
        xercesc::DOMNode* child = readOnly ? nullptr : current->getFirstChild();
        if (child != nullptr) {
            current = child;
            continue;
        }
        while (current != &node && current->getNextSibling() == nullptr)
            current = current->getParentNode();
        current = current == &node ? nullptr : current->getNextSibling();
    }
}

} // namespace Tessel::XMLUtils
