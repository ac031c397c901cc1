#pragma once

// Partitions as comparable texts, one per set: what the MXF tests compare between a
// partition read from a file and the same partition written and read again.

#include "Tessel/DataIO/Memory/MemoryDataSink.h"
#include "Tessel/Metadata/DarkMetadataSet.h"
#include "Tessel/Metadata/MetadataSet.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Utils.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace MXFPartitionForms {

inline std::string hexOf(const std::uint8_t* bytes, std::size_t size) {
    std::string text;
    text.reserve(2 * size);
    for (std::size_t i = 0; i < size; ++i) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
        text += digits;
    }
    return text;
}

inline std::string text(const std::wstring& wide) {
    return Tessel::Utils::wstringToString(wide);
}

// "<label or local tag>=<value bytes>" for a non-null element.
inline std::string formOf(const Tessel::Metadata::Element& element) {
    Tessel::DataIO::Memory::MemoryDataSink value(
        0, Tessel::DataIO::Memory::MemoryDataSink::Growth::Grow);
    element.writeValue(value);
    const auto label = element.metaElement() ? text(element.universalLabel().toString()) : "";
    return text(element.name()) + " " + label + "=" +
           hexOf(value.rawBuffer(), value.serializedSize());
}

// Key, BER octet count, then the non-null described elements and the invalid ones in
// their order.
inline std::string formOf(const Tessel::Metadata::MetadataSet& set) {
    std::string form = text(set.key().toString()) + " ber " + std::to_string(set.berLength());
    form += set.metaMetadataSet() ? " described" : " dark parsed group";
    for (auto element = set.begin(); element != set.end(); ++element)
        if (!(*element)->isNull())
            form += "\n  " + formOf(**element);
    form += "\n  invalid:";
    for (auto element = set.invalidBegin(); element != set.invalidEnd(); ++element)
        form += "\n  " + formOf(**element);
    return form;
}

inline std::string formOf(const Tessel::Metadata::DarkMetadataSet& set) {
    const auto* value = set.value();
    return text(set.key().toString()) + " ber " + std::to_string(set.berLength()) + " dark " +
           (value ? hexOf(value->rawData(), value->serializedSize()) : "");
}

// The sets in `order`, then the dark sets.
inline std::vector<std::string> formsOf(const Tessel::Metadata::PartitionMetadata& partition,
                                        const std::vector<Tessel::Metadata::MetadataSet*>& order) {
    std::vector<std::string> forms;
    for (const auto* set : order)
        forms.push_back(formOf(*set));
    for (auto dark = partition.darkBegin(); dark != partition.darkEnd(); ++dark)
        forms.push_back(formOf(**dark));
    return forms;
}

// The sets in creation order (the order of a file read), then the dark sets.
inline std::vector<std::string> readForms(const Tessel::Metadata::PartitionMetadata& partition) {
    return formsOf(partition, {partition.begin(), partition.end()});
}

// The sets in the order the writer writes them, then the dark sets.
inline std::vector<std::string> writtenForms(const Tessel::Metadata::PartitionMetadata& partition) {
    std::vector<Tessel::Metadata::MetadataSet*> order;
    partition.calculateSerializationOrder(order, true, false);
    return formsOf(partition, order);
}

} // namespace MXFPartitionForms
