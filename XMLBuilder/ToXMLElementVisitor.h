#pragma once

// Writes one element (property) of a metadata set into the set's element: simple
// values, arrays and batches of values, and references with the sets they lead to.

#include "Tessel/Metadata/Visitors/ElementVisitor.h"
#include "XMLBuilder/Export.h"
#include "XMLBuilder/XMLBuilderUtils.h"

#include <xercesc/dom/DOMElement.hpp>

#include <string>

namespace Tessel::Metadata {
class PartitionMetadata;
} // namespace Tessel::Metadata

namespace Tessel::XMLBuilder {

// The three names of an element node.
struct XMLNodeStruct {
    std::wstring tagName;
    std::wstring prefix;
    std::wstring namespaceURI;
};

// Every visit passes on xercesc::DOMException from the DOM and what the value writer
// and the core library throw. An empty array or batch whose attribute is misplaced or
// unknown throws Exceptions::Assertion "0".
class TESSEL_API ToXMLElementVisitor : public Metadata::Visitors::ElementVisitor {
public:
    // `parent` is the element of the set that owns the visited element; `structuralSet`
    // tells whether that set's key is a structural metadata set key.
    ToXMLElementVisitor(const Metadata::PartitionMetadata* partition, xercesc::DOMElement& parent,
                        bool nestedStrongReferences, bool structuralOnly, bool structuralSet,
                        PrefixMap& prefixes, MetadataSetsList& written);
    ~ToXMLElementVisitor() override = default;

    void visit(const Metadata::SimpleElement& element) override;
    void visit(const Metadata::ArrayElement& element) override;
    void visit(const Metadata::BatchElement& element) override;
    void visit(const Metadata::ReferenceElement& element) override;
    void visit(const Metadata::ArrayReferenceElement& element) override;
    void visit(const Metadata::BatchReferenceElement& element) override;

private:
    const Metadata::PartitionMetadata* partition_;
    xercesc::DOMElement& parent_;
    bool nestedStrongReferences_;
    bool structuralOnly_;
    bool structuralSet_;
    PrefixMap& prefixes_;
    MetadataSetsList& written_;
};

} // namespace Tessel::XMLBuilder
