/*
 * Writes base-type values as XML, either as text or as sub-elements of the element already open.
 * The constructor fixes the target: an XMLOutput, a DOM element wrapped in a DOMOutput, a DOM
 * attribute or a string. Most visit() methods reach it through targetElement(), which throws when
 * there is no element to write into, while UUID and the two reference types use writeIdentifier()
 * and suit every target. Numbers become decimal text, raw bytes plain upper-case hexadecimal and
 * identifiers dotted lower-case hexadecimal. Opening and closing the surrounding element is left
 * to the caller.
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
#include "XMLBuilder/DOMOutput.h"
#include "XMLUtils/UnicodeString.h"

#include <array>
#include <charconv>
#include <string>
#include <type_traits>
#include <vector>

namespace Tessel {

namespace XMLBuilder {

// Holds the names already converted, so that a visit need not convert them again. Each name
// carries its prefix, so it has to be passed with the matching URI: typesNamespaceURI for
// "types:", s422mTypesNamespaceURI for "s422mTypes:".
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

void printBufferToElement(const std::uint8_t* bytes, std::uint64_t length, XMLOutput& output) {
    static constexpr char16_t digits[] = u"0123456789ABCDEF";
    // Two digits per byte plus a closing null that is not counted in the text: the bytes 0A FF
    // become "0AFF". With no bytes a text event of length 0 still goes out.
    std::vector<XMLCh> text(length * 2 + 1);
    for (std::uint64_t index = 0; index < length; ++index) {
        text[2 * index] = digits[bytes[index] >> 4];
        text[2 * index + 1] = digits[bytes[index] & 0x0F];
    }
    text[length * 2] = 0;
    output.text(text.data(), length * 2);
}

} // namespace XMLBuilder

namespace {

const XMLBuilder::StructuredValueNames& structuredValueNames() {
    // Built at the first call and shared by the visitors that write elements.
    static const XMLBuilder::StructuredValueNames names;
    return names;
}

// A text ends at its first null character, as the DOM's null-terminated texts do.
void appendText(XMLBuilder::XMLOutput& output, const std::u16string& text) {
    output.text(text.c_str(), std::char_traits<char16_t>::length(text.c_str()));
}

void writeElementToDocument(XMLBuilder::XMLOutput& output, const std::wstring& text) {
    // No length is passed on, so a null character inside the string ends the text here.
    appendText(output, XMLBuilder::domString(text.c_str()));
}

void writeElementToDocument(XMLBuilder::XMLOutput& output, const std::string& text) {
    appendText(output, XMLBuilder::domString(text.c_str()));
}

// A number in base 10, digits only, "-" for negative values; 8-bit values as numbers.
template <typename Integer>
void writeNumber(XMLBuilder::XMLOutput& output, Integer number) {
    static_assert(std::is_integral_v<Integer>);
    using Widened = std::conditional_t<std::is_signed_v<Integer>, long long, unsigned long long>;
    // The longest results, such as -9223372036854775808 and 18446744073709551615, take 20
    // characters, so 24 leave room for the null added below and to_chars() cannot run out of
    // space.
    char digits[24];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, static_cast<Widened>(number)).ptr;
    XMLCh text[24];
    std::size_t length = 0;
    // to_chars() writes only ASCII digits and a minus sign, so each char widens to one UTF-16
    // unit.
    for (const char* digit = digits; digit != end; ++digit)
        text[length++] = static_cast<XMLCh>(*digit);
    text[length] = 0;
    output.text(text, length);
}

// Opens a sub-element of the open element; the caller closes it.
XMLBuilder::XMLOutput& openSubElement(XMLBuilder::XMLOutput& output,
                                      const XMLUtils::UnicodeString& namespaceURI,
                                      const XMLUtils::UnicodeString& qualifiedName) {
    // The reference returned is the same output, not an object for the new element. Names such as
    // `wrapper` and `componentElement` below are therefore aliases, and nesting comes only from
    // the order of startElement() and endElement() calls: each opening needs its own endElement().
    output.startElement(namespaceURI.utf16(), qualifiedName.utf16());
    return output;
}

template <typename Integer>
void appendNumberElement(XMLBuilder::XMLOutput& output, const XMLUtils::UnicodeString& namespaceURI,
                         const XMLUtils::UnicodeString& qualifiedName, Integer number) {
    // openSubElement() is evaluated as an argument, so the start event goes out before the digits.
    writeNumber(openSubElement(output, namespaceURI, qualifiedName), number);
    output.endElement();
}

template <typename Buffer>
void appendByteDumpElement(XMLBuilder::XMLOutput& output,
                           const XMLUtils::UnicodeString& namespaceURI,
                           const XMLUtils::UnicodeString& qualifiedName, const Buffer& buffer) {
    // Works for any type with rawData() and serializedSize(); the dump has no separators, unlike
    // dottedHexadecimal().
    XMLBuilder::printBufferToElement(buffer.rawData(), buffer.serializedSize(),
                                     openSubElement(output, namespaceURI, qualifiedName));
    output.endElement();
}

// Identifier bytes in representation 0: two lower-case hexadecimal digits per byte,
// bytes separated by ".".
template <std::size_t Size>
std::u16string dottedHexadecimal(const std::array<std::uint8_t, Size>& bytes) {
    static constexpr char16_t digits[] = u"0123456789abcdef";
    // The string starts as all dots and only the digit positions are overwritten, leaving every
    // third one as separator: 06 0E 2B becomes "06.0e.2b", 3 * 3 - 1 = 8 characters. Size has to
    // be at least 1, or the length would wrap around.
    std::u16string text(Size * 3 - 1, u'.');
    for (std::size_t index = 0; index < Size; ++index) {
        text[3 * index] = digits[bytes[index] >> 4];
        text[3 * index + 1] = digits[bytes[index] & 0x0F];
    }
    return text;
}

// Enters the two namespaces used by structured values in the caller's map, so that the caller can
// declare them. The map is needed only during construction and is not kept.
void bindTypePrefixes(XMLBuilder::PrefixMap& prefixes) {
    XMLBuilder::bindPrefixIfUnbound(XMLBuilder::TYPESPREFIX, XMLBuilder::TYPESNAMESPACEURI,
                                    prefixes);
    XMLBuilder::bindPrefixIfUnbound(XMLBuilder::S422MTYPESPREFIX,
                                    XMLBuilder::S422MTYPESNAMESPACEURI, prefixes);
}

} // namespace

// The visitor keeps a pointer to `output`, which has to outlive it.
ToXMLBaseTypeVisitor::ToXMLBaseTypeVisitor(XMLBuilder::XMLOutput& output,
                                           XMLBuilder::PrefixMap& prefixes)
    : names_(&structuredValueNames()), elementNode_(&output), attributeNode_(nullptr),
      identifier_(nullptr) {
    bindTypePrefixes(prefixes);
}

// Touches no prefix map, so the caller has to see to the declarations of the type namespaces
// itself.
ToXMLBaseTypeVisitor::ToXMLBaseTypeVisitor(XMLBuilder::XMLOutput& output)
    : names_(&structuredValueNames()), elementNode_(&output), attributeNode_(nullptr),
      identifier_(nullptr) {
}

// The visitor owns the DOMOutput it makes around `element`. Members are initialised in the order
// the class declares them, so domOutput_ has to be declared before elementNode_, which takes its
// pointer.
ToXMLBaseTypeVisitor::ToXMLBaseTypeVisitor(xercesc::DOMElement* element,
                                           XMLBuilder::PrefixMap& prefixes)
    : names_(&structuredValueNames()),
      domOutput_(std::make_unique<XMLBuilder::DOMOutput>(*element)), elementNode_(domOutput_.get()),
      attributeNode_(nullptr), identifier_(nullptr) {
    bindTypePrefixes(prefixes);
}

// Accepts identifier values only; names_ may stay null because the methods that use it call
// targetElement() first, and that throws here.
ToXMLBaseTypeVisitor::ToXMLBaseTypeVisitor(xercesc::DOMAttr* attribute)
    : names_(nullptr), elementNode_(nullptr), attributeNode_(attribute), identifier_(nullptr) {
}

// Takes identifier values only, as with an attribute. The string is replaced, not appended to, and
// has to outlive the visitor.
ToXMLBaseTypeVisitor::ToXMLBaseTypeVisitor(std::u16string& identifier)
    : names_(nullptr), elementNode_(nullptr), attributeNode_(nullptr), identifier_(&identifier) {
}

// Defined where DOMOutput is a complete type, which the unique_ptr needs to delete it.
ToXMLBaseTypeVisitor::~ToXMLBaseTypeVisitor() = default;

XMLBuilder::XMLOutput& ToXMLBaseTypeVisitor::targetElement() const {
    // Reached with a null pointer when a visitor made for an attribute or a string is given a
    // value that is not an identifier. Methods that need names_ call this first, before
    // dereferencing it.
    if (!elementNode_)
        throw Exceptions::Assertion(L"elementNode_ != 0", __FILE__, __LINE__);
    return *elementNode_;
}

void ToXMLBaseTypeVisitor::writeIdentifier(const std::u16string& text) {
    // Each constructor sets exactly one of the three targets, so the order of the tests does not
    // matter. An element receives a text event, while a string or an attribute has its former
    // value replaced, so after several identifiers only the last remains.
    if (elementNode_)
        elementNode_->text(text.c_str(), text.size());
    else if (identifier_)
        *identifier_ = text;
    else if (attributeNode_)
        attributeNode_->setValue(text.c_str());
}

void ToXMLBaseTypeVisitor::printBuffer(const std::uint8_t* bytes, std::uint64_t length) {
    XMLBuilder::printBufferToElement(bytes, length, targetElement());
}

// Each item comes back to this visitor through accept() and is written by the visit() for its own
// type. No wrapper or separator is added here, and an empty array writes nothing.
void ToXMLBaseTypeVisitor::visit(const Types::Array& value) {
    for (unsigned int position = 0; position < value.size(); ++position)
        value.at(position).accept(*this);
}

void ToXMLBaseTypeVisitor::visit(const Types::Batch& value) {
    for (unsigned int position = 0; position < value.size(); ++position)
        value.at(position).accept(*this);
}

// Written as 1 or 0, not as "true" or "false".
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

// The qualified call takes the number from the Int64 base class, whatever Length declares itself;
// Position does the same, and Orientation and SignalStandard do so with UInt8.
void ToXMLBaseTypeVisitor::visit(const Types::Length& value) {
    writeNumber(targetElement(), value.Int64::value());
}

// The text form comes from LocalTag itself, unlike the labels and UMIDs, whose bytes are formatted
// in this file.
void ToXMLBaseTypeVisitor::visit(const Types::LocalTag& value) {
    writeElementToDocument(targetElement(), value.toString(Types::DottedHexadecimal));
}

void ToXMLBaseTypeVisitor::visit(const Types::Orientation& value) {
    writeNumber(targetElement(), value.UInt8::value());
}

void ToXMLBaseTypeVisitor::visit(const Types::Position& value) {
    writeNumber(targetElement(), value.Int64::value());
}

// Five sibling elements go straight into the open element, without a wrapper of their own. The
// release is written as its number, not as a name.
void ToXMLBaseTypeVisitor::visit(const Types::ProductVersion& value) {
    XMLBuilder::XMLOutput& element = targetElement();
    const auto& names = *names_;
    appendNumberElement(element, names.typesNamespaceURI, names.major, value.major());
    appendNumberElement(element, names.typesNamespaceURI, names.minor, value.minor());
    appendNumberElement(element, names.typesNamespaceURI, names.patch, value.patch());
    appendNumberElement(element, names.typesNamespaceURI, names.build, value.build());
    appendNumberElement(element, names.typesNamespaceURI, names.release,
                        static_cast<int>(value.releaseVersion()));
}

// The numerator comes first and the fraction is not reduced here: 50/2 gives a Numerator of 50 and
// a Denominator of 2.
void ToXMLBaseTypeVisitor::visit(const Types::Rational& value) {
    XMLBuilder::XMLOutput& element = targetElement();
    const auto& names = *names_;
    appendNumberElement(element, names.typesNamespaceURI, names.numerator, value.numerator());
    appendNumberElement(element, names.typesNamespaceURI, names.denominator, value.denominator());
}

void ToXMLBaseTypeVisitor::visit(const Types::RGBALayout& value) {
    XMLBuilder::XMLOutput& element = targetElement();
    const auto& names = *names_;
    // All five positions are written, with no test for unused ones. The code goes out as a number,
    // so 82 is written as "82" and not as the letter R.
    for (unsigned int position = 0; position < 5; ++position) {
        const auto component = value.get(position);
        XMLBuilder::XMLOutput& componentElement =
            openSubElement(element, names.typesNamespaceURI, names.rgbaComponent);
        appendNumberElement(componentElement, names.typesNamespaceURI, names.code, component.code);
        appendNumberElement(componentElement, names.typesNamespaceURI, names.depth,
                            component.depth);
        // Closes the RGBAComponent element: `element` and `componentElement` are the same output,
        // and the two number elements have already closed themselves.
        element.endElement();
    }
}

void ToXMLBaseTypeVisitor::visit(const Types::SignalStandard& value) {
    writeNumber(targetElement(), value.UInt8::value());
}

void ToXMLBaseTypeVisitor::visit(const Types::Timestamp& value) {
    XMLBuilder::XMLOutput& element = targetElement();
    const auto& names = *names_;
    // The cast makes the year a signed 16-bit number, so a stored 65535 comes out as "-1".
    appendNumberElement(element, names.typesNamespaceURI, names.year,
                        static_cast<std::int16_t>(value.year()));
    appendNumberElement(element, names.typesNamespaceURI, names.month, value.month());
    appendNumberElement(element, names.typesNamespaceURI, names.day, value.day());
    appendNumberElement(element, names.typesNamespaceURI, names.hour, value.hour());
    appendNumberElement(element, names.typesNamespaceURI, names.minute, value.minute());
    appendNumberElement(element, names.typesNamespaceURI, names.second, value.second());
    // Counts steps of four milliseconds, and the integer division drops the rest: 500 gives 125
    // and 999 gives 249.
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

// Goes through targetElement(), so unlike a UUID a UMID cannot be written to an attribute or a
// string; the same holds for UniversalLabel.
void ToXMLBaseTypeVisitor::visit(const Types::UMID32& value) {
    const std::u16string text = dottedHexadecimal(value.bytes());
    targetElement().text(text.c_str(), text.size());
}

void ToXMLBaseTypeVisitor::visit(const Types::UMID64& value) {
    const std::u16string text = dottedHexadecimal(value.bytes());
    targetElement().text(text.c_str(), text.size());
}

void ToXMLBaseTypeVisitor::visit(const Types::UniversalLabel& value) {
    const std::u16string text = dottedHexadecimal(value.bytes());
    targetElement().text(text.c_str(), text.size());
}

void ToXMLBaseTypeVisitor::visit(const Types::UTF16& value) {
    // A null character gives an empty text, since the conversion stops at the first null.
    writeElementToDocument(targetElement(), std::wstring(1, value.value()));
}

void ToXMLBaseTypeVisitor::visit(const Types::UTF16String& value) {
    writeElementToDocument(targetElement(), std::wstring(value.value()));
}

void ToXMLBaseTypeVisitor::visit(const Types::UUID& value) {
    writeIdentifier(dottedHexadecimal(value.bytes()));
}

void ToXMLBaseTypeVisitor::visit(const Types::VersionType& value) {
    // Packs both parts into one number with the major version above the low eight bits: 1.2 gives
    // 1 * 256 + 2 = 258. The parts can be told apart again only while the minor version stays
    // below 256.
    writeNumber(targetElement(), value.major() * 256u + value.minor());
}

void ToXMLBaseTypeVisitor::visit(const Types::Unknown& value) {
    printBuffer(value.rawData(), value.serializedSize());
}

void ToXMLBaseTypeVisitor::visit(const Types::WeakReference& value) {
    // Only the identifier of the target is written; the object referred to is not visited. A
    // strong reference is handled alike, so writing the object itself is up to the caller.
    writeIdentifier(dottedHexadecimal(value.target().bytes()));
}

void ToXMLBaseTypeVisitor::visit(const Types::StrongReference& value) {
    writeIdentifier(dottedHexadecimal(value.target().bytes()));
}

// The bytes are not interpreted, just dumped as for DataStream and Unknown.
void ToXMLBaseTypeVisitor::visit(const Types::DataValue& value) {
    printBuffer(value.rawData(), value.serializedSize());
}

// Unlike Rational, this value brings its own wrapper element, so several of them in an array stay
// apart. The endElement() at the end closes that wrapper, not the caller's element.
void ToXMLBaseTypeVisitor::visit(const Types::J2KPictureComponent& value) {
    XMLBuilder::XMLOutput& element = targetElement();
    const auto& names = *names_;
    XMLBuilder::XMLOutput& wrapper =
        openSubElement(element, names.s422mTypesNamespaceURI, names.j2kPictureComponent);
    appendNumberElement(wrapper, names.s422mTypesNamespaceURI, names.ssizi, value.sSizi());
    appendNumberElement(wrapper, names.s422mTypesNamespaceURI, names.xRSizi, value.xRSizi());
    appendNumberElement(wrapper, names.s422mTypesNamespaceURI, names.yRSizi, value.yRSizi());
    wrapper.endElement();
}

// Mixes two notations inside one wrapper: Scod and SGcod are decimal numbers, while Spcod is a
// hexadecimal dump, so a byte of 16 in it appears as "10".
void ToXMLBaseTypeVisitor::visit(const Types::J2KCodingStyleDefault& value) {
    XMLBuilder::XMLOutput& element = targetElement();
    const auto& names = *names_;
    XMLBuilder::XMLOutput& wrapper =
        openSubElement(element, names.s422mTypesNamespaceURI, names.j2kCodingStyleDefault);
    appendNumberElement(wrapper, names.s422mTypesNamespaceURI, names.scod, value.scod());
    appendNumberElement(wrapper, names.s422mTypesNamespaceURI, names.sGcod, value.sGcod());
    appendByteDumpElement(wrapper, names.s422mTypesNamespaceURI, names.spcod, value.spcod());
    wrapper.endElement();
}

// Follows the same pattern: Sqcd is decimal and SPgcd a hexadecimal dump, whose length follows
// from the buffer's serializedSize().
void ToXMLBaseTypeVisitor::visit(const Types::J2KQuantisationDefault& value) {
    XMLBuilder::XMLOutput& element = targetElement();
    const auto& names = *names_;
    XMLBuilder::XMLOutput& wrapper =
        openSubElement(element, names.s422mTypesNamespaceURI, names.j2kQuantisationDefault);
    appendNumberElement(wrapper, names.s422mTypesNamespaceURI, names.sqcd, value.sqcd());
    appendByteDumpElement(wrapper, names.s422mTypesNamespaceURI, names.sPgcd, value.sPgcd());
    wrapper.endElement();
}

} // namespace Tessel
