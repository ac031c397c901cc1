/*
 * Writes a partition's metadata as XML events, and is meant to run twice. The survey sends the
 * events to an output that keeps nothing and collects the tags of the raw items met; the real pass
 * needs those tags in advance, because the primer entries stand at the head of the floating group,
 * before the content that uses them. Within a pass, the start set and what is written with it come
 * first, then the dark sets, then the sets no strong reference reaches. One WriterState carries
 * the open group, the prefixes and the tags through these steps.
 */
#include "XMLBuilder/DocumentWriter.h"

#include "Tessel/Exceptions.h"
#include "Tessel/Metadata/DarkMetadataSet.h"
#include "Tessel/Metadata/MetadataSet.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "XMLBuilder/Partition2XML.h"
#include "XMLBuilder/ToXMLMetadataSetVisitor.h"
#include "XMLBuilder/WriterState.h"

#include <cstdint>
#include <set>
#include <vector>

namespace Tessel::XMLBuilder {

namespace {

using SetSequence = std::vector<Metadata::MetadataSet*>;

// One "groups:PrimerEntry" per primer entry whose tag the raw bytes written hold, in
// tag order.
void writePrimerEntries(WriterState& state, const std::set<std::uint16_t>& tags) {
    static const std::wstring primerEntry = L"groups:PrimerEntry";
    static const std::wstring localTag = L"groups:LocalTag";
    static const std::wstring universalLabel = L"groups:UniversalLabel";
    // Returning before the prefix is bound keeps the document from declaring it on account of
    // entries that are not written.
    if (tags.empty())
        return;
    bindPrefixIfUnbound(GROUPSPREFIX, GROUPSNAMESPACEURI, state.prefixes);
    const std::u16string namespaceURI =
        domString(getNamespaceFromPrefix(GROUPSPREFIX, state.prefixes).c_str());
    // The loop runs over the primer, not over `tags`, so a tag the primer does not list gives no
    // entry.
    for (const auto& [tag, label] : state.partition->partitionDictionary()) {
        if (tags.count(tag) == 0)
            continue;
        state.output.startElement(namespaceURI.c_str(), domString(primerEntry.c_str()).c_str());
        state.output.attribute(
            namespaceURI.c_str(), domString(localTag.c_str()).c_str(),
            domString(Types::LocalTag(tag).toString(Types::DottedHexadecimal).c_str()).c_str());
        state.output.attribute(namespaceURI.c_str(), domString(universalLabel.c_str()).c_str(),
                               domString(label.toString(Types::DottedHexadecimal).c_str()).c_str());
        state.output.endElement();
    }
}

// Opens "groups:FloatingDarkMetadata" unless it is open: the primer entries first, then
// the dark parsed groups reached before.
void openFloatingGroup(WriterState& state, const std::set<std::uint16_t>& primerTags) {
    // Several steps may need the group, and whichever comes first opens it. The later calls return
    // here, so the primer entries are written once.
    if (state.floatingGroupOpen)
        return;
    static const std::u16string groupName = domString(FLOATINGDARKMETADATA.c_str());
    static const std::u16string groupsNamespaceURI = domString(GROUPSNAMESPACEURI.c_str());
    state.output.startElement(groupsNamespaceURI.c_str(), groupName.c_str());
    state.floatingGroupOpen = true;
    writePrimerEntries(state, primerTags);
    for (const Metadata::MetadataSet* set : state.floating) {
        // The tags are noted in both passes, but only those of the survey reach the primer
        // entries, which have already been written by this point.
        state.noteRawItems(*set);
        appendMetadataSetHasDark(set, state.partition, state.output, state.prefixes);
    }
    // These sets are now written, so the list is emptied to keep them from counting as still
    // waiting.
    state.floating.clear();
}

// Writes every set no strong reference reaches from the Preface that this phase has
// not written yet, in order, into the floating group; what a written set reaches is
// written with it and skipped later.
void writeBrokenLinkSets(WriterState& state, const std::set<std::uint16_t>& primerTags) {
    // The order ends with the broken-link sets, and `brokenCount` tells how many there are. With
    // 10 sets in the order and a count of 3, the loop below starts at index 7. The assertion keeps
    // that start from lying before the beginning.
    SetSequence order;
    const std::uint32_t brokenCount =
        state.partition->calculateSerializationOrder(order, true, false);
    TESSEL_ASSERT(brokenCount <= order.size());
    MetadataSetsList written;
    written.reserve(order.size());
    // This phase keeps its own list, so what earlier phases wrote does not hold back a set here.
    // The state points at a local from now on, so no set may be written through it after this
    // function returns.
    state.written = &written;
    for (auto it = order.end() - brokenCount; it != order.end(); ++it) {
        if (written.count(*it) != 0)
            continue;
        // Opened only once there is a set to write, so a partition without broken links gets no
        // empty group from this phase.
        openFloatingGroup(state, primerTags);
        ToXMLMetadataSetVisitor setWriter(state, true);
        (*it)->accept(setWriter);
    }
}

// Writes the content into the open document element of `output`, the floating group
// naming `primerTags` first; returns what was written.
DocumentSurvey writeContent(const Metadata::PartitionMetadata& partition,
                            const Metadata::MetadataSet& start, bool nestedStrongReferences,
                            bool structuralOnly, const std::set<std::uint16_t>& primerTags,
                            XMLOutput& output) {
    DocumentSurvey result;
    // The main namespace gets its prefix before any set is visited, so it is already in the map
    // when the writing starts.
    result.prefixes.try_emplace(getNamespaceURI().wchar(), getPrefix().wchar());
    MetadataSetsList written;
    written.reserve(partition.size());
    WriterState state(&partition, output, nestedStrongReferences, structuralOnly, result.prefixes,
                      written);
    ToXMLMetadataSetVisitor setWriter(state, true);
    start.accept(setWriter);

    // Dark groups met during the first phase, or primer entries to name, are reason enough to open
    // the group, even with no dark sets or broken links.
    if (!state.floating.empty() || !primerTags.empty())
        openFloatingGroup(state, primerTags);
    if (partition.darkBegin() != partition.darkEnd()) {
        openFloatingGroup(state, primerTags);
        for (auto it = partition.darkBegin(); it != partition.darkEnd(); ++it) {
            state.noteRawItems(**it);
            appendDarkMetadataSet(*it, output, result.prefixes);
        }
    }
    writeBrokenLinkSets(state, primerTags);
    // The group stays open across the phases above so that they share it, and is closed once here
    // if any of them opened it.
    if (state.floatingGroupOpen)
        output.endElement();
    // Prefixes are bound while the content is written, so the map is complete only now. The
    // floating group has to be closed first, so that the declarations go on the document element.
    output.declareNamespaces(result.prefixes);
    result.rawItemTags = std::move(state.rawItemTags);
    return result;
}

// Keeps nothing: a dry run of the writer.
class NullOutput : public XMLOutput {
public:
    void startElement(const XMLCh*, const XMLCh*) override {}
    void attribute(const XMLCh*, const XMLCh*, const XMLCh*) override {}
    void text(const XMLCh*, std::size_t) override {}
    void endElement() override {}
    void declareNamespaces(const PrefixMap&) override {}
    bool keepsText() const override { return false; }
};

} // namespace

// Passes no primer tags, since finding them is the purpose of this pass. Its result is what
// writeDocumentContent takes as `survey`.
DocumentSurvey surveyDocument(const Metadata::PartitionMetadata& partition,
                              const Metadata::MetadataSet& start, bool nestedStrongReferences,
                              bool structuralOnly) {
    NullOutput output;
    return writeContent(partition, start, nestedStrongReferences, structuralOnly, {}, output);
}

// The survey must come from the same partition, start set and flags, or the primer entries will
// not match the raw items written. Only its tags are used: the prefixes are bound afresh in this
// pass.
void writeDocumentContent(const Metadata::PartitionMetadata& partition,
                          const Metadata::MetadataSet& start, bool nestedStrongReferences,
                          bool structuralOnly, const DocumentSurvey& survey, XMLOutput& output) {
    writeContent(partition, start, nestedStrongReferences, structuralOnly, survey.rawItemTags,
                 output);
}

} // namespace Tessel::XMLBuilder
