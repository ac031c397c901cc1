/*
 * Writes one typed metadata value into a DOM tree, as text, as an attribute value or as child
 * elements. Each visit overload picks the textual form of its value and hands it to small helpers,
 * which create the nodes through the target's owner document. The constructor fixes the mode: with
 * an element every kind of value can be written, with an attribute just the identifiers that pass
 * through writeIdentifier. All other single values ask targetElement for their destination first,
 * and that call throws in attribute mode. Arrays and batches send their items back through the
 * same visitor, so the items share one target.
 */
#include "XMLBuilder/ToXMLBaseTypeVisitor.h"

#include "Tessel/Exceptions.h"
#include "Tessel/Types/Array.h"
#include "Tessel/Types/Batch.h"
#include "Tessel/Types/Boolean.h"
#include "Tessel/Types/DataStream.h"
#include "Tessel/Types/DataValue.h"
#include "Tessel/Types/ISO7String.h"
#include "Tessel/Types/Int16.h"
#include "Tessel/Types/Int32.h"
#include "Tessel/Types/Int64.h"
#include "Tessel/Types/Int8.h"
#include "Tessel/Types/J2KCodingStyleDefault.h"
#include "Tessel/Types/J2KPictureComponent.h"
#include "Tessel/Types/J2KQuantisationDefault.h"
#include "Tessel/Types/Length.h"
#include "Tessel/Types/LocalTag.h"
#include "Tessel/Types/Orientation.h"
#include "Tessel/Types/Position.h"
#include "Tessel/Types/ProductVersion.h"
#include "Tessel/Types/RGBALayout.h"
#include "Tessel/Types/Rational.h"
#include "Tessel/Types/SignalStandard.h"
#include "Tessel/Types/StrongReference.h"
#include "Tessel/Types/Timestamp.h"
#include "Tessel/Types/UInt16.h"
#include "Tessel/Types/UInt32.h"
#include "Tessel/Types/UInt64.h"
#include "Tessel/Types/UInt8.h"
#include "Tessel/Types/UMID32.h"
#include "Tessel/Types/UMID64.h"
#include "Tessel/Types/UTF16.h"
#include "Tessel/Types/UTF16String.h"
#include "Tessel/Types/UUID.h"
#include "Tessel/Types/UniversalLabel.h"
#include "Tessel/Types/Unknown.h"
#include "Tessel/Types/VersionType.h"
#include "Tessel/Types/WeakReference.h"
#include "XMLUtils/UnicodeString.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMText.hpp>

#include <charconv>
#include <string>
#include <type_traits>
#include <vector>

