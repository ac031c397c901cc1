#include "XMLBuilder/FromXMLElementVisitor.h"

#include "Tessel/DataIO/Memory/MemoryDataSource.h"
#include "Tessel/Exceptions.h"
#include "Tessel/Factories/UID.h"
#include "Tessel/KLV/Key.h"
#include "Tessel/KLV/Value.h"
#include "Tessel/MetaMetadata/MetaCollectionElement.h"
#include "Tessel/MetaMetadata/MetaElement.h"
#include "Tessel/MetaMetadata/MetaMetadataSet.h"
#include "Tessel/Metadata/ArrayElement.h"
#include "Tessel/Metadata/ArrayReferenceElement.h"
#include "Tessel/Metadata/BatchElement.h"
#include "Tessel/Metadata/BatchReferenceElement.h"
#include "Tessel/Metadata/MetadataSet.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Metadata/ReferenceElement.h"
#include "Tessel/Metadata/SimpleElement.h"
#include "Tessel/Platform.h"
#include "Tessel/Templates.h"
#include "Tessel/Types/Array.h"
#include "Tessel/Types/Batch.h"
#include "Tessel/Types/Boolean.h"
#include "Tessel/Types/DataStream.h"
#include "Tessel/Types/DataValue.h"
#include "Tessel/Types/DottedHexadecimal.h"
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
#include "XMLBuilder/FromXMLMetadataSetVisitor.h"
#include "XMLBuilder/FromXMLNumberText.h"
#include "XMLBuilder/ReadContext.h"
#include "XMLBuilder/ReadTreeSources.h"
#include "XMLUtils/UnicodeString.h"

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNode.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Tessel::XMLBuilder {

void ValueNode::use(ReadTree::NodeId child) const {
    if (context != nullptr)
        context->use(child);
}

namespace {

const std::wstring STRUCTURALGENERICTYPESPREFIX = L"types";
const std::wstring STRUCTURALS422MTYPESPREFIX = L"s422mTypes";

// The namespace of the sub-elements a prefix stands for; documents may bind any prefix
// to it.
std::u16string_view namespaceOfPrefix(const std::wstring& prefix) {
    return prefix == STRUCTURALS422MTYPESPREFIX ? std::u16string_view(u"urn:SMPTE:S422MTypes:MXF")
                                                : std::u16string_view(u"urn:SMPTE:Types:MXF");
}

// The first child of `node` named `name` in the namespace of `prefix`, marked as used;
// none when there is none.
ReadTree::NodeId selectChildNode(const ValueNode& node, const std::wstring& prefix,
                                 const std::wstring& name) {
    const ReadTree& tree = *node.tree;
    const std::u16string_view namespaceURI = namespaceOfPrefix(prefix);
    const std::u16string localName = XMLUtils::utf32ToUtf16(name);
    for (ReadTree::NodeId child = tree.firstChild(node.node); child != ReadTree::none;
         child = tree.nextSibling(child)) {
        const ReadTree::Name& childName = tree.nameOfNode(child);
        if (childName.localName == localName && childName.namespaceURI == namespaceURI) {
            node.use(child);
            return child;
        }
    }
    return ReadTree::none;
}

// The text of the first "prefix:tag" child of `node`; empty when there is none or it
// holds nothing.
std::wstring getNodeValueForTag(const wchar_t* tag, const ValueNode& node, std::wstring prefix) {
    const ReadTree::NodeId match = selectChildNode(node, prefix, tag);
    if (match == ReadTree::none)
        return std::wstring();
    return XMLUtils::utf16ToUtf32(node.tree->text(match));
}

std::wstring qualified(const std::wstring& prefix, const wchar_t* tag) {
    return prefix + L":" + tag;
}

// A sub-element's text as an unsigned 32-bit number.
std::uint32_t readUnsigned32(const std::wstring& text, const std::wstring& prefix,
                             const wchar_t* tag) {
    return static_cast<std::uint32_t>(readUnsignedDecimal(
        text, std::numeric_limits<std::uint32_t>::max(), qualified(prefix, tag)));
}

std::uint32_t unsignedChild(const wchar_t* tag, const ValueNode& node, const std::wstring& prefix) {
    return readUnsigned32(getNodeValueForTag(tag, node, prefix), prefix, tag);
}

// A signed 32-bit part, also accepted in its unsigned two's-complement form.
std::int32_t signedChild(const wchar_t* tag, const ValueNode& node) {
    const std::wstring& prefix = STRUCTURALGENERICTYPESPREFIX;
    const std::int64_t value = readSignedDecimal(
        getNodeValueForTag(tag, node, prefix), std::numeric_limits<std::int32_t>::min(),
        std::numeric_limits<std::uint32_t>::max(), qualified(prefix, tag));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// The text of a sub-element that must be present and not empty.
std::wstring requiredChildText(const wchar_t* tag, const ValueNode& node,
                               const std::wstring& prefix, const wchar_t* expression) {
    std::wstring text = getNodeValueForTag(tag, node, prefix);
    if (text.empty())
        Templates::enforcementFailed<Exceptions::InvalidFormat>(
            expression, std::wstring(L"No '") + tag + L"' element in XML metadata", __FILE__,
            __LINE__);
    return text;
}

// A required part of a structured value: its tag and the condition its absence reports.
struct RequiredPart {
    const wchar_t* tag;
    const wchar_t* expression;
};

// The parts of a structured value as unsigned 32-bit numbers: every text fetched in
// the order given (the first missing or empty one is reported), then read.
template <std::size_t N>
std::array<std::uint32_t, N> requiredNumbers(const ValueNode& node, const std::wstring& prefix,
                                             const RequiredPart (&parts)[N]) {
    std::array<std::wstring, N> texts;
    for (std::size_t i = 0; i < N; ++i)
        texts[i] = requiredChildText(parts[i].tag, node, prefix, parts[i].expression);
    std::array<std::uint32_t, N> numbers{};
    for (std::size_t i = 0; i < N; ++i)
        numbers[i] = readUnsigned32(texts[i], prefix, parts[i].tag);
    return numbers;
}

// The wrapper element of a JPEG 2000 value, named `component`, inside the property
// element `node`.
ValueNode requiredJ2KComponent(const ValueNode& node, const wchar_t* component,
                               const wchar_t* property) {
    const std::wstring message =
        std::wstring(L"No '") + component + L"' element from '" + property + L"' in XML metadata";
    const ReadTree::NodeId domComponentElement =
        selectChildNode(node, STRUCTURALS422MTYPESPREFIX, component);
    if (domComponentElement == ReadTree::none)
        Templates::enforcementFailed<Exceptions::InvalidFormat>(L"domComponentElement != 0",
                                                                message, __FILE__, __LINE__);
    return node.at(domComponentElement);
}

Types::RGBALayout::RGBAComponent parseRGBAComponent(const ValueNode& component) {
    const std::wstring& prefix = STRUCTURALGENERICTYPESPREFIX;
    const auto code = static_cast<std::uint8_t>(unsignedChild(L"Code", component, prefix));
    const auto depth = static_cast<std::uint8_t>(unsignedChild(L"Depth", component, prefix));
    return Types::RGBALayout::RGBAComponent{code, depth};
}

// "types:Numerator" and "types:Denominator", each read as a signed or an unsigned
// 32-bit number, so that the minus sign the writer gives a negative part comes back.
std::unique_ptr<Types::Rational> resolveRational(const ValueNode& node) {
    const std::int32_t numerator = signedChild(L"Numerator", node);
    const std::int32_t denominator = signedChild(L"Denominator", node);
    return std::make_unique<Types::Rational>(numerator, denominator);
}

// "types:Major", "Minor", "Patch", "Build" (low 16 bits kept) and "Release" (its low 16
// bits as the release value); missing parts fail as texts without a number.
std::unique_ptr<Types::ProductVersion> resolveProductVersion(const ValueNode& node) {
    const std::wstring& prefix = STRUCTURALGENERICTYPESPREFIX;
    const auto major = static_cast<std::uint16_t>(unsignedChild(L"Major", node, prefix));
    const auto minor = static_cast<std::uint16_t>(unsignedChild(L"Minor", node, prefix));
    const auto patch = static_cast<std::uint16_t>(unsignedChild(L"Patch", node, prefix));
    const auto build = static_cast<std::uint16_t>(unsignedChild(L"Build", node, prefix));
    const auto release = static_cast<Types::ProductVersion::ReleaseVersion>(
        static_cast<std::uint16_t>(unsignedChild(L"Release", node, prefix)));
    return std::make_unique<Types::ProductVersion>(major, minor, patch, build, release);
}

// "types:Year" to "types:Second" and "types:mSec4" (milliseconds divided by 4). A
// missing or empty part fails, the first of Second, mSec4, Year, Month, Day, Hour,
// Minute being the one reported.
std::unique_ptr<Types::Timestamp> resolveTimestamp(const ValueNode& node) {
    static constexpr RequiredPart parts[] = {
        {L"Second", L"!secondsValue.empty ()"}, {L"mSec4", L"!milliValue.empty ()"},
        {L"Year", L"!yearValue.empty ()"},      {L"Month", L"!monthValue.empty ()"},
        {L"Day", L"!dayValue.empty ()"},        {L"Hour", L"!hourValue.empty ()"},
        {L"Minute", L"!minutesValue.empty ()"}};
    const auto [second, milliseconds, year, month, day, hour, minute] =
        requiredNumbers(node, STRUCTURALGENERICTYPESPREFIX, parts);
    return std::make_unique<Types::Timestamp>(
        static_cast<std::uint16_t>(year), static_cast<std::uint8_t>(month),
        static_cast<std::uint8_t>(day), static_cast<std::uint8_t>(hour),
        static_cast<std::uint8_t>(minute), static_cast<std::uint8_t>(second),
        static_cast<std::uint16_t>(milliseconds * 4u));
}

// One component per "types:RGBAComponent", from position 0; none gives the default
// layout.
std::unique_ptr<Types::RGBALayout> resolveRGBALayout(const ValueNode& node) {
    const ReadTree& tree = *node.tree;
    const std::u16string_view namespaceURI = namespaceOfPrefix(STRUCTURALGENERICTYPESPREFIX);
    auto layout = std::make_unique<Types::RGBALayout>();
    unsigned int position = 0;
    for (ReadTree::NodeId child = tree.firstChild(node.node); child != ReadTree::none;
         child = tree.nextSibling(child)) {
        const ReadTree::Name& name = tree.nameOfNode(child);
        if (name.localName == u"RGBAComponent" && name.namespaceURI == namespaceURI) {
            node.use(child);
            layout->set(position++, parseRGBAComponent(node.at(child)));
        }
    }
    return layout;
}

// The "s422mTypes:J2KPictureComponent" child with "Ssizi", "XRSizi", "YRSizi".
std::unique_ptr<Types::J2KPictureComponent> resolveJ2KPictureComponent(const ValueNode& node) {
    static constexpr RequiredPart parts[] = {{L"Ssizi", L"!sSiziValue.empty ()"},
                                             {L"XRSizi", L"!xRSiziValue.empty ()"},
                                             {L"YRSizi", L"!yRSiziValue.empty ()"}};
    const ValueNode component =
        requiredJ2KComponent(node, L"J2KPictureComponent", L"PictureComponentSizing");
    const auto [ssizi, xrsizi, yrsizi] =
        requiredNumbers(component, STRUCTURALS422MTYPESPREFIX, parts);
    return std::make_unique<Types::J2KPictureComponent>(static_cast<std::uint8_t>(ssizi),
                                                        static_cast<std::uint8_t>(xrsizi),
                                                        static_cast<std::uint8_t>(yrsizi));
}

// The "s422mTypes:J2KCodingStyleDefault" child with "Scod", "SGcod" and the byte dump
// "Spcod".
std::unique_ptr<Types::J2KCodingStyleDefault> resolveJ2KCodingStyleDefault(const ValueNode& node) {
    static constexpr RequiredPart parts[] = {{L"Scod", L"!scodValue.empty ()"},
                                             {L"SGcod", L"!sGcodValue.empty ()"}};
    const std::wstring& prefix = STRUCTURALS422MTYPESPREFIX;
    const ValueNode component =
        requiredJ2KComponent(node, L"J2KCodingStyleDefault", L"CodingStyleDefault");
    const auto [scod, sgcod] = requiredNumbers(component, prefix, parts);
    const std::vector<std::uint8_t> spcod = retriveHexDataFromContent(
        requiredChildText(L"Spcod", component, prefix, L"!spcodValue.empty ()"));
    return std::make_unique<Types::J2KCodingStyleDefault>(static_cast<std::uint8_t>(scod), sgcod,
                                                          spcod.data(), spcod.size());
}

// The "s422mTypes:J2KQuantisationDefault" child with "Sqcd" and the byte dump "SPgcd".
std::unique_ptr<Types::J2KQuantisationDefault>
resolveJ2KQuantisationDefault(const ValueNode& node) {
    static constexpr RequiredPart parts[] = {{L"Sqcd", L"!sqcdValue.empty ()"}};
    const std::wstring& prefix = STRUCTURALS422MTYPESPREFIX;
    const ValueNode component =
        requiredJ2KComponent(node, L"J2KQuantisationDefault", L"QuantisationDefault");
    const auto [sqcd] = requiredNumbers(component, prefix, parts);
    const std::vector<std::uint8_t> spgcd = retriveHexDataFromContent(
        requiredChildText(L"SPgcd", component, prefix, L"!sPgcdValue.empty ()"));
    return std::make_unique<Types::J2KQuantisationDefault>(static_cast<std::uint8_t>(sqcd),
                                                           spgcd.data(), spgcd.size());
}

using Types::Identifiers::Identifier;

// The node's qualified name, naming the text's origin in messages.
std::wstring nodeName(const ValueNode& node) {
    return XMLUtils::utf16ToUtf32(node.attribute != nullptr
                                      ? node.tree->name(node.attribute->name).qualifiedName
                                      : node.tree->nameOfNode(node.node).qualifiedName);
}

template <typename Integer>
Integer lowBits(std::uint64_t value) noexcept {
    return static_cast<Integer>(value);
}

std::int64_t readSigned(const std::wstring& text, int bits, const ValueNode& node) {
    const std::int64_t maximum = bits == 64 ? std::numeric_limits<std::int64_t>::max()
                                            : std::numeric_limits<std::int32_t>::max();
    const std::int64_t minimum = bits == 64 ? std::numeric_limits<std::int64_t>::min()
                                            : std::numeric_limits<std::int32_t>::min();
    return readSignedDecimal(text, minimum, maximum, nodeName(node));
}

std::uint64_t readUnsigned(const std::wstring& text, int bits, const ValueNode& node) {
    const std::uint64_t maximum = bits == 64 ? std::numeric_limits<std::uint64_t>::max()
                                             : std::numeric_limits<std::uint32_t>::max();
    return readUnsignedDecimal(text, maximum, nodeName(node));
}

// A version number n as written: major in bits 8 to 15, minor in bits 0 to 7.
std::unique_ptr<Types::VersionType> resolveVersionType(std::uint32_t number) {
    return std::make_unique<Types::VersionType>(static_cast<std::uint8_t>(number >> 8),
                                                static_cast<std::uint8_t>(number));
}

// The first white-space-delimited word's first character; U+0000 when there is none.
wchar_t firstWordCharacter(const std::wstring& text) noexcept {
    for (wchar_t c : text)
        if (!isStreamWhiteSpace(c))
            return c;
    return L'\0';
}

// A 32-byte UMID text in an ExtendedClipID element describes the first half of a
// 64-byte UMID whose second half is zero.
std::wstring extendedUMIDText(const std::wstring& text, const ValueNode& node) {
    static constexpr std::size_t umid32TextLength = 95;
    static const std::wstring zeroSecondHalf = L".00.00.00.00.00.00.00.00.00.00.00.00.00.00.00.00"
                                               L".00.00.00.00.00.00.00.00.00.00.00.00.00.00.00.00";
    const ReadTree::Name& name = node.attribute != nullptr ? node.tree->name(node.attribute->name)
                                                           : node.tree->nameOfNode(node.node);
    if (text.size() == umid32TextLength && name.localName == u"ExtendedClipID")
        return text + zeroSecondHalf;
    return text;
}

KLV::Value klvValueFromHex(const std::wstring& text) {
    const std::vector<std::uint8_t> bytes = retriveHexDataFromContent(text);
    DataIO::Memory::MemoryDataSource source(bytes.data(), bytes.size());
    return KLV::Value(source, source.remaining());
}

std::unique_ptr<Types::SimpleDataType> resolveText(Identifier identifier, const std::wstring& text,
                                                   const ValueNode& node) {
    constexpr auto representation = Types::DottedHexadecimal;
    switch (identifier) {
    case Identifier::Boolean:
        return std::make_unique<Types::Boolean>(text != L"0");
    case Identifier::DataStream: {
        const std::vector<std::uint8_t> bytes = retriveHexDataFromContent(text);
        return std::make_unique<Types::DataStream>(bytes.data(),
                                                   static_cast<std::uint32_t>(bytes.size()));
    }
    case Identifier::DataValue: {
        const std::vector<std::uint8_t> bytes = retriveHexDataFromContent(text);
        return std::make_unique<Types::DataValue>(bytes.data(),
                                                  static_cast<std::uint32_t>(bytes.size()));
    }
    case Identifier::Int16:
        return std::make_unique<Types::Int16>(
            lowBits<std::int16_t>(static_cast<std::uint64_t>(readSigned(text, 32, node))));
    case Identifier::Int32:
        return std::make_unique<Types::Int32>(
            static_cast<std::int32_t>(readSigned(text, 32, node)));
    case Identifier::Int64:
        return std::make_unique<Types::Int64>(readSigned(text, 64, node));
    case Identifier::Int8:
        return std::make_unique<Types::Int8>(
            lowBits<std::int8_t>(static_cast<std::uint64_t>(readSigned(text, 32, node))));
    case Identifier::ISO7String:
        return std::make_unique<Types::ISO7String>(Platform::wstringToString(text));
    case Identifier::LocalTag:
        return std::make_unique<Types::LocalTag>(text, representation);
    case Identifier::Length:
        return std::make_unique<Types::Length>(readSigned(text, 64, node));
    case Identifier::Position:
        return std::make_unique<Types::Position>(readSigned(text, 64, node));
    case Identifier::UInt16:
        return std::make_unique<Types::UInt16>(
            lowBits<std::uint16_t>(readUnsigned(text, 32, node)));
    case Identifier::UInt32:
        return std::make_unique<Types::UInt32>(
            lowBits<std::uint32_t>(readUnsigned(text, 32, node)));
    case Identifier::UInt64:
        return std::make_unique<Types::UInt64>(readUnsigned(text, 64, node));
    case Identifier::UInt8:
        return std::make_unique<Types::UInt8>(lowBits<std::uint8_t>(readUnsigned(text, 32, node)));
    case Identifier::UMID32:
        return std::make_unique<Types::UMID32>(text, representation);
    case Identifier::UMID64:
        return std::make_unique<Types::UMID64>(extendedUMIDText(text, node), representation);
    case Identifier::UniversalLabel:
        return std::make_unique<Types::UniversalLabel>(text, representation);
    case Identifier::Unknown:
        return std::make_unique<Types::Unknown>(klvValueFromHex(text));
    case Identifier::UTF16:
        return std::make_unique<Types::UTF16>(firstWordCharacter(text));
    case Identifier::UTF16String:
        return std::make_unique<Types::UTF16String>(text);
    case Identifier::UUID:
        return std::make_unique<Types::UUID>(text, representation);
    case Identifier::VersionType:
        return resolveVersionType(lowBits<std::uint32_t>(readUnsigned(text, 32, node)));
    case Identifier::Orientation:
        return std::make_unique<Types::Orientation>(
            lowBits<std::uint8_t>(readUnsigned(text, 32, node)));
    case Identifier::SignalStandard:
        return std::make_unique<Types::SignalStandard>(
            lowBits<std::uint8_t>(readUnsigned(text, 32, node)));
    default:
        return nullptr;
    }
}

} // namespace

std::unique_ptr<Types::SimpleDataType> resolveSimpleElement(Identifier identifier,
                                                            const ValueNode& node) {
    const bool isAttribute = node.attribute != nullptr;
    const ReadTree& tree = *node.tree;
    if (!isAttribute && !tree.hasText(node.node) && tree.firstChild(node.node) == ReadTree::none)
        return nullptr;
    switch (identifier) {
    case Identifier::ProductVersion:
        return resolveProductVersion(node);
    case Identifier::Rational:
        return resolveRational(node);
    case Identifier::Timestamp:
        return resolveTimestamp(node);
    case Identifier::RGBALayout:
        return resolveRGBALayout(node);
    case Identifier::J2KPictureComponent:
        return resolveJ2KPictureComponent(node);
    case Identifier::J2KCodingStyleDefault:
        return resolveJ2KCodingStyleDefault(node);
    case Identifier::J2KQuantisationDefault:
        return resolveJ2KQuantisationDefault(node);
    default:
        return resolveText(identifier,
                           XMLUtils::utf16ToUtf32(isAttribute ? tree.textOf(node.attribute->value)
                                                              : tree.text(node.node)),
                           node);
    }
}

std::unique_ptr<Types::SimpleDataType> resolveSimpleElement(Identifier identifier,
                                                            const xercesc::DOMNode* node) {
    TESSEL_ASSERT(node != nullptr);
    ReadTree tree;
    if (node->getNodeType() == xercesc::DOMNode::ATTRIBUTE_NODE) {
        ReadTreeBuilder builder;
        builder.startElement(u"", u"owner", u"owner", 0, 0);
        const auto view = [](const XMLCh* text) {
            return text == nullptr ? std::u16string_view() : std::u16string_view(text);
        };
        builder.addAttribute(view(node->getNamespaceURI()), view(node->getLocalName()),
                             view(node->getNodeName()), view(node->getNodeValue()));
        builder.endElement();
        tree = builder.finish();
        return resolveSimpleElement(
            identifier, ValueNode{&tree, tree.root(), tree.attributesBegin(tree.root())});
    }
    TESSEL_ASSERT(node->getNodeType() == xercesc::DOMNode::ELEMENT_NODE);
    tree = readTreeFromDOM(*static_cast<const xercesc::DOMElement*>(node));
    return resolveSimpleElement(identifier, ValueNode{&tree, tree.root()});
}

std::vector<std::uint8_t> retriveHexDataFromContent(const std::wstring& text) {
    if (text.size() % 2 != 0)
        throw Exceptions::InvalidFormat(L"Value has invalid Length", __FILE__, __LINE__);
    for (wchar_t c : text)
        if (Types::hexadecimalDigitValue(c) < 0)
            throw Exceptions::InvalidFormat(L"Value contains non Hexadecimal characters", __FILE__,
                                            __LINE__);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(Types::hexadecimalDigitValue(text[i]) << 4 |
                                                  Types::hexadecimalDigitValue(text[i + 1])));
    return bytes;
}

} // namespace Tessel::XMLBuilder

