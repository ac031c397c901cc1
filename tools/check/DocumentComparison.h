#pragma once

// Comparison of the document written from a partition with the document written from
// the partition read back from it.

#include "tools/check/Findings.h"
#include "tools/check/IdentifierMapping.h"

#include <xercesc/dom/DOMDocument.hpp>

namespace mxfxml::check {

// Compares element names, namespaces and prefixes, attributes, texts and the order of
// element children; white space beside child elements is layout and does not count. The values of
// "rp210:InstanceUID" and "types:TargetInstance" are not compared but paired through `mapping`,
// which must stay one to one. Dark set elements ("groups:DarkMetadata") are compared in their own
// order, apart from the set elements beside them, and the floating group wherever it stands, since
// the writer puts dark sets met while walking the tree before the partition's other dark sets. An
// element of `original` with neither attributes nor element children and a blank text that `copy`
// lacks is a documented loss (an empty value, a nested reference to a set written before).
// Differences and losses go to `findings`. Throws Exceptions::InvalidFormat for a name or text that
// is not valid UTF-16.
void compareDocuments(const xercesc::DOMDocument& original, const xercesc::DOMDocument& copy,
                      IdentifierMapping& mapping, Findings& findings);

} // namespace mxfxml::check
