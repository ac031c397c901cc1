#pragma once

// The reader's XPath queries, answered by walking the children of the context node.
// Three expressions are understood, each selecting element children of the context
// node in document order:
//   "./*"             every element child;
//   "./p:l", "p:l"    the element children whose namespace URI is the one prefix p
//                     resolves to and whose local name is l, whatever prefix they
//                     are written with.
// The prefix is resolved as a DOM XPath namespace resolver created on `resolverNode`
// resolves it: the extra binding when it names that prefix, "xml" to the XML
// namespace, otherwise the declarations in scope at `resolverNode`
// (DOMNode::lookupNamespaceURI).

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNode.hpp>

#include <string_view>
#include <vector>

namespace Tessel::XMLUtils {

// One prefix binding that takes precedence over the declarations in scope. An empty
// namespace URI leaves the prefix unbound.
struct ExtraBinding {
    std::u16string_view prefix;
    std::u16string_view namespaceURI;
};

// The first element child of `context` that `expression` selects, or null.
// Throws xercesc::DOMException NAMESPACE_ERR when the prefix is not bound (also when
// nothing would match), and Exceptions::ParseError naming the expression when it is
// none of the three forms above or its prefix or local name is not an XML name.
xercesc::DOMElement* selectFirst(const xercesc::DOMNode& context, std::u16string_view expression,
                                 const xercesc::DOMNode& resolverNode,
                                 const ExtraBinding* extra = nullptr);

// Every element child of `context` that `expression` selects, in document order.
// Throws as selectFirst.
std::vector<xercesc::DOMElement*> selectAll(const xercesc::DOMNode& context,
                                            std::u16string_view expression,
                                            const xercesc::DOMNode& resolverNode,
                                            const ExtraBinding* extra = nullptr);

} // namespace Tessel::XMLUtils
