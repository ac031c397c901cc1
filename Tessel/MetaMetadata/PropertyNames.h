#pragma once

// Names of the dictionary properties the converter and the model read.

namespace Tessel::MetaMetadata::PropertyNames {

// XML local name of a set or property element.
inline constexpr wchar_t XMLTagName[] = L"XMLTagName";
// Prefix under which a set or property element is written.
inline constexpr wchar_t XMLDefaultPrefix[] = L"XMLDefaultPrefix";
// Namespace URI of a set or property element.
inline constexpr wchar_t XMLNamespaceURI[] = L"XMLNamespaceURI";
// Decimal position of an attribute within its set, the order of writing.
inline constexpr wchar_t SchemaIndex[] = L"SchemaIndex";
// "prefix:Name" of the set a reference property targets (that kind or one derived).
inline constexpr wchar_t ReferencedSet[] = L"ReferencedSet";
// "prefix:Name" of the set a set derives from.
inline constexpr wchar_t Parent[] = L"Parent";

} // namespace Tessel::MetaMetadata::PropertyNames
