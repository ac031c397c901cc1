#pragma once

// Writes one simple value into the document: as the text of an element, as the value
// of an attribute, or as sub-elements of an element for the structured types.

#include "Tessel/Platform.h"
#include "Tessel/Types/Visitors/Visitor.h"
#include "XMLBuilder/Export.h"
#include "XMLBuilder/XMLBuilderUtils.h"
#include "XMLBuilder/XMLOutput.h"

#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMElement.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace Tessel {

namespace XMLBuilder {

class DOMOutput;

// Writes the bytes into the open element of `output` as one text of two upper-case
// hexadecimal digits per byte, without separators; an empty buffer gives an empty
// text. Throws what the output throws.
TESSEL_API void printBufferToElement(const std::uint8_t* bytes, std::uint64_t length,
                                     XMLBuilder::XMLOutput& output);

// The qualified names and namespaces of the sub-elements of the structured values.
struct StructuredValueNames;

} // namespace XMLBuilder

// Every visit throws xercesc::DOMException as the DOM does and passes on what the
// value's accessors throw. In attribute mode only UUID and reference values can be
// written; Unknown, DataValue and DataStream then throw Exceptions::Assertion
// "elementNode_ != 0", and other values are outside the contract.
class TESSEL_API ToXMLBaseTypeVisitor : public Types::Visitors::Visitor,
                                        public Platform::MallocAllocated {
public:
    // Element mode: values become text or sub-elements of the open element of
    // `output`. Binds "types" and "s422mTypes" in `prefixes` when unbound; the map is
    // not kept.
    ToXMLBaseTypeVisitor(XMLBuilder::XMLOutput& output, XMLBuilder::PrefixMap& prefixes);
    // Element mode for a writer that has bound the two type prefixes already.
    explicit ToXMLBaseTypeVisitor(XMLBuilder::XMLOutput& output);
    // Element mode on a DOM element: values become its text or sub-elements.
    ToXMLBaseTypeVisitor(xercesc::DOMElement* element, XMLBuilder::PrefixMap& prefixes);
    // Attribute mode: a UUID or reference becomes the value of `attribute`.
    explicit ToXMLBaseTypeVisitor(xercesc::DOMAttr* attribute);
    // Attribute mode: a UUID or reference becomes the text of `identifier`.
    explicit ToXMLBaseTypeVisitor(std::u16string& identifier);
    ~ToXMLBaseTypeVisitor() override;

    void visit(const Types::Array& value) override;
    void visit(const Types::Batch& value) override;
    void visit(const Types::Boolean& value) override;
    void visit(const Types::DataStream& value) override;
    void visit(const Types::Int16& value) override;
    void visit(const Types::Int32& value) override;
    void visit(const Types::Int64& value) override;
    void visit(const Types::Int8& value) override;
    void visit(const Types::ISO7String& value) override;
    void visit(const Types::Length& value) override;
    void visit(const Types::LocalTag& value) override;
    void visit(const Types::Orientation& value) override;
    void visit(const Types::Position& value) override;
    void visit(const Types::ProductVersion& value) override;
    void visit(const Types::Rational& value) override;
    void visit(const Types::RGBALayout& value) override;
    void visit(const Types::SignalStandard& value) override;
    void visit(const Types::Timestamp& value) override;
    void visit(const Types::UInt16& value) override;
    void visit(const Types::UInt32& value) override;
    void visit(const Types::UInt64& value) override;
    void visit(const Types::UInt8& value) override;
    void visit(const Types::UMID32& value) override;
    void visit(const Types::UMID64& value) override;
    void visit(const Types::UniversalLabel& value) override;
    void visit(const Types::UTF16& value) override;
    void visit(const Types::UTF16String& value) override;
    void visit(const Types::UUID& value) override;
    void visit(const Types::VersionType& value) override;
    void visit(const Types::Unknown& value) override;
    void visit(const Types::WeakReference& value) override;
    void visit(const Types::StrongReference& value) override;
    void visit(const Types::DataValue& value) override;
    void visit(const Types::J2KPictureComponent& value) override;
    void visit(const Types::J2KCodingStyleDefault& value) override;
    void visit(const Types::J2KQuantisationDefault& value) override;

    // Appends `length` bytes as one hexadecimal text node of the element (element mode
    // only; throws Exceptions::Assertion "elementNode_ != 0" otherwise).
    void printBuffer(const std::uint8_t* bytes, std::uint64_t length);

private:
    // An identifier's text: into the element if there is one, else into the attribute.
    void writeIdentifier(const std::u16string& text);
    // The output whose open element receives texts, byte dumps and structured values;
    // throws Exceptions::Assertion "elementNode_ != 0" in attribute mode.
    XMLBuilder::XMLOutput& targetElement() const;

    // Names of the structured values' sub-elements; null in attribute mode.
    const XMLBuilder::StructuredValueNames* names_;
    std::unique_ptr<XMLBuilder::DOMOutput> domOutput_;
    XMLBuilder::XMLOutput* elementNode_;
    xercesc::DOMAttr* attributeNode_;
    std::u16string* identifier_;
};

} // namespace Tessel
