/*
 * Selects element children of a node by a small query language. selectFirst and selectAll share
 * forEachSelected, which parses the expression into a ChildTest, resolves its prefix and then
 * walks the child list; the visitor's result decides whether the walk goes on. Parsing and
 * resolving come before the walk, so a bad expression or an unbound prefix throws even when the
 * node has no children.
 */
#include "XMLUtils/NodeQuery.h"

#include "Tessel/Exceptions.h"
#include "XMLUtils/UnicodeString.h"

#include <xercesc/dom/DOMException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLChar.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <string>

namespace Tessel::XMLUtils {

namespace {

// What an expression selects among the element children: any element, or the ones
// with this namespace URI and local name.
struct ChildTest {
    bool anyElement = false;
    std::u16string namespaceURI;
    // Views the caller's expression, which therefore has to outlive the test; the URI above is a
    // copy of its own.
    std::u16string_view localName;

    bool matches(const xercesc::DOMElement& element) const {
        if (anyElement)
            return true;
        // Both are null for nodes made by DOM methods without namespaces; such an element, or one
        // in no namespace, matches no prefixed name.
        const XMLCh* elementLocalName = element.getLocalName();
        const XMLCh* elementNamespace = element.getNamespaceURI();
        return elementLocalName != nullptr && elementNamespace != nullptr &&
               localName == elementLocalName && namespaceURI == elementNamespace;
    }
};

bool isName(std::u16string_view text) {
    return !text.empty() && xercesc::XMLChar1_0::isValidNCName(text.data(), text.size());
}

[[noreturn]] void refuseExpression(std::u16string_view expression) {
    TESSEL_THROW(Exceptions::ParseError, L"unsupported node query \""
                                             << diagnosticText(std::u16string(expression).c_str())
                                             << L"\": only \"./*\", \"./prefix:name\" and "
                                                L"\"prefix:name\" are understood");
}

std::u16string resolvePrefix(const std::u16string& prefix, const xercesc::DOMNode& resolverNode,
                             const ExtraBinding* extra) {
    const XMLCh* namespaceURI = nullptr;
    // The view in the binding need not end in a null character, so it is copied; the copy lives
    // outside the branch because namespaceURI points into it until the return.
    std::u16string extraNamespace;
    // The extra binding is asked first, even ahead of "xml", and an empty URI in it does not fall
    // back to the declarations in scope but throws below.
    if (extra != nullptr && extra->prefix == prefix) {
        extraNamespace = extra->namespaceURI;
        namespaceURI = extraNamespace.c_str();
    } else if (prefix == xercesc::XMLUni::fgXMLString) {
        namespaceURI = xercesc::XMLUni::fgXMLURIName;
    } else {
        namespaceURI = resolverNode.lookupNamespaceURI(prefix.c_str());
    }
    if (namespaceURI == nullptr || *namespaceURI == 0)
        throw xercesc::DOMException(xercesc::DOMException::NAMESPACE_ERR, 0,
                                    xercesc::XMLPlatformUtils::fgMemoryManager);
    return namespaceURI;
}

ChildTest parseExpression(std::u16string_view expression, const xercesc::DOMNode& resolverNode,
                          const ExtraBinding* extra) {
    constexpr std::u16string_view currentNode = u"./";
    ChildTest test;
    // Answered before any prefix work, so this form ignores the resolver node and the extra
    // binding.
    if (expression == u"./*") {
        test.anyElement = true;
        return test;
    }
    std::u16string_view step = expression;
    if (step.substr(0, currentNode.size()) == currentNode)
        step.remove_prefix(currentNode.size());
    const auto colon = step.find(u':');
    if (colon == std::u16string_view::npos)
        refuseExpression(expression);
    const std::u16string_view prefix = step.substr(0, colon);
    const std::u16string_view localName = step.substr(colon + 1);
    // "./groups:DarkMetadata" gives the prefix "groups" and the local name "DarkMetadata". In
    // "a:b:c" the local name would be "b:c", which is no NCName because of its colon, and "a/b:c"
    // fails on its prefix.
    if (!isName(prefix) || !isName(localName))
        refuseExpression(expression);
    test.namespaceURI = resolvePrefix(std::u16string(prefix), resolverNode, extra);
    test.localName = localName;
    return test;
}

// Calls `visit` with each selected child in document order until it returns false.
template <typename Visit>
void forEachSelected(const xercesc::DOMNode& context, std::u16string_view expression,
                     const xercesc::DOMNode& resolverNode, const ExtraBinding* extra, Visit visit) {
    const ChildTest test = parseExpression(expression, resolverNode, extra);
    for (xercesc::DOMNode* child = context.getFirstChild(); child != nullptr;
         child = child->getNextSibling()) {
        if (child->getNodeType() != xercesc::DOMNode::ELEMENT_NODE)
            continue;
        auto* element = static_cast<xercesc::DOMElement*>(child);
        if (test.matches(*element) && !visit(element))
            return;
    }
}

} // namespace

xercesc::DOMElement* selectFirst(const xercesc::DOMNode& context, std::u16string_view expression,
                                 const xercesc::DOMNode& resolverNode, const ExtraBinding* extra) {
    xercesc::DOMElement* first = nullptr;
    forEachSelected(context, expression, resolverNode, extra, [&first](xercesc::DOMElement* e) {
        // Returning false ends the walk at the first match.
        first = e;
        return false;
    });
    return first;
}

std::vector<xercesc::DOMElement*> selectAll(const xercesc::DOMNode& context,
                                            std::u16string_view expression,
                                            const xercesc::DOMNode& resolverNode,
                                            const ExtraBinding* extra) {
    std::vector<xercesc::DOMElement*> selected;
    forEachSelected(context, expression, resolverNode, extra, [&selected](xercesc::DOMElement* e) {
        selected.push_back(e);
        return true;
    });
    return selected;
}

} // namespace Tessel::XMLUtils
