#pragma once

// Naming and DOM helpers shared by the writer and the reader, the per-conversion
// bookkeeping types, and the writers of dark sets.

#include "XMLBuilder/Export.h"
#include "XMLBuilder/XMLOutput.h"
#include "XMLUtils/UnicodeString.h"

#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNode.hpp>

#include <map>
#include <string>
#include <unordered_set>

namespace Tessel::Metadata {
class DarkMetadataSet;
class Element;
class MetadataSet;
class PartitionMetadata;
} // namespace Tessel::Metadata

namespace Tessel::XMLBuilder {

// Namespace URI (key) to the prefix written for it, ordered by code units. The first
// prefix stored for a URI stays: insert, never assign.
using PrefixMap = std::map<std::wstring, std::wstring>;

// The sets already written in one pass of a conversion.
using MetadataSetsList = std::unordered_set<const Metadata::MetadataSet*>;

// Vocabulary of the document format that the library fixes.
inline const std::wstring XMLTAGNAME = L"XMLTagName";
inline const std::wstring XMLDEFAULTPREFIX = L"XMLDefaultPrefix";
inline const std::wstring XMLNAMESPACEURI = L"XMLNamespaceURI";
inline const std::wstring SCHEMAINDEX = L"SchemaIndex";
inline const std::wstring GROUPSPREFIX = L"groups";
inline const std::wstring GROUPSNAMESPACEURI = L"urn:SMPTE:Groups:MXF";
inline const std::wstring TYPESPREFIX = L"types";
inline const std::wstring TYPESNAMESPACEURI = L"urn:SMPTE:Types:MXF";
inline const std::wstring S422MTYPESPREFIX = L"s422mTypes";
inline const std::wstring S422MTYPESNAMESPACEURI = L"urn:SMPTE:S422MTypes:MXF";
inline const std::wstring DARKMETADATA = L"DarkMetadata";
inline const std::wstring FLOATINGDARKMETADATA = L"groups:FloatingDarkMetadata";
inline const std::wstring EXTENSIONELEMENTS = L"groups:ExtensionElements";

// The part of `qualifiedName` after its first ":"; the whole name when it has none.
TESSEL_API std::wstring getLocalName(const std::wstring& qualifiedName);

// The part of `qualifiedName` before its first ":"; the whole name when it has none
// (not an empty text: a name without colon is its own prefix).
TESSEL_API std::wstring getPrefix(const std::wstring& qualifiedName);

// The set's "XMLTagName"; "DarkMetadata" for a null set or one the dictionary does
// not describe.
TESSEL_API std::wstring getMetadataSetName(const Metadata::MetadataSet* set);

// The set's "XMLDefaultPrefix", ":" and getMetadataSetName; "groups:DarkMetadata" for
// a null set or one the dictionary does not describe.
TESSEL_API std::wstring getMetadataSetNodeName(const Metadata::MetadataSet* set);

// The namespace URI that the document element declares for `prefix` ("xmlns:" +
// prefix); empty when it declares none. Declarations on inner elements do not count.
TESSEL_API std::wstring getPrefixNamespaceURI(xercesc::DOMDocument* document,
                                              const std::wstring& prefix);

// The first namespace URI (in map order) that `prefixes` binds to exactly `prefix`;
// empty when there is none.
TESSEL_API std::wstring getNamespaceFromPrefix(const std::wstring& prefix,
                                               const PrefixMap& prefixes);

// Inserts `namespaceURI` -> `prefix` unless some URI is already bound to `prefix`.
TESSEL_API void bindPrefixIfUnbound(const std::wstring& prefix, const std::wstring& namespaceURI,
                                    PrefixMap& prefixes);

// The value of an attribute node; of any other node, the value of its first child
// (only that child); empty when there is no such value.
TESSEL_API std::wstring retrieveNodeValue(const xercesc::DOMNode* node);

// The first child of `parent` (text nodes skipped) whose qualified name is
// "groups:FloatingDarkMetadata"; when there is none, a new such element in
// "urn:SMPTE:Groups:MXF", appended as the parent's last child. The parent remembers
// the group (as DOM user data) so that, while it stays the parent's child, it is found
// again without scanning children; forgetFloatingDarkMetadataNode drops that.
// Throws xercesc::DOMException as the DOM does.
TESSEL_API xercesc::DOMElement* retrieveFloatingDarkMetadataNode(xercesc::DOMDocument* document,
                                                                 xercesc::DOMElement* parent);

// Makes `parent` forget the group retrieveFloatingDarkMetadataNode found or created for
// it. Does not throw.
TESSEL_API void forgetFloatingDarkMetadataNode(xercesc::DOMElement* parent);

// The first child of `parent` (text nodes skipped) whose qualified name is
// "groups:ExtensionElements"; when there is none, a new such element in
// "urn:SMPTE:Groups:MXF", not attached. Throws xercesc::DOMException as the DOM does.
TESSEL_API xercesc::DOMElement* retrieveExtensionsNode(xercesc::DOMDocument* document,
                                                       xercesc::DOMElement* parent);

// The DOM (UTF-16) form of a null-terminated wide or narrow (UTF-8) text. Throws
// Exceptions::InvalidFormat as XMLUtils::utf32ToUtf16 and XMLUtils::UnicodeString do
// for text that no UTF-16 text represents.
inline std::u16string domString(const wchar_t* text) {
    return XMLUtils::utf32ToUtf16(text);
}
inline std::u16string domString(const char* text) {
    return XMLUtils::UnicodeString(text).utf16();
}

// A new unattached element. Throws xercesc::DOMException (e.g. NAMESPACE_ERR,
// INVALID_CHARACTER_ERR) for a qualified name the DOM refuses.
template <typename CharType>
xercesc::DOMElement* createElementNS(xercesc::DOMDocument* document, const CharType* namespaceURI,
                                     const CharType* qualifiedName) {
    return document->createElementNS(domString(namespaceURI).c_str(),
                                     domString(qualifiedName).c_str());
}

// A new attribute without value or owner element. Throws xercesc::DOMException as
// createElementNS does.
template <typename CharType>
xercesc::DOMAttr* createAttributeNS(xercesc::DOMDocument* document, const CharType* namespaceURI,
                                    const CharType* qualifiedName) {
    return document->createAttributeNS(domString(namespaceURI).c_str(),
                                       domString(qualifiedName).c_str());
}

// Adds the attribute to `element`, or replaces the value of the one with the same
// namespace and local name. Throws xercesc::DOMException as createElementNS does.
template <typename CharType>
void setAttributeNS(xercesc::DOMElement* element, const CharType* namespaceURI,
                    const CharType* qualifiedName, const CharType* value) {
    element->setAttributeNS(domString(namespaceURI).c_str(), domString(qualifiedName).c_str(),
                            domString(value).c_str());
}

// Gives `element` (a SimpleElement) the UUID that `text` holds in representation 0.
// Throws what Types::UUID throws for text of another form (checked first), then
// Exceptions::Assertion "simpleElement != 0" when `element` is null or not a
// SimpleElement.
TESSEL_API void setNewInstanceUIDIntoSimpleElement(const std::wstring& text,
                                                   Metadata::Element* element);

// Writes into the open element of `output` a "groups:DarkMetadata" element for
// `darkSet`: attributes "groups:Key" and "groups:BEROctetCount", the value bytes as
// upper-case hexadecimal text. Binds "groups" in `prefixes` when unbound. Throws what
// the output throws.
TESSEL_API void appendDarkMetadataSet(const Metadata::DarkMetadataSet* darkSet, XMLOutput& output,
                                      PrefixMap& prefixes);

// Writes into the open element of `output` a "groups:DarkMetadata" element for `set`,
// a DarkParsedGroup: its key and BER octet count as attributes, its serialised value
// (without key and length) as upper-case hexadecimal text. Binds "groups" in
// `prefixes` when unbound. Throws what MetadataSet::serialize throws, what the output
// throws, and Exceptions::Assertion when the serialised set is shorter than its key
// and length field.
TESSEL_API void appendMetadataSetHasDark(const Metadata::MetadataSet* set,
                                         const Metadata::PartitionMetadata* partition,
                                         XMLOutput& output, PrefixMap& prefixes);

} // namespace Tessel::XMLBuilder
