#pragma once

// Writes one metadata set as one element under a given parent: named from the set's
// dictionary entry, its invalid elements first, then its described elements in
// "SchemaIndex" order. A set is written at most once per pass; a dark parsed group
// goes to the document's floating dark metadata group instead.

#include "Tessel/Metadata/Visitors/MetadataSetVisitor.h"
#include "XMLBuilder/Export.h"
#include "XMLBuilder/XMLBuilderUtils.h"

#include <xercesc/dom/DOMElement.hpp>

#include <cstdint>
#include <utility>
#include <vector>

namespace Tessel::Metadata {
class Element;
class MetadataSet;
class PartitionMetadata;
} // namespace Tessel::Metadata

namespace Tessel::XMLBuilder {

// Every operation passes on xercesc::DOMException from the DOM and what the element
// and value writers throw (for example Exceptions::Assertion "px_ != 0" for an
// element without dictionary attribute). visit throws Exceptions::InvalidFormat
// "strong references lead more than 256 sets deep, at the set <key> with InstanceUID
// <uid>" when the set would be written inside maximumNestingDepth others.
class TESSEL_API ToXMLMetadataSetVisitor : public Metadata::Visitors::MetadataSetVisitor {
public:
    // How many set elements may be being written inside one another.
    static constexpr unsigned int maximumNestingDepth = 256;

    // An element and its position in the order of writing.
    using ElementRecords = std::vector<std::pair<const Metadata::Element*, std::uint32_t>>;

    ToXMLMetadataSetVisitor(const Metadata::PartitionMetadata* partition,
                            xercesc::DOMElement& parent, bool nestedStrongReferences,
                            bool structuralOnly, PrefixMap& prefixes, MetadataSetsList& written);
    ~ToXMLMetadataSetVisitor() override = default;

    void visit(const Metadata::MetadataSet& set) override;

    // True when `set` was written before in this pass; otherwise registers it and
    // answers false.
    bool checkIfExistsMetadataSetsList(const Metadata::MetadataSet& set);

    // Writes the set's invalid elements into `setElement`, in their own order.
    void parseInvalidElements(const Metadata::MetadataSet& set, xercesc::DOMElement* setElement);

    // Writes the set's regular elements into `setElement` in ascending "SchemaIndex"
    // order; misplaced and unknown ones among them are left out.
    void parseValidElements(const Metadata::MetadataSet& set, xercesc::DOMElement* setElement);

    // Sorts `records` by position and writes each element into `setElement`.
    void parseSortElements(ElementRecords& records, const Metadata::MetadataSet& set,
                           xercesc::DOMElement* setElement);

private:
    xercesc::DOMElement& parent_;
    const Metadata::PartitionMetadata* partition_;
    bool nestedStrongReferences_;
    bool structuralOnly_;
    PrefixMap& prefixes_;
    MetadataSetsList& written_;
};

} // namespace Tessel::XMLBuilder
