#pragma once

// Reading the properties of a metadata set by their XML names ("PackageName",
// "EditRate"...), as the tools that summarise and compare header metadata need them.
// A property that is absent, null, or of another type than asked reads as empty.

#include "Tessel/MetaMetadata/VersionlessLabel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

struct RationalNumber {
    std::int32_t numerator = 0;
    std::int32_t denominator = 0;
};

// The set's name: its dictionary entry's "XMLTagName", or "dark parsed set" for a set
// the dictionary does not describe. Throws nothing but std::bad_alloc.
std::string setName(const MetadataSet& set);

// Whether the set's dictionary entry lists a property of this name (with a value or not).
bool hasProperty(const MetadataSet& set, std::wstring_view name);

// The element of that name, described or invalid, when it holds a value; else null.
const Element* propertyElement(const MetadataSet& set, std::wstring_view name);

// Integers of any width (Int8 to UInt64, Length, Position), and Boolean as 0 or 1.
// A UInt64 above the Int64 range reads as empty.
std::optional<std::int64_t> integerProperty(const MetadataSet& set, std::wstring_view name);
// UTF16String and ISO7String texts, as UTF-8, up to their first NUL (a terminator).
std::optional<std::string> textProperty(const MetadataSet& set, std::wstring_view name);
std::optional<RationalNumber> rationalProperty(const MetadataSet& set, std::wstring_view name);
// A UniversalLabel value.
std::optional<Tessel::MetaMetadata::LabelBytes> labelProperty(const MetadataSet& set,
                                                              std::wstring_view name);
// The labels of an array or batch of UniversalLabel, in order.
std::vector<Tessel::MetaMetadata::LabelBytes> labelsProperty(const MetadataSet& set,
                                                             std::wstring_view name);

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

// The set a strong or weak reference property designates: the one it is resolved to,
// else the set of the partition that carries its UUID; null when there is none.
const MetadataSet* referencedSet(const MetadataSet& set, std::wstring_view name);
// The sets an array or batch of references designates, in order, null entries for
// dangling ones.
std::vector<const MetadataSet*> referencedSets(const MetadataSet& set, std::wstring_view name);

} // namespace mxfxml
