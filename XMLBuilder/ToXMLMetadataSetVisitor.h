#pragma once

// Writes one metadata set as one element under a given parent: named from the set's
// dictionary entry, its invalid elements first, then its described elements in
// "SchemaIndex" order. A set is written at most once per pass; a dark parsed group
// goes to the document's floating dark metadata group instead.

#include "Tessel/Metadata/Visitors/MetadataSetVisitor.h"
#include "XMLBuilder/Export.h"
#include "XMLBuilder/WriterState.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Tessel::Metadata {
class Element;
class MetadataSet;
} // namespace Tessel::Metadata

namespace Tessel::XMLBuilder {

// Every operation passes on what the output and the element and value writers throw
// (for example Exceptions::Assertion "px_ != 0" for an element without dictionary
// attribute). visit throws Exceptions::InvalidFormat "strong references lead more than
// 256 sets deep, at the set <key> with InstanceUID <uid>" when the set would be written
// inside maximumNestingDepth others.
class TESSEL_API ToXMLMetadataSetVisitor : public Metadata::Visitors::MetadataSetVisitor {
public:
    // How many set elements may be being written inside one another.
    static constexpr unsigned int maximumNestingDepth = 256;

    // An element and its position in the order of writing.
    using ElementRecords = std::vector<std::pair<const Metadata::Element*, std::uint32_t>>;

    // Writes into the open element of `state.output`. A `topLevel` set stands directly
    // in the document element or the floating group: what its references leave to be
    // written beside it (the flat form) is written after it.
    ToXMLMetadataSetVisitor(WriterState& state, bool topLevel);
    ~ToXMLMetadataSetVisitor() override = default;

    void visit(const Metadata::MetadataSet& set) override;

    // True when `set` was written before in this pass; otherwise registers it and
    // answers false.
    bool checkIfExistsMetadataSetsList(const Metadata::MetadataSet& set);

    // The set's invalid elements, in their own order.
    static ElementRecords parseInvalidElements(const Metadata::MetadataSet& set);

    // The set's regular elements in ascending "SchemaIndex" order; misplaced and
    // unknown ones among them are left out. `positions` remembers each dictionary
    // attribute's position.
    static ElementRecords parseValidElements(const Metadata::MetadataSet& set,
                                             SchemaPositions& positions);

private:
    // Writes the set's elements into its open element: first what becomes attributes,
    // then the invalid elements, the misplaced and unknown simple values among them
    // gathered in one "groups:ExtensionElements", then the described elements.
    void writeElements(const Metadata::MetadataSet& set);
    void writeElement(const Metadata::Element& element, bool attributes);
    // Writes what the set left to be written after it.
    void writePending(const std::vector<PendingSet>& pending);

    WriterState& state_;
    bool topLevel_;
};

} // namespace Tessel::XMLBuilder
