#include "XMLBuilder/DocumentWriter.h"

#include "Tessel/Exceptions.h"
#include "Tessel/Metadata/DarkMetadataSet.h"
#include "Tessel/Metadata/MetadataSet.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "XMLBuilder/Partition2XML.h"
#include "XMLBuilder/ToXMLMetadataSetVisitor.h"
#include "XMLBuilder/WriterState.h"

#include <cstdint>
#include <vector>

namespace Tessel::XMLBuilder {

namespace {

using SetSequence = std::vector<Metadata::MetadataSet*>;

// Opens "groups:FloatingDarkMetadata" unless it is open, with the dark parsed groups
// reached before.
void openFloatingGroup(WriterState& state) {
    if (state.floatingGroupOpen)
        return;
    static const std::u16string groupName = domString(FLOATINGDARKMETADATA.c_str());
    static const std::u16string groupsNamespaceURI = domString(GROUPSNAMESPACEURI.c_str());
    state.output.startElement(groupsNamespaceURI.c_str(), groupName.c_str());
    state.floatingGroupOpen = true;
    for (const Metadata::MetadataSet* set : state.floating)
        appendMetadataSetHasDark(set, state.partition, state.output, state.prefixes);
    state.floating.clear();
}

// Writes every set no strong reference reaches from the Preface that this phase has
// not written yet, in order, into the floating group; what a written set reaches is
// written with it and skipped later.
void writeBrokenLinkSets(WriterState& state) {
    SetSequence order;
    const std::uint32_t brokenCount =
        state.partition->calculateSerializationOrder(order, true, false);
    TESSEL_ASSERT(brokenCount <= order.size());
    MetadataSetsList written;
    state.written = &written;
    for (auto it = order.end() - brokenCount; it != order.end(); ++it) {
        if (written.count(*it) != 0)
            continue;
        openFloatingGroup(state);
        ToXMLMetadataSetVisitor setWriter(state, true);
        (*it)->accept(setWriter);
    }
}

} // namespace

PrefixMap writeDocumentContent(const Metadata::PartitionMetadata& partition,
                               const Metadata::MetadataSet& start, bool nestedStrongReferences,
                               bool structuralOnly, XMLOutput& output) {
    PrefixMap prefixes;
    prefixes.try_emplace(getNamespaceURI().wchar(), getPrefix().wchar());
    MetadataSetsList written;
    WriterState state(&partition, output, nestedStrongReferences, structuralOnly, prefixes,
                      written);
    ToXMLMetadataSetVisitor setWriter(state, true);
    start.accept(setWriter);

    if (!state.floating.empty())
        openFloatingGroup(state);
    if (partition.darkBegin() != partition.darkEnd()) {
        openFloatingGroup(state);
        for (auto it = partition.darkBegin(); it != partition.darkEnd(); ++it)
            appendDarkMetadataSet(*it, output, prefixes);
    }
    writeBrokenLinkSets(state);
    if (state.floatingGroupOpen)
        output.endElement();
    output.declareNamespaces(prefixes);
    return prefixes;
}

} // namespace Tessel::XMLBuilder
