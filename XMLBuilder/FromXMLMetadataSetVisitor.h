#pragma once

// The metadata set reader: fills a set that the partition has just created from the
// XML element that describes it (its InstanceUID, its properties found by namespace
// and local name, its extension elements).

#include "Tessel/Metadata/Visitors/NonConstMetadataSetVisitor.h"
#include "XMLBuilder/Export.h"
#include "XMLBuilder/FromXMLMaps.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMNode.hpp>

#include <map>
#include <optional>
#include <string>

namespace Tessel::MetaMetadata {
class Dictionary;
} // namespace Tessel::MetaMetadata

namespace Tessel::Metadata {
class MetadataSet;
class PartitionMetadata;
} // namespace Tessel::Metadata

namespace Tessel {

class TESSEL_API FromXMLMetadataSetVisitor : public Metadata::Visitors::NonConstMetadataSetVisitor {
public:
    // Reads into sets of `partition` from `domElement`, the set's element. Throws
    // Exceptions::Assertion "domElement_ != 0" when `domElement` is null.
    FromXMLMetadataSetVisitor(xercesc::DOMNode* domElement, XMLBuilder::XMLTagMap& tagMap,
                              Metadata::PartitionMetadata* partition,
                              XMLBuilder::InstanceUIDMap& uidMap);
    ~FromXMLMetadataSetVisitor() override;

    // Fills `set`: its InstanceUID through the InstanceUID map, its GenerationUID, the
    // first child element of each of its other elements, then its extension elements.
    // Missing attributes and children leave the elements as they are. Throws what the
    // element reader throws (value texts, nested sets), Exceptions::Assertion "!ul.empty
    // ()" for an unknown extension element without "groups:StaticLocalTag" and
    // "groups:UniversalLabel", what the core library throws for an InstanceUID, label
    // or local tag text of another form, and xercesc::DOMException for a prefix the
    // queries cannot resolve. The set keeps what was filled before the failure.
    void visit(Metadata::MetadataSet& set) override;

    // Reads the children of the set element's "groups:ExtensionElements" child, when
    // "groups" is declared in scope there. Throws as visit does.
    void parsePossibleExtensionElements(Metadata::MetadataSet& set);

    // Adds to `set` the invalid element that `node` describes: misplaced when the
    // dictionary knows its namespace and local name, unknown otherwise. Throws as
    // visit does.
    void processSingleExtensionElement(Metadata::MetadataSet& set, xercesc::DOMNode* node,
                                       xercesc::DOMDocument* document,
                                       MetaMetadata::Dictionary* dictionary);

private:
    // The namespace URI that `prefix` has in scope at the set element, or none; looked
    // up once per prefix, since a set element can stand deep in a nested document and
    // each look-up climbs to the declarations at its top.
    const std::optional<std::u16string>& namespaceURIInScope(const std::u16string& prefix);

    xercesc::DOMNode* domElement_;
    XMLBuilder::XMLTagMap& tagMap_;
    Metadata::PartitionMetadata* partition_;
    XMLBuilder::InstanceUIDMap& uidMap_;
    std::map<std::u16string, std::optional<std::u16string>> namespaceURIs_;
};

} // namespace Tessel
