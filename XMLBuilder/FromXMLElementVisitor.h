#pragma once

// The element reader: fills one element (property) of a set from the XML node the set
// reader found for it. Simple values and the items of value collections go to the
// value text reader; references are resolved through the InstanceUID map, and sets
// written nested inside a reference property are created and read recursively.

#include "Tessel/Metadata/Visitors/NonConstElementVisitor.h"
#include "Tessel/Types/Identifiers.h"
#include "Tessel/Types/SimpleDataType.h"
#include "XMLBuilder/Export.h"
#include "XMLBuilder/ReadTree.h"

#include <xercesc/dom/DOMNode.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tessel::MetaMetadata {
class MetaElement;
}

namespace Tessel::XMLBuilder {
class ReadContext;
}

namespace Tessel {

class TESSEL_API FromXMLElementVisitor : public Metadata::Visitors::NonConstElementVisitor {
public:
    // Reads values of `metaElement`'s data type (of the Unknown type when it is null)
    // from the element `node` of the context's tree, or from `attribute` of it when
    // that is not null. Never fails.
    FromXMLElementVisitor(XMLBuilder::ReadTree::NodeId node,
                          const XMLBuilder::ReadTree::Attribute* attribute,
                          const MetaMetadata::MetaElement* metaElement,
                          XMLBuilder::ReadContext& context);
    ~FromXMLElementVisitor() override;

    // Gives the element the value the node holds; an empty node leaves it as it is.
    // Throws what resolveSimpleElement throws.
    void visit(Metadata::SimpleElement& element) override;

    // Give the element one item per child element of the node. Throws
    // Exceptions::InvalidLength "subElementSize == dataType -> serializedSize (): There
    // is a collection in the XML that contains an ARRAY or COLLECTION that contain
    // elements with different sizes." when items of a variable-size type differ in
    // size, and what resolveSimpleElement throws (located, outside a classic read).
    void visit(Metadata::ArrayElement& element) override;
    void visit(Metadata::BatchElement& element) override;

    // Resolves a reference written by InstanceUID ("_REF" ending the name of the
    // property's first child) through the context's InstanceUIDs, or creates and
    // reads the set nested in the node. A set element of no known set, or of a kind
    // the property does not refer to, is a problem of the context (an error of a
    // strict read). Throws what the core library throws for a target text that is no
    // UUID, and what reading the nested set throws.
    void visit(Metadata::ReferenceElement& element) override;

    // As for a single reference, once per child element; a node without children
    // gives a present, empty collection. Throws as visit(ReferenceElement&) does.
    void visit(Metadata::ArrayReferenceElement& element) override;
    void visit(Metadata::BatchReferenceElement& element) override;

private:
    XMLBuilder::ReadTree::NodeId node_;
    const XMLBuilder::ReadTree::Attribute* attribute_;
    const MetaMetadata::MetaElement* metaElement_;
    Types::Identifiers::Identifier dataType_;
    Types::Identifiers::Identifier dataSubType_;
    XMLBuilder::ReadContext& context_;
};

} // namespace Tessel

namespace Tessel::XMLBuilder {

// Where a value is read from: an element of a tree, or one of its attributes. With a
// context, the sub-elements a structured value uses are marked as used.
struct ValueNode {
    const ReadTree* tree;
    ReadTree::NodeId node;
    const ReadTree::Attribute* attribute = nullptr;
    ReadContext* context = nullptr;

    void use(ReadTree::NodeId child) const;
    // Marks the character data of `element` as read.
    void useText(ReadTree::NodeId element) const;
    ValueNode at(ReadTree::NodeId child) const { return ValueNode{tree, child, nullptr, context}; }
};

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
// XML metadata" (the JPEG 2000 wrapper element). Sub-elements are found by namespace
// URI (urn:SMPTE:Types:MXF, urn:SMPTE:S422MTypes:MXF) and local name, whatever their
// prefix.
TESSEL_API std::unique_ptr<Types::SimpleDataType>
resolveSimpleElement(Types::Identifiers::Identifier identifier, const ValueNode& node);
// The same for an element or attribute node of a DOM. Throws Exceptions::Assertion for
// a null node or a node of another type.
TESSEL_API std::unique_ptr<Types::SimpleDataType>
resolveSimpleElement(Types::Identifiers::Identifier identifier, const xercesc::DOMNode* node);

// The bytes of a byte dump: two hexadecimal digits (either letter case) per byte, no
// separators. An empty text gives no bytes. Throws Exceptions::InvalidFormat "Value
// has invalid Length" for a text of odd length (tested first) and "Value contains non
// Hexadecimal characters" for any other character than a hexadecimal digit.
TESSEL_API std::vector<std::uint8_t> retriveHexDataFromContent(const std::wstring& text);

} // namespace Tessel::XMLBuilder
