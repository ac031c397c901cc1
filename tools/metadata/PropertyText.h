#pragma once

// The readable texts of a metadata set's name and values, as the tools that summarise
// and compare header metadata print them; properties are found by their XML names
// ("PackageName"). Typed values come from XMLBuilder/API.h. A property that is absent,
// null, or of another type than asked reads as empty.

#include <optional>
#include <string>
#include <string_view>

namespace Tessel::Metadata {
class Element;
class MetadataSet;
class PartitionMetadata;
} // namespace Tessel::Metadata

namespace Tessel::Types {
class Reference;
class SimpleDataType;
} // namespace Tessel::Types

namespace mxfxml {

using Tessel::Metadata::Element;
using Tessel::Metadata::MetadataSet;

// The set's name: its dictionary entry's "XMLTagName", or "dark parsed set" for a set
// the dictionary does not describe. Throws nothing but std::bad_alloc.
std::string setName(const MetadataSet& set);

// Whether the set's dictionary entry lists a property of this name (with a value or not).
bool hasProperty(const MetadataSet& set, std::wstring_view name);

// The element of that name, described or invalid, when it holds a value; else null.
const Element* propertyElement(const MetadataSet& set, std::wstring_view name);

// UTF16String and ISO7String texts, as UTF-8, up to their first NUL (a terminator).
std::optional<std::string> textProperty(const MetadataSet& set, std::wstring_view name);
// The value as dotted hexadecimal bytes (identifiers: UUID, UMID, label), or the
// readable text of an integer, Boolean, Rational ("25/1"), string, Timestamp
// ("2025-01-31 12:00:00.000"), ProductVersion ("1.6.0.0.0") or VersionType ("1.3");
// raw bytes of other types in upper-case hexadecimal.
std::string valueText(const Tessel::Types::SimpleDataType& value);
std::optional<std::string> propertyText(const MetadataSet& set, std::wstring_view name);

// The set a reference value designates: `resolved` when it is set, else the set of
// `partition` that carries the reference's UUID (readers leave references
// unverified); null when there is none (or no reference).
const MetadataSet* referenceTarget(const Tessel::Types::Reference* reference,
                                   const MetadataSet* resolved,
                                   const Tessel::Metadata::PartitionMetadata& partition);

} // namespace mxfxml
