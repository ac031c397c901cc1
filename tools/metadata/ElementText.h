#pragma once

// The value of an element in words, for the lines a comparison prints: numbers,
// texts, rationals and dates as PropertyText.h's valueText gives them, labels with their
// register names, a StartTimecode with its timecode, arrays and batches as
// "[a, b, ...]", references as the names of their target sets.

#include <functional>
#include <string>

namespace Tessel::Metadata {
class Element;
class MetadataSet;
} // namespace Tessel::Metadata

namespace mxfxml {

// How a reference's target is named; the set is null for a dangling reference, whose
// UUID text is given.
using TargetName = std::function<std::string(const Tessel::Metadata::MetadataSet* target,
                                             const std::string& uuid)>;

// The text of `element`'s value; empty for a null element. Throws nothing but
// std::bad_alloc and what `targetName` throws.
std::string elementText(const Tessel::Metadata::Element& element, const TargetName& targetName);

} // namespace mxfxml
