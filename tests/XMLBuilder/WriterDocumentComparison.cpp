/*
 * Walks two DOM trees in step and returns a description of the first mismatch, or an empty string
 * when they agree. The entry point at the end seeds the path with the expected root's name. The
 * recursive comparison then checks a pair of elements by name, prefix, attributes and text before
 * it descends into their children by position, and the first non-empty result travels straight
 * back up. Attributes go through sorted maps, so their order in the document has no effect.
 * Nothing is kept between calls, and neither tree is changed.
 */
#include "WriterDocumentComparison.h"

#include "Tessel/Utils.h"
#include "WriterTestPartition.h"
#include "XMLUtils/UnicodeString.h"

#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMNamedNodeMap.hpp>
#include <xercesc/dom/DOMText.hpp>

#include <map>
#include <tuple>
#include <vector>

namespace Tessel::XMLBuilder::Testing {
namespace {

std::string narrow(const XMLCh* text) {
    return Utils::wstringToString(XMLUtils::xmlStringToString(text));
}

std::string describe(const xercesc::DOMNode& node) {
    return narrow(node.getNodeName()) + " {" + narrow(node.getNamespaceURI()) + "}";
}

using Attributes =
    std::map<std::tuple<std::string, std::string>, std::tuple<std::string, std::string>>;

// The DOM puts xmlns and xmlns:prefix attributes in this namespace, which is how attributesOf
// tells a declaration from an ordinary attribute.
const std::string xmlnsNamespace = "http://www.w3.org/2000/xmlns/";

// namespace URI and local name -> prefix and value. Below the document element,
// namespace declarations are the serialiser's business: the names and namespaces of
// the nodes they serve are compared anyway.
Attributes attributesOf(const xercesc::DOMElement& element) {
    // The parent is dereferenced unchecked, so the element must hang in a document or under
    // another element; a detached element has a null parent.
    const bool isDocumentElement =
        element.getParentNode()->getNodeType() == xercesc::DOMNode::DOCUMENT_NODE;
    Attributes attributes;
    const xercesc::DOMNamedNodeMap* map = element.getAttributes();
    for (XMLSize_t index = 0; index < map->getLength(); ++index) {
        const xercesc::DOMNode* attribute = map->item(index);
        if (!isDocumentElement && narrow(attribute->getNamespaceURI()) == xmlnsNamespace)
            continue;
        // The prefix is part of the value and not of the key, so the same attribute under another
        // prefix is reported as differing instead of as missing.
        attributes[{narrow(attribute->getNamespaceURI()), narrow(attribute->getLocalName())}] = {
            narrow(attribute->getPrefix()), narrow(attribute->getNodeValue())};
    }
    return attributes;
}

// Joins the element's own text and CDATA nodes but not the text of its descendants. A text node
// "a" followed by a CDATA section "b" therefore equals a single text node "ab".
std::string textOf(const xercesc::DOMElement& element) {
    std::string text;
    for (const xercesc::DOMNode* child = element.getFirstChild(); child;
         child = child->getNextSibling()) {
        if (child->getNodeType() == xercesc::DOMNode::TEXT_NODE ||
            child->getNodeType() == xercesc::DOMNode::CDATA_SECTION_NODE)
            text += narrow(child->getNodeValue());
    }
    return text;
}

// An empty string is layout too, because the search then finds nothing and returns npos.
bool isLayout(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

std::string compare(const xercesc::DOMElement& expected, const xercesc::DOMElement& actual,
                    const std::string& here) {
    if (describe(expected) != describe(actual))
        return here + ": element " + describe(actual) + " instead of " + describe(expected);
    if (narrow(expected.getPrefix()) != narrow(actual.getPrefix()))
        return here + ": prefix '" + narrow(actual.getPrefix()) + "'";

    const Attributes expectedAttributes = attributesOf(expected);
    const Attributes actualAttributes = attributesOf(actual);
    // This pass finds missing and changed attributes, the later pass over the actual ones finds
    // extras. The maps are sorted, so the first difference is first by namespace and local name,
    // not by document order.
    for (const auto& [name, prefixAndValue] : expectedAttributes) {
        const auto found = actualAttributes.find(name);
        const std::string attributeName =
            std::get<0>(prefixAndValue) + ":" + std::get<1>(name) + " {" + std::get<0>(name) + "}";
        if (found == actualAttributes.end())
            return here + ": attribute " + attributeName + " missing";
        // The tuple comparison covers prefix and value together. The expected prefix already
        // stands in attributeName, so the message adds just the actual one.
        if (found->second != prefixAndValue)
            return here + ": attribute " + attributeName + " is " + std::get<0>(found->second) +
                   ":'" + std::get<1>(found->second) + "', expected '" +
                   std::get<1>(prefixAndValue) + "'";
    }
    for (const auto& [name, prefixAndValue] : actualAttributes) {
        if (expectedAttributes.count(name) == 0)
            return here + ": unexpected attribute " + std::get<0>(prefixAndValue) + ":" +
                   std::get<1>(name) + " {" + std::get<0>(name) + "}";
    }

    const auto expectedChildren = children(expected);
    const auto actualChildren = children(actual);
    const std::string expectedText = textOf(expected);
    const std::string actualText = textOf(actual);
    // Between two leaves white space counts: " a" and "a" differ.
    if (expectedChildren.empty() && actualChildren.empty()) {
        if (expectedText != actualText)
            return here + ": text '" + actualText + "', expected '" + expectedText + "'";
        return std::string();
    }
    // At least one side has child elements here, so neither side may hold more than white space. A
    // leaf with real text against a parent element is reported at this point; a blank leaf goes on
    // to the child checks.
    if (!isLayout(expectedText) || !isLayout(actualText))
        return here + ": text '" + actualText + "' beside child elements, expected '" +
               expectedText + "'";
    for (std::size_t index = 0; index < expectedChildren.size(); ++index) {
        // This must come before actualChildren is indexed. With 3 expected and 2 actual children,
        // indices 0 and 1 are compared and index 2 returns "child 3 ... missing".
        if (index == actualChildren.size())
            return here + ": child " + std::to_string(index + 1) + " " +
                   describe(*expectedChildren[index]) + " missing";
        // The number in the path is the position among all element children, from 1, not among
        // those of the same name: a B after an A is "B[2]".
        const std::string difference =
            compare(*expectedChildren[index], *actualChildren[index],
                    here + "/" + narrow(expectedChildren[index]->getNodeName()) + "[" +
                        std::to_string(index + 1) + "]");
        if (!difference.empty())
            return difference;
    }
    // The common children agree by now, so the first surplus one sits at index
    // expectedChildren.size(). With 2 expected and 3 actual, that is index 2, reported as child 3.
    if (actualChildren.size() > expectedChildren.size())
        return here + ": unexpected child " + std::to_string(expectedChildren.size() + 1) + " " +
               describe(*actualChildren[expectedChildren.size()]);
    return std::string();
}

} // namespace

std::string firstDifference(const xercesc::DOMElement& expected,
                            const xercesc::DOMElement& actual) {
    return compare(expected, actual, "/" + narrow(expected.getNodeName()));
}

} // namespace Tessel::XMLBuilder::Testing
