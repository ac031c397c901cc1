#pragma once

// A property of a set found by its XML name (its dictionary element in the RP 210
// namespace) and its value as the bytes of a local set item.

#include <cstdint>
#include <vector>

namespace Tessel::Metadata {

class Element;
class MetadataSet;

// The element of `set` whose dictionary element is named `name` (XMLTagName in
// "urn:SMPTE:RP210"), described or misplaced; null when the dictionary has no such
// element or the set holds none. Throws nothing.
Element* findProperty(const MetadataSet& set, const wchar_t* name);

// The value bytes of that element; empty when it is absent or null. Fails as
// Element::writeValue does.
std::vector<std::uint8_t> propertyValueBytes(const MetadataSet& set, const wchar_t* name);

// The value bytes of `element`; empty when it is null. Fails as Element::writeValue does.
std::vector<std::uint8_t> valueBytes(const Element& element);

} // namespace Tessel::Metadata
