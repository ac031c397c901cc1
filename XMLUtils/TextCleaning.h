#pragma once

// Removal of the text nodes that only lay a document out.

#include <xercesc/dom/DOMNode.hpp>

namespace Tessel::XMLUtils {

// Removes and releases, in one pass over the tree below `node`, every text node that
// is empty, and every text node of white space only (space, tab, carriage return,
// line feed) whose parent also has element children: the indentation between
// elements. White space that is the content of an element without element children,
// such as <Name>   </Name>, stays. CDATA sections and the (read-only) content of entity
// references stay. Does not throw.
void cleanEmptyTextNodes(xercesc::DOMNode& node);

} // namespace Tessel::XMLUtils
