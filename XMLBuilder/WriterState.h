#pragma once

// What one conversion of the writer shares between its set, element, reference and
// value writers: the partition, the output, the two switches, the namespaces used,
// the sets written, and what waits to be written beside the set being written or in
// the floating group.

#include "XMLBuilder/XMLBuilderUtils.h"
#include "XMLBuilder/XMLOutput.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace Tessel::MetaMetadata {
class MetaElement;
class MetaMetadataSet;
} // namespace Tessel::MetaMetadata

namespace Tessel::Metadata {
class DarkMetadataSet;
class MetadataSet;
class PartitionMetadata;
} // namespace Tessel::Metadata

namespace Tessel::XMLBuilder {

// A set waiting to be written after the set being written closes: beside it (a strong
// reference's target in the flat form), or, as raw bytes, into the floating group (a
// dark parsed group).
struct PendingSet {
    const Metadata::MetadataSet* set;
    bool darkParsedGroup;
};

// The names of the element of a dictionary element or set, in the DOM's form.
struct ElementNames {
    std::u16string namespaceURI;
    std::u16string qualifiedName;
    std::u16string itemName; // of the entries of an array or batch: prefix ":Element"
    bool identifier;         // "rp210:InstanceUID" or "rp210:GenerationUID"
};

// The position in the order of writing of each regular dictionary attribute met; none
// for an attribute without "SchemaIndex".
using SchemaPositions = std::unordered_map<const void*, std::optional<std::uint32_t>>;

struct TESSEL_API WriterState {
    WriterState(const Metadata::PartitionMetadata* partition, XMLOutput& output,
                bool nestedStrongReferences, bool structuralOnly, PrefixMap& prefixes,
                MetadataSetsList& written)
        : partition(partition), output(output), nestedStrongReferences(nestedStrongReferences),
          structuralOnly(structuralOnly), prefixes(prefixes), written(&written) {}

    const Metadata::PartitionMetadata* partition;
    XMLOutput& output;
    bool nestedStrongReferences;
    bool structuralOnly;
    PrefixMap& prefixes;
    MetadataSetsList* written;
    // What the set being written at the top of the document (or of the floating group)
    // leaves to be written after it; null while no such set is open.
    std::vector<PendingSet>* pending = nullptr;
    // Dark parsed groups reached before the floating group was opened, in order.
    std::vector<const Metadata::MetadataSet*> floating;
    bool floatingGroupOpen = false;
    // Once bound, the type prefixes stay bound (or taken): binding again changes nothing.
    bool typePrefixesBound = false;
    SchemaPositions schemaPositions;
    // The local tags that the raw bytes written so far hold without their labels.
    std::set<std::uint16_t> rawItemTags;

    // The names of a dictionary element's element ("groups:DarkElement" for null), its
    // prefix bound in `prefixes` when first asked for. Throws what the dictionary's
    // texts give XMLUtils::utf32ToUtf16.
    const ElementNames& names(const MetaMetadata::MetaElement* element);
    // The same for a set's element.
    const ElementNames& names(const MetaMetadata::MetaMetadataSet& set);

    // Notes in rawItemTags the tags of the items of a dark parsed group written as raw
    // bytes; of a dark set, those of its items when its key says it is a local set with
    // 2-byte tags and lengths and its value divides into such items.
    void noteRawItems(const Metadata::MetadataSet& darkParsedGroup);
    void noteRawItems(const Metadata::DarkMetadataSet& darkSet);

private:
    std::unordered_map<const void*, ElementNames> names_;
};

// Writes the dark parsed group `set` into the floating group: after the set being
// written at the top if there is one, else now if the group is open, else when it opens.
// Throws what appendMetadataSetHasDark throws.
TESSEL_API void appendToFloatingGroup(WriterState& state, const Metadata::MetadataSet& set);

} // namespace Tessel::XMLBuilder
