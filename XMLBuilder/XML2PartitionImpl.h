#pragma once

// The working object of one XML-to-metadata read: it owns the call's parser (and
// through it the document), and its member operations are the reading steps.

#include "XMLBuilder/FromXMLMaps.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMLSParser.hpp>
#include <xercesc/dom/DOMNode.hpp>

#include <string>
#include <vector>

namespace Tessel::Metadata {
class MetadataSet;
class PartitionMetadata;
} // namespace Tessel::Metadata

namespace Tessel::MetaMetadata {
class Dictionary;
}

class XML2PartitionImpl {
public:
    using NodeList = std::vector<xercesc::DOMNode*>;
    using MetadataSetList = std::vector<Tessel::Metadata::MetadataSet*>;

    // Creates the call's synchronous parser from the initialised DOM implementation.
    // Throws what Xerces-C throws when it cannot create one.
    XML2PartitionImpl();
    // Releases the parser, and with it every document it loaded.
    ~XML2PartitionImpl();

    XML2PartitionImpl(const XML2PartitionImpl&) = delete;
    XML2PartitionImpl& operator=(const XML2PartitionImpl&) = delete;

    xercesc::DOMLSParser& parser() const noexcept { return *parser_; }

    // Fills `tagMap` with every set entry of `dictionary` under its "XMLTagName"; the
    // first entry met for a name stays.
    void loadXMLTag2SDKMap(const Tessel::MetaMetadata::Dictionary& dictionary,
                           Tessel::XMLBuilder::XMLTagMap& tagMap) const;

    // The element children of `context`, in document order.
    NodeList getTopLevelMetadataSets(xercesc::DOMDocument* document,
                                     xercesc::DOMNode* context) const;

    // Creates and reads one set per node of `nodes` whose local name is a set's tag
    // name, and reads the "groups:FloatingDarkMetadata" group; other nodes are
    // skipped. Returns the created sets in document order. Throws
    // Exceptions::Assertion "justCreatedSet != 0" when the partition creates no set for
    // a known entry, and whatever reading a set or a dark set throws; the sets created
    // before the failure stay in the partition.
    MetadataSetList processRootMetadataSets(xercesc::DOMDocument* document, NodeList nodes,
                                            Tessel::XMLBuilder::XMLTagMap& tagMap,
                                            Tessel::Metadata::PartitionMetadata* partition,
                                            Tessel::XMLBuilder::InstanceUIDRegistry& uidMap) const;

    // Reads the children of the floating group `group`: known sets as in
    // processRootMetadataSets (appended to `sets`), every other child as a dark set.
    // Throws as processRootMetadataSets and createDarkMetadataSet do.
    void processFloatingMetadataSets(xercesc::DOMDocument* document, xercesc::DOMNode* group,
                                     Tessel::Metadata::PartitionMetadata* partition,
                                     Tessel::XMLBuilder::InstanceUIDRegistry& uidMap,
                                     Tessel::XMLBuilder::XMLTagMap& tagMap,
                                     MetadataSetList& sets) const;

    // Adds to `partition` the dark set that `element` describes ("groups:Key",
    // "groups:BEROctetCount", the value bytes as hexadecimal text). Throws
    // Exceptions::Assertion "attrKey != 0" or "attrBER != 0" for a missing attribute,
    // what KLV::Key throws for a key text of another form, and what
    // checkDarkMetadataSetValue throws; the partition then gains nothing.
    void createDarkMetadataSet(xercesc::DOMNode* element,
                               Tessel::Metadata::PartitionMetadata* partition) const;

    // Checks that `value` is hexadecimal text of even length. Throws
    // Exceptions::InvalidFormat "DarkMetadataSet with key='<keyText>' value has invalid
    // Length" for an odd length (tested first) and "DarkMetadataSet with
    // key='<keyText>' value contains non Hexadecimal characters" otherwise.
    void checkDarkMetadataSetValue(const std::wstring& value, const std::string& keyText) const;

private:
    xercesc::DOMLSParser* parser_;
};
