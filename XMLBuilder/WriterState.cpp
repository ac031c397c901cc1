/*
 * Element names are built once for each dictionary entry and then served from a cache keyed by the
 * entry's address; building them also registers the namespace prefix. The noteRawItems overloads
 * collect the local tags found in metadata that is written as raw bytes, one from parsed elements
 * and the other by walking the bytes themselves.
 */
#include "XMLBuilder/WriterState.h"

#include "Tessel/KLV/Key.h"
#include "Tessel/KLV/Value.h"
#include "Tessel/MetaMetadata/AbstractMetaAttribute.h"
#include "Tessel/MetaMetadata/MetaElement.h"
#include "Tessel/MetaMetadata/MetaMetadataSet.h"
#include "Tessel/Metadata/DarkMetadataSet.h"
#include "Tessel/Metadata/Element.h"
#include "Tessel/Metadata/MetadataSet.h"
#include "Tessel/Types/LocalTag.h"
#include "XMLBuilder/ToXMLMetaAttributeVisitor.h"

namespace Tessel::XMLBuilder {

namespace {

ElementNames makeNames(const std::wstring& namespaceURI, const std::wstring& prefix,
                       const std::wstring& tagName, PrefixMap& prefixes) {
    static const std::wstring instanceUID = L"rp210:InstanceUID";
    static const std::wstring generationUID = L"rp210:GenerationUID";
    // A namespace that already has a prefix in the map keeps it.
    prefixes.try_emplace(namespaceURI, prefix);
    const std::wstring qualifiedName = prefix + L":" + tagName;
    return {domString(namespaceURI.c_str()), domString(qualifiedName.c_str()),
            domString((prefix + L":Element").c_str()),
            qualifiedName == instanceUID || qualifiedName == generationUID};
}

} // namespace

const ElementNames& WriterState::names(const MetaMetadata::MetaElement* element) {
    static const std::wstring darkElement = L"DarkElement";
    const auto known = names_.find(element);
    if (known != names_.end())
        return known->second;
    ElementNames made =
        element ? makeNames(element->property(XMLNAMESPACEURI), element->property(XMLDEFAULTPREFIX),
                            element->property(XMLTAGNAME), prefixes)
                : makeNames(GROUPSNAMESPACEURI, GROUPSPREFIX, darkElement, prefixes);
    // References to the values of an unordered_map survive rehashing. Callers rely on this: the
    // set visitor holds its names while nested sets add more entries. A null element is a valid
    // key and caches the dark element's names.
    return names_.emplace(element, std::move(made)).first->second;
}

const ElementNames& WriterState::names(const MetaMetadata::MetaMetadataSet& set) {
    const auto known = names_.find(&set);
    if (known != names_.end())
        return known->second;
    ElementNames made = makeNames(set.property(XMLNAMESPACEURI), set.property(XMLDEFAULTPREFIX),
                                  set.property(XMLTAGNAME), prefixes);
    return names_.emplace(&set, std::move(made)).first->second;
}

void WriterState::noteRawItems(const Metadata::MetadataSet& darkParsedGroup) {
    for (auto it = darkParsedGroup.invalidBegin(); it != darkParsedGroup.invalidEnd(); ++it) {
        ToXMLMetaAttributeVisitor attribute;
        (*it)->metaAttribute()->accept(attribute);
        if (attribute.getAttributeType() == AttributeType::Unknown)
            rawItemTags.insert(
                Types::LocalTag(attribute.getLocalTag(), Types::DottedHexadecimal).value());
    }
}

void WriterState::noteRawItems(const Metadata::DarkMetadataSet& darkSet) {
    constexpr std::size_t localSetKind = 5;
    constexpr std::uint8_t twoByteTagsAndLengths = 0x53;
    if (darkSet.key().bytes()[localSetKind] != twoByteTagsAndLengths || !darkSet.value())
        return;
    const std::uint8_t* bytes = darkSet.value()->rawData();
    const std::size_t size = darkSet.value()->serializedSize();
    // Tags are gathered apart and merged only if the whole value divides into items, so a
    // malformed value contributes none.
    std::set<std::uint16_t> found;
    std::size_t offset = 0;
    while (offset + 4 <= size) {
        found.insert(static_cast<std::uint16_t>(bytes[offset] << 8 | bytes[offset + 1]));
        // An item is a 2-byte tag, a 2-byte big-endian length and its data. The bytes 3C 0A 00 02
        // AA BB give tag 0x3C0A and move the offset to 6, which equals the size, so the tag
        // counts. With length 3 the offset would be 7 and nothing would be kept.
        offset += 4 + (std::size_t(bytes[offset + 2]) << 8 | bytes[offset + 3]);
    }
    if (offset == size)
        rawItemTags.insert(found.begin(), found.end());
}

} // namespace Tessel::XMLBuilder
