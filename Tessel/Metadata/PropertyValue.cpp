/*
 * Goes from an XML name to value bytes in two steps: the dictionary turns the name into a label,
 * and the set is searched for that label. The element then writes its value into a memory sink.
 */
#include "Tessel/Metadata/PropertyValue.h"

#include "Tessel/DataIO/Memory/MemoryDataSink.h"
#include "Tessel/MetaMetadata/Dictionary.h"
#include "Tessel/Metadata/Element.h"
#include "Tessel/Metadata/MetadataSet.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Types/UniversalLabel.h"

namespace Tessel::Metadata {

Element* findProperty(const MetadataSet& set, const wchar_t* name) {
    const auto& dictionary = *set.partition().partitionDictionary().dictionary();
    const auto property = dictionary.findMetaElementByName(L"urn:SMPTE:RP210", name);
    return property ? set.findElement(property->universalLabel()) : nullptr;
}

std::vector<std::uint8_t> propertyValueBytes(const MetadataSet& set, const wchar_t* name) {
    // An absent element and one with a null value both give an empty vector, so callers who must
    // tell them apart need findProperty.
    const auto* element = findProperty(set, name);
    return element == nullptr ? std::vector<std::uint8_t>() : valueBytes(*element);
}

std::vector<std::uint8_t> valueBytes(const Element& element) {
    if (element.isNull())
        return {};
    // The sink is created with exactly valueSize() bytes and fixed growth, so valueSize and
    // writeValue must agree on the length.
    DataIO::Memory::MemoryDataSink sink(element.valueSize(),
                                        DataIO::Memory::MemoryDataSink::Growth::Fixed);
    element.writeValue(sink);
    return sink.release();
}

} // namespace Tessel::Metadata
