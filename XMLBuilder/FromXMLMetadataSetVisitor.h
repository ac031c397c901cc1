#pragma once

// The metadata set reader: fills a set that the partition has just created from the
// element of the read tree that describes it (its InstanceUID, its properties found
// by namespace URI and local name, its extension elements).

#include "Tessel/Metadata/Visitors/NonConstMetadataSetVisitor.h"
#include "XMLBuilder/Export.h"
#include "XMLBuilder/ReadTree.h"

namespace Tessel::MetaMetadata {
class MetaMetadataSet;
} // namespace Tessel::MetaMetadata

namespace Tessel::Metadata {
class Element;
class MetadataSet;
} // namespace Tessel::Metadata

namespace Tessel::XMLBuilder {
class ReadContext;

// The set entry an element names: by namespace URI and local name; else (reported as
// a problem of the context) the first entry with its local name in another
// namespace; null when none has it.
const MetaMetadata::MetaMetadataSet* setEntryOf(ReadContext& context, ReadTree::NodeId node);

// Creates in the context's partition a set of `entry`'s key and reads it from `node`;
// the set stays in the partition when reading fails. A second Preface is a problem of
// the context. Throws Exceptions::Assertion "justCreatedSet != 0" when the partition
// creates no set for the entry, and what FromXMLMetadataSetVisitor::visit throws.
Metadata::MetadataSet* readMetadataSet(ReadContext& context, ReadTree::NodeId node,
                                       const MetaMetadata::MetaMetadataSet& entry);

} // namespace Tessel::XMLBuilder

namespace Tessel {

class TESSEL_API FromXMLMetadataSetVisitor : public Metadata::Visitors::NonConstMetadataSetVisitor {
public:
    // Reads into a set of the context's partition from the set element `node`.
    FromXMLMetadataSetVisitor(XMLBuilder::ReadTree::NodeId node, XMLBuilder::ReadContext& context);
    ~FromXMLMetadataSetVisitor() override;

    // Fills `set`: its InstanceUID through the context's InstanceUIDs, its
    // GenerationUID, each described property from the first child element naming it,
    // then the extension elements. Missing attributes and children leave the elements
    // as they are (a missing required one is a warning); an unknown, misplaced or
    // repeated property is a problem of the context. Throws what the element reader
    // throws (value texts, nested sets), Exceptions::Assertion "!ul.empty ()" in a
    // classic read (else DocumentError) for an unknown extension element without
    // "groups:StaticLocalTag" and "groups:UniversalLabel", and what the core library
    // throws for an InstanceUID, label or local tag text of another form (located,
    // outside a classic read). The set keeps what was filled before the failure.
    void visit(Metadata::MetadataSet& set) override;

private:
    void readInstanceUID(Metadata::MetadataSet& set, const XMLBuilder::ReadTree::Attribute& uid);
    void readExtensionElements(Metadata::MetadataSet& set, XMLBuilder::ReadTree::NodeId group);
    void readExtensionElement(Metadata::MetadataSet& set, XMLBuilder::ReadTree::NodeId node);
    // A value too long for a local set item cannot be kept: a problem at `node`, the
    // element dropped when the read goes on.
    void checkFitsAnItem(Metadata::Element& element, XMLBuilder::ReadTree::NodeId node);

    XMLBuilder::ReadTree::NodeId node_;
    XMLBuilder::ReadContext& context_;
};

} // namespace Tessel
