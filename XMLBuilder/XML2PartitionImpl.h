#pragma once

// The reading steps of one XML-to-metadata read over its read tree: the sets at the
// top of the document, the floating group with its dark sets and primer entries.

#include "XMLBuilder/ReadTree.h"

#include <string>
#include <vector>

namespace Tessel::Metadata {
class MetadataSet;
} // namespace Tessel::Metadata

namespace Tessel::XMLBuilder {
class ReadContext;
}

class XML2PartitionImpl {
public:
    using NodeId = Tessel::XMLBuilder::ReadTree::NodeId;
    using MetadataSetList = std::vector<Tessel::Metadata::MetadataSet*>;

    explicit XML2PartitionImpl(Tessel::XMLBuilder::ReadContext& context) : context_(context) {}

    XML2PartitionImpl(const XML2PartitionImpl&) = delete;
    XML2PartitionImpl& operator=(const XML2PartitionImpl&) = delete;

    // Creates and reads one set per child of the document element whose name is a set's
    // (by namespace URI and local name, else by local name as a problem of the
    // context), and reads the "groups:FloatingDarkMetadata" group; other children are
    // problems of the context and skipped. Returns the created sets in document order.
    // Throws Exceptions::Assertion "justCreatedSet != 0" when the partition creates no
    // set for a known entry, and whatever reading a set or a dark set throws; the sets
    // created before the failure stay in the partition.
    MetadataSetList processRootMetadataSets();

    // Reads the children of the floating group `group`: known sets as in
    // processRootMetadataSets (appended to `sets`), "groups:PrimerEntry" elements into
    // the partition's primer, every other child as a dark set. Throws as
    // processRootMetadataSets, createDarkMetadataSet and readPrimerEntry do.
    void processFloatingMetadataSets(NodeId group, MetadataSetList& sets);

    // Adds to the partition the dark set that `element` describes ("groups:Key",
    // "groups:BEROctetCount", the value bytes as hexadecimal text). Throws, in a
    // classic read, Exceptions::Assertion "attrKey != 0" or "attrBER != 0" for a
    // missing attribute (else DocumentError), what KLV::Key throws for a key text of
    // another form, and what checkDarkMetadataSetValue throws; the partition then
    // gains nothing.
    void createDarkMetadataSet(NodeId element);

    // Puts the local tag and label pair of `element` ("groups:LocalTag",
    // "groups:UniversalLabel") into the partition's primer. A missing attribute, a tag
    // given another label before, or a static tag the dictionary gives another label
    // are problems of the context. Throws what the core library throws for a tag or
    // label text of another form (located).
    void readPrimerEntry(NodeId element);

    // Checks that `value` is hexadecimal text of even length. Throws
    // Exceptions::InvalidFormat "DarkMetadataSet with key='<keyText>' value has invalid
    // Length" for an odd length (tested first) and "DarkMetadataSet with
    // key='<keyText>' value contains non Hexadecimal characters" otherwise.
    void checkDarkMetadataSetValue(const std::wstring& value, const std::string& keyText) const;

private:
    // The set the child `node` of the document element or of the floating group
    // names, created and read; null when it names none.
    Tessel::Metadata::MetadataSet* readSetElement(NodeId node);

    Tessel::XMLBuilder::ReadContext& context_;
};
