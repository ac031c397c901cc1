#pragma once

// Comparison of two DOM trees for the writer's tests: element names, namespaces,
// prefixes, attributes (as a set of namespace, name and value; namespace declarations
// only on the document element), the order of child elements and the text of leaf
// elements must all agree. White space between child elements is layout and does not
// count.

#include <xercesc/dom/DOMElement.hpp>

#include <string>

namespace Tessel::XMLBuilder::Testing {

// The first difference between the two trees, named by its path from the root
// ("/s377m:MetadataSets/s377m:Preface[1]: ..."); empty when they agree.
std::string firstDifference(const xercesc::DOMElement& expected, const xercesc::DOMElement& actual);

} // namespace Tessel::XMLBuilder::Testing