namespace Tessel {

namespace XMLBuilder {

// The prefixes are spelled out inside these literals, so they have to agree with TYPESPREFIX and
// S422MTYPESPREFIX, which the element-mode constructor binds to the same two namespace URIs.
// Changing one side alone would leave sub-elements with a prefix the map doesn't know.
struct StructuredValueNames {
    XMLUtils::UnicodeString denominator{L"types:Denominator"};
    XMLUtils::UnicodeString numerator{L"types:Numerator"};
    XMLUtils::UnicodeString major{L"types:Major"};
    XMLUtils::UnicodeString minor{L"types:Minor"};
    XMLUtils::UnicodeString patch{L"types:Patch"};
    XMLUtils::UnicodeString build{L"types:Build"};
    XMLUtils::UnicodeString release{L"types:Release"};
    XMLUtils::UnicodeString year{L"types:Year"};
    XMLUtils::UnicodeString month{L"types:Month"};
    XMLUtils::UnicodeString day{L"types:Day"};
    XMLUtils::UnicodeString hour{L"types:Hour"};
    XMLUtils::UnicodeString minute{L"types:Minute"};
    XMLUtils::UnicodeString second{L"types:Second"};
    XMLUtils::UnicodeString mSec4{L"types:mSec4"};
    XMLUtils::UnicodeString rgbaComponent{L"types:RGBAComponent"};
    XMLUtils::UnicodeString code{L"types:Code"};
    XMLUtils::UnicodeString depth{L"types:Depth"};
    XMLUtils::UnicodeString typesNamespaceURI{TYPESNAMESPACEURI.c_str()};
    XMLUtils::UnicodeString j2kPictureComponent{L"s422mTypes:J2KPictureComponent"};
    XMLUtils::UnicodeString ssizi{L"s422mTypes:Ssizi"};
    XMLUtils::UnicodeString xRSizi{L"s422mTypes:XRSizi"};
    XMLUtils::UnicodeString yRSizi{L"s422mTypes:YRSizi"};
    XMLUtils::UnicodeString j2kCodingStyleDefault{L"s422mTypes:J2KCodingStyleDefault"};
    XMLUtils::UnicodeString scod{L"s422mTypes:Scod"};
    XMLUtils::UnicodeString sGcod{L"s422mTypes:SGcod"};
    XMLUtils::UnicodeString spcod{L"s422mTypes:Spcod"};
    XMLUtils::UnicodeString j2kQuantisationDefault{L"s422mTypes:J2KQuantisationDefault"};
    XMLUtils::UnicodeString sqcd{L"s422mTypes:Sqcd"};
    XMLUtils::UnicodeString sPgcd{L"s422mTypes:SPgcd"};
    XMLUtils::UnicodeString s422mTypesNamespaceURI{S422MTYPESNAMESPACEURI.c_str()};
};

void printBufferToElement(const std::uint8_t* bytes, std::uint64_t length,
                          xercesc::DOMElement& element) {
    static constexpr char16_t digits[] = u"0123456789ABCDEF";
    // Two UTF-16 units per byte and one for the terminator: 3 bytes need 7 units. The extra unit
    // also keeps the vector non-empty for a zero length, so data() then points at a valid empty
    // string.
    std::vector<XMLCh> text(length * 2 + 1);
    for (std::uint64_t index = 0; index < length; ++index) {
        // The high four bits come first, so the byte 0x2B becomes "2" and then "B" and the text
        // reads in the usual hexadecimal order.
        text[2 * index] = digits[bytes[index] >> 4];
        text[2 * index + 1] = digits[bytes[index] & 0x0F];
    }
    // createTextNode gets no length and reads up to this zero.
    text[length * 2] = 0;
    // The node has to come from the element's own document, because the DOM refuses to append a
    // node that belongs to another one.
    element.appendChild(element.getOwnerDocument()->createTextNode(text.data()));
}

} // namespace XMLBuilder

namespace {

// Built on the first call and shared by all element-mode visitors. Initialisation of a local
// static is thread-safe, and the object lives until the program ends, so the pointer a visitor
// keeps in names_ stays valid.
const XMLBuilder::StructuredValueNames& structuredValueNames() {
    static const XMLBuilder::StructuredValueNames names;
    return names;
}

// Adds a text node after whatever the element already holds, so repeated writes accumulate.
// Callers pass stack buffers and temporaries, which works because Xerces copies the characters
// into the document.
void appendText(xercesc::DOMElement& element, const XMLCh* text) {
    element.appendChild(element.getOwnerDocument()->createTextNode(text));
}

// Passing c_str() means the text ends at the first zero character, even if the string is longer.
// The converted string is a temporary that lives until the end of the full expression, so its
// pointer is valid throughout the call.
void writeElementToDocument(xercesc::DOMElement& element, const std::wstring& text) {
    appendText(element, XMLBuilder::domString(text.c_str()).c_str());
}

// Narrow counterpart for 7-bit strings, with the same stop at the first zero character.
void writeElementToDocument(xercesc::DOMElement& element, const std::string& text) {
    appendText(element, XMLBuilder::domString(text.c_str()).c_str());
}

// setValue replaces the old value, unlike appendText: if several identifiers are written to one
// attribute, the last one remains.
void writeAttributeToDocument(xercesc::DOMAttr& attribute, const std::wstring& text) {
    attribute.setValue(XMLBuilder::domString(text.c_str()).c_str());
}

// A number in base 10, digits only, "-" for negative values; 8-bit values as numbers.
template <typename Integer>
void writeNumber(xercesc::DOMElement& element, Integer number) {
    // Rejects enumerations and floating-point values at compile time; callers must cast an
    // enumeration to an integer first.
    static_assert(std::is_integral_v<Integer>);
    using Widened = std::conditional_t<std::is_signed_v<Integer>, long long, unsigned long long>;
    // The longest 64-bit results, "-9223372036854775808" and "18446744073709551615", have 20
    // characters, so to_chars can't run out of room and the terminator still fits in the second
    // buffer.
    char digits[24];
    // Widening keeps the signedness, so an 8-bit -5 gives "-5" and an unsigned 65 gives "65".
    // to_chars ignores the locale, so no grouping marks appear, and it writes no terminator; the
    // returned pointer marks the end.
    const auto end =
        std::to_chars(digits, digits + sizeof digits, static_cast<Widened>(number)).ptr;
    XMLCh text[24];
    std::size_t length = 0;
    // Digits and the minus sign have the same codes in ASCII and UTF-16, so a cast per character
    // replaces a transcoding step.
    for (const char* digit = digits; digit != end; ++digit)
        text[length++] = static_cast<XMLCh>(*digit);
    text[length] = 0;
    appendText(element, text);
}

// Attaches the new element before it is filled, so the order of the calls is the order of the
// children in the document.
xercesc::DOMElement& appendSubElement(xercesc::DOMElement& parent,
                                      const XMLUtils::UnicodeString& namespaceURI,
                                      const XMLUtils::UnicodeString& qualifiedName) {
    xercesc::DOMElement* child =
        parent.getOwnerDocument()->createElementNS(namespaceURI.utf16(), qualifiedName.utf16());
    parent.appendChild(child);
    return *child;
}

// Integer is deduced from the accessor's return type, so a field's signedness carries through to
// writeNumber.
template <typename Integer>
void appendNumberElement(xercesc::DOMElement& parent, const XMLUtils::UnicodeString& namespaceURI,
                         const XMLUtils::UnicodeString& qualifiedName, Integer number) {
    writeNumber(appendSubElement(parent, namespaceURI, qualifiedName), number);
}

// Works for any type with rawData() and serializedSize(); the two must describe the same bytes,
// since the dump reads exactly that many.
template <typename Buffer>
void appendByteDumpElement(xercesc::DOMElement& parent, const XMLUtils::UnicodeString& namespaceURI,
                           const XMLUtils::UnicodeString& qualifiedName, const Buffer& buffer) {
    XMLBuilder::printBufferToElement(buffer.rawData(), buffer.serializedSize(),
                                     appendSubElement(parent, namespaceURI, qualifiedName));
}

} // namespace

ToXMLBaseTypeVisitor::ToXMLBaseTypeVisitor(xercesc::DOMElement* element,
                                           XMLBuilder::PrefixMap& prefixes)
    : names_(&structuredValueNames()), elementNode_(element), attributeNode_(nullptr) {
    // Both prefixes are bound here, before the kind of value is known, so the map may gain one
    // that no sub-element ends up using.
    XMLBuilder::bindPrefixIfUnbound(XMLBuilder::TYPESPREFIX, XMLBuilder::TYPESNAMESPACEURI,
                                    prefixes);
    XMLBuilder::bindPrefixIfUnbound(XMLBuilder::S422MTYPESPREFIX,
                                    XMLBuilder::S422MTYPESNAMESPACEURI, prefixes);
}

// names_ can stay null because each structured visit calls targetElement, which throws in this
// mode, before it dereferences names_. Keep that order when adding a visit.
ToXMLBaseTypeVisitor::ToXMLBaseTypeVisitor(xercesc::DOMAttr* attribute)
    : names_(nullptr), elementNode_(nullptr), attributeNode_(attribute) {
}

// The element and attribute are plain pointers that aren't released here; they belong to their
// document, which must outlive the visitor's use.
ToXMLBaseTypeVisitor::~ToXMLBaseTypeVisitor() = default;

xercesc::DOMElement& ToXMLBaseTypeVisitor::targetElement() const {
    if (!elementNode_)
        throw Exceptions::Assertion(L"elementNode_ != 0", __FILE__, __LINE__);
    return *elementNode_;
}

// The element wins if present. With neither target, as after a null pointer was passed to a
// constructor, nothing is written and nothing is thrown.
void ToXMLBaseTypeVisitor::writeIdentifier(const std::wstring& text) {
    if (elementNode_)
        writeElementToDocument(*elementNode_, text);
    else if (attributeNode_)
        writeAttributeToDocument(*attributeNode_, text);
}

void ToXMLBaseTypeVisitor::printBuffer(const std::uint8_t* bytes, std::uint64_t length) {
    XMLBuilder::printBufferToElement(bytes, length, targetElement());
}

// Each item is dispatched back to this visitor, so its output lands in the same target in index
// order with nothing placed between items. An empty array writes nothing and never reaches
// targetElement, so it doesn't throw in attribute mode either.
void ToXMLBaseTypeVisitor::visit(const Types::Array& value) {
    for (unsigned int position = 0; position < value.size(); ++position)
        value.at(position).accept(*this);
}

// Same path as for an array: shared target, index order, no output when empty.
void ToXMLBaseTypeVisitor::visit(const Types::Batch& value) {
    for (unsigned int position = 0; position < value.size(); ++position)
        value.at(position).accept(*this);
}

// Written as "1" or "0", not as the words true and false.
void ToXMLBaseTypeVisitor::visit(const Types::Boolean& value) {
    writeNumber(targetElement(), value.value() ? 1 : 0);
}

void ToXMLBaseTypeVisitor::visit(const Types::DataStream& value) {
    printBuffer(value.rawData(), value.serializedSize());
}

void ToXMLBaseTypeVisitor::visit(const Types::Int16& value) {
    writeNumber(targetElement(), value.value());
}

void ToXMLBaseTypeVisitor::visit(const Types::Int32& value) {
    writeNumber(targetElement(), value.value());
}

void ToXMLBaseTypeVisitor::visit(const Types::Int64& value) {
    writeNumber(targetElement(), value.value());
}

void ToXMLBaseTypeVisitor::visit(const Types::Int8& value) {
    writeNumber(targetElement(), value.value());
}

void ToXMLBaseTypeVisitor::visit(const Types::ISO7String& value) {
    writeElementToDocument(targetElement(), std::string(value.value()));
}

// The qualified call takes the stored 64-bit number straight from the base class, whatever the
// derived type declares under the same name.
void ToXMLBaseTypeVisitor::visit(const Types::Length& value) {
    writeNumber(targetElement(), value.Int64::value());
}

void ToXMLBaseTypeVisitor::visit(const Types::LocalTag& value) {
    writeElementToDocument(targetElement(), value.toString(Types::DottedHexadecimal));
}

// Taken from the UInt8 base, so the numeric code is written and not a descriptive name.
void ToXMLBaseTypeVisitor::visit(const Types::Orientation& value) {
    writeNumber(targetElement(), value.UInt8::value());
}

void ToXMLBaseTypeVisitor::visit(const Types::Position& value) {
    writeNumber(targetElement(), value.Int64::value());
}

void ToXMLBaseTypeVisitor::visit(const Types::ProductVersion& value) {
    xercesc::DOMElement& element = targetElement();
    const auto& names = *names_;
    appendNumberElement(element, names.typesNamespaceURI, names.major, value.major());
    appendNumberElement(element, names.typesNamespaceURI, names.minor, value.minor());
    appendNumberElement(element, names.typesNamespaceURI, names.patch, value.patch());
    appendNumberElement(element, names.typesNamespaceURI, names.build, value.build());
    // The cast supplies the integral type that writeNumber's static_assert demands, so the release
    // appears as a number.
    appendNumberElement(element, names.typesNamespaceURI, names.release,
                        static_cast<int>(value.releaseVersion()));
}

// Both parts are written as stored, without reducing or dividing: 50/2 stays 50 and 2, and a zero
// denominator needs no special case.
void ToXMLBaseTypeVisitor::visit(const Types::Rational& value) {
    xercesc::DOMElement& element = targetElement();
    const auto& names = *names_;
    appendNumberElement(element, names.typesNamespaceURI, names.numerator, value.numerator());
    appendNumberElement(element, names.typesNamespaceURI, names.denominator, value.denominator());
}

void ToXMLBaseTypeVisitor::visit(const Types::RGBALayout& value) {
    xercesc::DOMElement& element = targetElement();
    const auto& names = *names_;
    // All five positions are written, with no test for unused ones, so the element always receives
    // five components and a component's index can be told from its place.
    for (unsigned int position = 0; position < 5; ++position) {
        const auto component = value.get(position);
        xercesc::DOMElement& componentElement =
            appendSubElement(element, names.typesNamespaceURI, names.rgbaComponent);
        // The code goes out as a decimal number, so 82 is written as "82" and not as a letter; a
        // zero code is therefore representable in XML too.
        appendNumberElement(componentElement, names.typesNamespaceURI, names.code, component.code);
        appendNumberElement(componentElement, names.typesNamespaceURI, names.depth,
                            component.depth);
    }
}

void ToXMLBaseTypeVisitor::visit(const Types::SignalStandard& value) {
    writeNumber(targetElement(), value.UInt8::value());
}

void ToXMLBaseTypeVisitor::visit(const Types::Timestamp& value) {
    xercesc::DOMElement& element = targetElement();
    const auto& names = *names_;
    appendNumberElement(element, names.typesNamespaceURI, names.year, value.year());
    appendNumberElement(element, names.typesNamespaceURI, names.month, value.month());
    appendNumberElement(element, names.typesNamespaceURI, names.day, value.day());
    appendNumberElement(element, names.typesNamespaceURI, names.hour, value.hour());
    appendNumberElement(element, names.typesNamespaceURI, names.minute, value.minute());
    appendNumberElement(element, names.typesNamespaceURI, names.second, value.second());
    // Stored in units of four milliseconds, with the integer division dropping the remainder: 503
    // gives 125, which stands for 500.
    appendNumberElement(element, names.typesNamespaceURI, names.mSec4, value.milliSecond() / 4);
}

void ToXMLBaseTypeVisitor::visit(const Types::UInt16& value) {
    writeNumber(targetElement(), value.value());
}

void ToXMLBaseTypeVisitor::visit(const Types::UInt32& value) {
    writeNumber(targetElement(), value.value());
}

void ToXMLBaseTypeVisitor::visit(const Types::UInt64& value) {
    writeNumber(targetElement(), value.value());
}

void ToXMLBaseTypeVisitor::visit(const Types::UInt8& value) {
    writeNumber(targetElement(), value.value());
}

void ToXMLBaseTypeVisitor::visit(const Types::UMID32& value) {
    writeElementToDocument(targetElement(), value.toString(Types::DottedHexadecimal));
}

void ToXMLBaseTypeVisitor::visit(const Types::UMID64& value) {
    writeElementToDocument(targetElement(), value.toString(Types::DottedHexadecimal));
}

void ToXMLBaseTypeVisitor::visit(const Types::UniversalLabel& value) {
    writeElementToDocument(targetElement(), value.toString(Types::DottedHexadecimal));
}

// Builds a one-character string to reuse the string path; a zero character therefore gives empty
// text.
void ToXMLBaseTypeVisitor::visit(const Types::UTF16& value) {
    writeElementToDocument(targetElement(), std::wstring(1, value.value()));
}

void ToXMLBaseTypeVisitor::visit(const Types::UTF16String& value) {
    writeElementToDocument(targetElement(), std::wstring(value.value()));
}

// Goes through writeIdentifier instead of targetElement, which is what lets it work in attribute
// mode.
void ToXMLBaseTypeVisitor::visit(const Types::UUID& value) {
    writeIdentifier(value.toString(Types::DottedHexadecimal));
}

void ToXMLBaseTypeVisitor::visit(const Types::VersionType& value) {
    // Packs both parts into one number: version 1.2 gives 1 * 256 + 2 = 258. The parts can be
    // recovered by dividing by 256 as long as the minor part is below 256.
    writeNumber(targetElement(), value.major() * 256u + value.minor());
}

void ToXMLBaseTypeVisitor::visit(const Types::Unknown& value) {
    printBuffer(value.rawData(), value.serializedSize());
}

void ToXMLBaseTypeVisitor::visit(const Types::WeakReference& value) {
    writeIdentifier(value.toString());
}

// Writes just the identifier; the referenced set isn't visited from here, so following the
// reference is up to the caller.
void ToXMLBaseTypeVisitor::visit(const Types::StrongReference& value) {
    writeIdentifier(value.toString());
}

void ToXMLBaseTypeVisitor::visit(const Types::DataValue& value) {
    printBuffer(value.rawData(), value.serializedSize());
}

void ToXMLBaseTypeVisitor::visit(const Types::J2KPictureComponent& value) {
    xercesc::DOMElement& element = targetElement();
    const auto& names = *names_;
    // The wrapper groups the three fields, so several components in one array stay distinct within
    // the shared element. Rational and Timestamp, by contrast, write their fields directly into
    // the target.
    xercesc::DOMElement& wrapper =
        appendSubElement(element, names.s422mTypesNamespaceURI, names.j2kPictureComponent);
    appendNumberElement(wrapper, names.s422mTypesNamespaceURI, names.ssizi, value.sSizi());
    appendNumberElement(wrapper, names.s422mTypesNamespaceURI, names.xRSizi, value.xRSizi());
    appendNumberElement(wrapper, names.s422mTypesNamespaceURI, names.yRSizi, value.yRSizi());
}

void ToXMLBaseTypeVisitor::visit(const Types::J2KCodingStyleDefault& value) {
    xercesc::DOMElement& element = targetElement();
    const auto& names = *names_;
    xercesc::DOMElement& wrapper =
        appendSubElement(element, names.s422mTypesNamespaceURI, names.j2kCodingStyleDefault);
    appendNumberElement(wrapper, names.s422mTypesNamespaceURI, names.scod, value.scod());
    appendNumberElement(wrapper, names.s422mTypesNamespaceURI, names.sGcod, value.sGcod());
    // This field is a run of bytes, so it becomes one hexadecimal text, while the two before it
    // are decimal numbers.
    appendByteDumpElement(wrapper, names.s422mTypesNamespaceURI, names.spcod, value.spcod());
}

void ToXMLBaseTypeVisitor::visit(const Types::J2KQuantisationDefault& value) {
    xercesc::DOMElement& element = targetElement();
    const auto& names = *names_;
    xercesc::DOMElement& wrapper =
        appendSubElement(element, names.s422mTypesNamespaceURI, names.j2kQuantisationDefault);
    appendNumberElement(wrapper, names.s422mTypesNamespaceURI, names.sqcd, value.sqcd());
    // Dumped as hexadecimal like the byte field of the coding style, with its length taken from
    // the buffer itself.
    appendByteDumpElement(wrapper, names.s422mTypesNamespaceURI, names.sPgcd, value.sPgcd());
}

} // namespace Tessel
