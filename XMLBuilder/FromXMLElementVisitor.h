#pragma once

// The element reader: fills one element (property) of a set from the XML node the set
// reader found for it. Simple values and the items of value collections go to the
// value text reader; references are resolved through the InstanceUID map, and sets
// written nested inside a reference property are created and read recursively.

#include "Tessel/Metadata/Visitors/NonConstElementVisitor.h"
#include "Tessel/Types/Identifiers.h"
#include "Tessel/Types/SimpleDataType.h"
#include "XMLBuilder/Export.h"
#include "XMLBuilder/FromXMLMaps.h"

#include <xercesc/dom/DOMNode.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tessel::MetaMetadata {
class MetaElement;
}

namespace Tessel::Metadata {
class PartitionMetadata;
}

namespace Tessel {

class TESSEL_API FromXMLElementVisitor : public Metadata::Visitors::NonConstElementVisitor {
public:
    // Reads from `node` (a property element, an extension element or an attribute
    // node) values of `metaElement`'s data type, or of the Unknown type when
    // `metaElement` is null. Never fails.
    FromXMLElementVisitor(xercesc::DOMNode* node, const MetaMetadata::MetaElement* metaElement,
                          Metadata::PartitionMetadata* partition, XMLBuilder::XMLTagMap& tagMap,
                          XMLBuilder::InstanceUIDMap& uidMap);
    ~FromXMLElementVisitor() override;

    // Gives the element the value the node holds; an empty node leaves it as it is.
    // Throws what resolveSimpleElement throws.
    void visit(Metadata::SimpleElement& element) override;

    // Give the element one item per child element of the node. Throws
    // Exceptions::InvalidLength "subElementSize == dataType -> serializedSize (): There
    // is a collection in the XML that contains an ARRAY or COLLECTION that contain
    // elements with different sizes." when items of a variable-size type differ in
    // size, and what resolveSimpleElement throws.
    void visit(Metadata::ArrayElement& element) override;
    void visit(Metadata::BatchElement& element) override;

    // Resolves a reference written by InstanceUID ("_REF" in the child's name) through
    // the InstanceUID map, or creates and reads the set nested in the node. Throws
    // Exceptions::Assertion "justCreatedSet != 0" when the partition creates no set for
    // a known tag, what the core library throws for a target text that is no UUID,
    // and what reading the nested set throws.
    void visit(Metadata::ReferenceElement& element) override;

    // As for a single reference, once per child element; a node without children
    // gives a present, empty collection. Throws as visit(ReferenceElement&) does.
    void visit(Metadata::ArrayReferenceElement& element) override;
    void visit(Metadata::BatchReferenceElement& element) override;

private:
    xercesc::DOMNode* node_;
    XMLBuilder::XMLTagMap& tagMap_;
    Types::Identifiers::Identifier dataType_;
    Types::Identifiers::Identifier dataSubType_;
    Metadata::PartitionMetadata* partition_;
    XMLBuilder::InstanceUIDMap& uidMap_;
};

} // namespace Tessel

namespace Tessel::XMLBuilder {

// The value of type `identifier` that `node` holds: an attribute's value, or the text
// (or, for Rational, ProductVersion, Timestamp, RGBALayout and the JPEG 2000 values,
// the sub-elements) of an element. Empty when the element has no child node at all,
// and for the types without a text form of their own (references, arrays, batches,
// unassigned identifiers).
// Throws Exceptions::InvalidFormat for a text without the type's form: a number
// "'<text>' in <node name> is not a decimal number", "... is out of range (<lowest>
// to <highest>)" or "... is negative, an unsigned number is expected"; a byte dump as
// retriveHexDataFromContent; an identifier as the core library's text constructors.
// A missing part of a structured value fails with Exceptions::InvalidFormat
// "<condition>: No '<part>' element in XML metadata" (Timestamp parts, tested in the
// order Second, mSec4, Year, Month, Day, Hour, Minute, and the parts of the JPEG 2000
// values) or "domComponentElement != 0: No '<component>' element from '<property>' in
// XML metadata" (the JPEG 2000 wrapper element). A sub-element prefix ("types",
// "s422mTypes") that the document element does not declare raises
// xercesc::DOMException NAMESPACE_ERR.
TESSEL_API std::unique_ptr<Types::SimpleDataType>
resolveSimpleElement(Types::Identifiers::Identifier identifier, const xercesc::DOMNode* node);

// The bytes of a byte dump: two hexadecimal digits (either letter case) per byte, no
// separators. An empty text gives no bytes. Throws Exceptions::InvalidFormat "Value
// has invalid Length" for a text of odd length (tested first) and "Value contains non
// Hexadecimal characters" for any other character than a hexadecimal digit.
TESSEL_API std::vector<std::uint8_t> retriveHexDataFromContent(const std::wstring& text);

} // namespace Tessel::XMLBuilder