namespace Tessel {

namespace {

using Types::Identifiers::Identifier;
using XMLBuilder::ReadContext;
using XMLBuilder::ReadTree;

// The all-zero UUID, the placeholder that makes an empty reference collection present.
const std::wstring placeholderUUID = L"00.00.00.00.00.00.00.00.00.00.00.00.00.00.00.00";

std::unique_ptr<Types::Reference> makeReference(Identifier type, const std::wstring& text) {
    if (type == Identifier::StrongReference)
        return std::make_unique<Types::StrongReference>(text);
    if (type == Identifier::WeakReference)
        return std::make_unique<Types::WeakReference>(text);
    return nullptr;
}

// The target text of a reference element: its "types:TargetInstance" (in a classic
// read, its first attribute, whatever its name). Null when there is none.
const ReadTree::Attribute* targetAttributeOf(ReadContext& context, ReadTree::NodeId entry) {
    const ReadTree& tree = context.tree();
    const ReadTree::Attribute* attribute =
        tree.findAttribute(entry, u"urn:SMPTE:Types:MXF", u"TargetInstance");
    if (attribute == nullptr && context.classic() &&
        tree.attributesBegin(entry) != tree.attributesEnd(entry))
        attribute = tree.attributesBegin(entry);
    return attribute;
}

// A reference written by InstanceUID: the element whose local name holds "_REF".
std::unique_ptr<Types::Reference> readReferenceEntry(ReadContext& context, Identifier type,
                                                     ReadTree::NodeId entry,
                                                     const MetaMetadata::MetaElement* property) {
    const ReadTree& tree = context.tree();
    context.use(entry);
    const ReadTree::Attribute* attribute = targetAttributeOf(context, entry);
    if (attribute == nullptr) {
        context.problem(entry, L"reference element " + context.qualifiedName(entry) +
                                   L" without types:TargetInstance");
        return nullptr;
    }
    context.use(*attribute);
    const std::wstring text = context.wide(tree.textOf(attribute->value));
    const std::u16string_view localName = tree.nameOfNode(entry).localName;
    const bool dangling = localName == u"Dangling_REF";
    if (!context.classic() && property != nullptr) {
        // The element's name states the target's kind.
        if (!dangling && localName != u"MULTIPLE_METADATASETS_REF") {
            const std::u16string_view kindName = localName.substr(0, localName.size() - 4);
            const auto kind = context.setNamed(context.wide(kindName));
            if (kind != nullptr)
                context.checkKind(entry, *kind, *property);
            else
                context.problem(entry, L"reference element " + context.qualifiedName(entry) +
                                           L" names no known set");
        }
        try {
            context.expectTarget(entry, *property, Types::UUID(text, Types::DottedHexadecimal),
                                 dangling);
        } catch (const Exceptions::InvalidFormat& exception) {
            context.problem(entry, exception.message());
            return nullptr;
        }
    }
    try {
        return makeReference(
            type, context.instanceUIDs().referenceTarget(text).toString(Types::DottedHexadecimal));
    } catch (const Exceptions::BaseException&) {
        context.rethrowAt(entry);
    }
}

// The set written nested in a reference property, created and read; null (reported)
// when the element names no set.
Metadata::MetadataSet* readNestedSet(ReadContext& context, ReadTree::NodeId setNode,
                                     const MetaMetadata::MetaElement* property) {
    const MetaMetadata::MetaMetadataSet* entry = XMLBuilder::setEntryOf(context, setNode);
    if (entry == nullptr) {
        context.problem(setNode, L"unknown set " + context.qualifiedName(setNode));
        return nullptr;
    }
    if (property != nullptr && !context.classic())
        context.checkKind(setNode, *entry, *property);
    return XMLBuilder::readMetadataSet(context, setNode, *entry);
}

bool isReferenceEntry(const ReadContext& context, ReadTree::NodeId entry) {
    return context.tree().nameOfNode(entry).localName.find(u"_REF") != std::u16string_view::npos;
}

void resolveReferenceCollectionElement(Metadata::CollectionReferenceElement& element,
                                       Identifier type, ReadContext& context, ReadTree::NodeId node,
                                       const MetaMetadata::MetaElement* property) {
    const ReadTree& tree = context.tree();
    bool empty = true;
    for (ReadTree::NodeId entry = tree.firstChild(node); entry != ReadTree::none;
         entry = tree.nextSibling(entry)) {
        empty = false;
        if (isReferenceEntry(context, entry)) {
            if (auto reference = readReferenceEntry(context, type, entry, property))
                element.appendUnverifiedReference(std::move(reference));
        } else if (Metadata::MetadataSet* set = readNestedSet(context, entry, property)) {
            element.append(set);
        }
    }
    if (empty) {
        if (auto placeholder = makeReference(type, placeholderUUID)) {
            element.appendUnverifiedReference(std::move(placeholder));
            element.remove(0);
        }
    }
}

bool hasVariableItemSize(Identifier type) noexcept {
    switch (type) {
    case Identifier::DataStream:
    case Identifier::ISO7String:
    case Identifier::Unknown:
    case Identifier::UTF16String:
    case Identifier::DataValue:
        return true;
    default:
        return false;
    }
}

// The size that every item of a variable-size collection shares; items without value
// count as size 0 and are passed over while no size is known yet.
std::size_t resolveCollectionElementSize(Identifier type, ReadContext& context,
                                         ReadTree::NodeId node) {
    const ReadTree& tree = context.tree();
    std::size_t size = 0;
    for (ReadTree::NodeId child = tree.firstChild(node); child != ReadTree::none;
         child = tree.nextSibling(child)) {
        std::unique_ptr<Types::SimpleDataType> item;
        try {
            item = XMLBuilder::resolveSimpleElement(type, XMLBuilder::ValueNode{&tree, child});
        } catch (const Exceptions::BaseException&) {
            context.rethrowAt(child);
        }
        const std::size_t subElementSize = item ? item->serializedSize() : 0;
        if (size == 0)
            size = subElementSize;
        else if (subElementSize != size)
            Templates::enforcementFailed<Exceptions::InvalidLength>(
                L"subElementSize == dataType -> serializedSize ()",
                L"There is a collection in the XML that contains an ARRAY or COLLECTION that "
                L"contain elements with different sizes.",
                __FILE__, __LINE__);
    }
    return size;
}

// Appends one item per child element; children without value are passed over.
void resolveCollectionElement(Metadata::CollectionElement& element, Identifier type,
                              ReadContext& context, ReadTree::NodeId node) {
    const ReadTree& tree = context.tree();
    for (ReadTree::NodeId child = tree.firstChild(node); child != ReadTree::none;
         child = tree.nextSibling(child)) {
        context.use(child);
        try {
            if (auto item = XMLBuilder::resolveSimpleElement(
                    type, XMLBuilder::ValueNode{&tree, child, nullptr, &context}))
                element.append(std::move(item));
        } catch (const Exceptions::BaseException&) {
            context.rethrowAt(child);
        }
    }
}

template <typename CollectionType>
void readValueCollection(Metadata::CollectionElement& element, Identifier itemType,
                         ReadContext& context, ReadTree::NodeId node) {
    const std::size_t itemSize = hasVariableItemSize(itemType)
                                     ? resolveCollectionElementSize(itemType, context, node)
                                     : Types::Identifiers::typeSize(itemType);
    element.setCollection(std::make_unique<CollectionType>(itemSize));
    resolveCollectionElement(element, itemType, context, node);
}

Identifier dataTypeOf(const MetaMetadata::MetaElement* metaElement) noexcept {
    return metaElement != nullptr ? metaElement->dataType() : Identifier::Unknown;
}

Identifier dataSubTypeOf(const MetaMetadata::MetaElement* metaElement) noexcept {
    const auto* collection = dynamic_cast<const MetaMetadata::MetaCollectionElement*>(metaElement);
    return collection != nullptr ? collection->dataSubType() : Identifier::Unknown;
}

} // namespace

FromXMLElementVisitor::FromXMLElementVisitor(ReadTree::NodeId node,
                                             const ReadTree::Attribute* attribute,
                                             const MetaMetadata::MetaElement* metaElement,
                                             ReadContext& context)
    : node_(node), attribute_(attribute), metaElement_(metaElement),
      dataType_(dataTypeOf(metaElement)), dataSubType_(dataSubTypeOf(metaElement)),
      context_(context) {
}

FromXMLElementVisitor::~FromXMLElementVisitor() = default;

void FromXMLElementVisitor::visit(Metadata::SimpleElement& element) {
    if (auto value = XMLBuilder::resolveSimpleElement(
            dataType_, XMLBuilder::ValueNode{&context_.tree(), node_, attribute_, &context_}))
        element.set(std::move(value), false);
}

void FromXMLElementVisitor::visit(Metadata::ArrayElement& element) {
    readValueCollection<Types::Array>(element, dataSubType_, context_, node_);
}

void FromXMLElementVisitor::visit(Metadata::BatchElement& element) {
    readValueCollection<Types::Batch>(element, dataSubType_, context_, node_);
}

void FromXMLElementVisitor::visit(Metadata::ReferenceElement& element) {
    const ReadTree::NodeId entry = context_.tree().firstChild(node_);
    if (entry == ReadTree::none)
        return;
    if (isReferenceEntry(context_, entry)) {
        if (auto reference = readReferenceEntry(context_, dataType_, entry, metaElement_))
            element.setUnverifiedReference(std::move(reference));
    } else if (Metadata::MetadataSet* set = readNestedSet(context_, entry, metaElement_)) {
        element.set(set);
    }
}

void FromXMLElementVisitor::visit(Metadata::ArrayReferenceElement& element) {
    resolveReferenceCollectionElement(element, dataSubType_, context_, node_, metaElement_);
}

void FromXMLElementVisitor::visit(Metadata::BatchReferenceElement& element) {
    resolveReferenceCollectionElement(element, dataSubType_, context_, node_, metaElement_);
}

} // namespace Tessel
