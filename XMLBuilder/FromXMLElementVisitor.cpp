/*
 * Turns property values written as XML, held in a ReadTree, back into typed values and stores them
 * in metadata elements. A visit method picks the route: a simple element resolves one value, a
 * value collection settles its item size before it appends items, and a reference property either
 * takes the target's identifier or reads the set nested in it. The resolving functions split types
 * made of child parts from types made of one text, and null from them means that there is nothing
 * to store. An optional ReadContext travels along in ValueNode; it is told which nodes and texts
 * were consumed and also selects the wording of some errors.
 */
#include "XMLBuilder/FromXMLElementVisitor.h"

#include "Tessel/DataIO/Memory/MemoryDataSource.h"
#include "Tessel/Exceptions.h"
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
#include "Tessel/QuotedValue.h"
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
#include "Tessel/Utils.h"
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

// The context is optional. The sizing pass over collections and the overload for DOM nodes resolve
// values without one, and then nothing is marked.
void ValueNode::use(ReadTree::NodeId child) const {
    if (context != nullptr)
        context->use(child);
}

// Marks the character data apart from the element itself, so a part read by getNodeValueForTag
// needs both calls: use for the child element and useText for what it holds.
void ValueNode::useText(ReadTree::NodeId element) const {
    if (context != nullptr)
        context->useText(element);
}

namespace {

// These prefixes choose the namespace to search and appear in messages. They are not compared with
// the prefixes the document uses.
const std::wstring STRUCTURALGENERICTYPESPREFIX = L"types";
const std::wstring STRUCTURALS422MTYPESPREFIX = L"s422mTypes";

// The namespace of the sub-elements a prefix stands for; documents may bind any prefix
// to it.
std::u16string_view namespaceOfPrefix(const std::wstring& prefix) {
    // Every prefix other than the second one falls to the general types namespace; an unknown
    // prefix is not reported.
    return prefix == STRUCTURALS422MTYPESPREFIX ? s422mTypesNamespace : typesNamespace;
}

// The first child of `node` named `name` in the namespace of `prefix`, marked as used;
// none when there is none.
ReadTree::NodeId selectChildNode(const ValueNode& node, const std::wstring& prefix,
                                 const std::wstring& name) {
    const ReadTree& tree = *node.tree;
    const std::u16string_view namespaceURI = namespaceOfPrefix(prefix);
    // Tags arrive as wide strings while the tree holds UTF-16, so the name is converted once,
    // ahead of the loop.
    const std::u16string localName = XMLUtils::utf32ToUtf16(name);
    for (ReadTree::NodeId child = tree.firstChild(node.node); child != ReadTree::none;
         child = tree.nextSibling(child)) {
        const ReadTree::Name& childName = tree.nameOfNode(child);
        if (childName.localName == localName && childName.namespaceURI == namespaceURI) {
            // Only the match is marked. A second child of the same name is neither read nor
            // marked, because the search ends here.
            node.use(child);
            return child;
        }
    }
    return ReadTree::none;
}

// The text of the first "prefix:tag" child of `node`; empty when there is none or it
// holds nothing.
// The prefix is taken by value, as the documented interface has it.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
std::wstring getNodeValueForTag(const wchar_t* tag, const ValueNode& node, std::wstring prefix) {
    const ReadTree::NodeId match = selectChildNode(node, prefix, tag);
    if (match == ReadTree::none)
        return std::wstring();
    // Reached for an empty child as well. The caller gets an empty string in both cases and cannot
    // tell an empty part from an absent one.
    node.useText(match);
    return XMLUtils::utf16ToUtf32(node.tree->text(match));
}

// Builds the name used in messages, with the fixed prefix even where the document binds another
// one: "types" and "Year" give "types:Year".
std::wstring qualified(const std::wstring& prefix, const wchar_t* tag) {
    return prefix + L":" + tag;
}

// The number in the "prefix:tag" child of `node`, in the range of `Integer`.
template <typename Integer>
Integer numberChild(const wchar_t* tag, const ValueNode& node, const std::wstring& prefix) {
    // Presence is not tested here. An absent child hands readDecimal an empty text, so it is
    // reported as a bad number and not as a missing part.
    return readDecimal<Integer>(getNodeValueForTag(tag, node, prefix), qualified(prefix, tag));
}

// A signed 32-bit part, also accepted in its unsigned two's-complement form.
std::int32_t signedChild(const wchar_t* tag, const ValueNode& node) {
    const std::wstring& prefix = STRUCTURALGENERICTYPESPREFIX;
    // The 64-bit intermediate holds both ends of the accepted range, -2147483648 to 4294967295,
    // which no 32-bit type could.
    const std::int64_t value = readSignedDecimal(
        getNodeValueForTag(tag, node, prefix), std::numeric_limits<std::int32_t>::min(),
        std::numeric_limits<std::uint32_t>::max(), qualified(prefix, tag));
    // Going through the unsigned type folds both spellings of a negative number into one: -1
    // becomes 4294967295 and then -1 again, and a written 4294967295 also ends as -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// Whether the read is one of the readers with options, whose messages name no internal
// condition.
bool readsWithOptions(const ValueNode& node) {
    // A value resolved without a context counts as a classic read and so gets the classic
    // messages.
    return node.context != nullptr && !node.context->classic();
}

// The text of a sub-element that must be present and not empty.
std::wstring requiredChildText(const wchar_t* tag, const ValueNode& node,
                               const std::wstring& prefix, const wchar_t* expression) {
    std::wstring text = getNodeValueForTag(tag, node, prefix);
    // Reads with options leave here with a message that names the part; the test that follows
    // therefore meets an empty text only in classic reads.
    if (text.empty() && readsWithOptions(node))
        TESSEL_THROW(Exceptions::InvalidFormat,
                     L"the part " << qualified(prefix, tag) << L" is missing or empty");
    if (text.empty())
        Templates::enforcementFailed<Exceptions::InvalidFormat>(
            expression, std::wstring(L"No '") + tag + L"' element in XML metadata", __FILE__,
            __LINE__);
    return text;
}

// A required part of a structured value: its tag and the condition its absence reports.
struct RequiredPart {
    // The local name without prefix; the prefix is supplied by the function that looks the part
    // up.
    const wchar_t* tag;
    // Plain text for the classic message. Nothing evaluates it, so it has no influence on which
    // values are accepted.
    const wchar_t* expression;
};

// The texts of the parts of a structured value, every one fetched in the order given
// (the first missing or empty one is reported).
template <std::size_t N>
std::array<std::wstring, N> requiredTexts(const ValueNode& node, const std::wstring& prefix,
                                          const RequiredPart (&parts)[N]) {
    // N is deduced from the table, so the texts match it row by row: texts[i] belongs to parts[i].
    std::array<std::wstring, N> texts;
    // All texts are fetched before a caller converts one of them. With a malformed "Second" and an
    // absent "Minute", the absent "Minute" is therefore what gets reported.
    for (std::size_t i = 0; i < N; ++i)
        texts[i] = requiredChildText(parts[i].tag, node, prefix, parts[i].expression);
    return texts;
}

// A part's text fetched by requiredTexts, as a number in the range of `Integer`.
template <typename Integer>
Integer partNumber(const std::wstring& text, const std::wstring& prefix, const RequiredPart& part) {
    // Pass the prefix that was given to requiredTexts; it only serves the message here, and
    // another one would name the wrong part.
    return readDecimal<Integer>(text, qualified(prefix, part.tag));
}

// The wrapper element of a JPEG 2000 value, named `component`, inside the property
// element `node`.
ValueNode requiredJ2KComponent(const ValueNode& node, const wchar_t* component,
                               const wchar_t* property) {
    const std::wstring message =
        std::wstring(L"No '") + component + L"' element from '" + property + L"' in XML metadata";
    // The wrapper has to be found first because selectChildNode looks at direct children only, and
    // the parts lie one level below the property element.
    const ReadTree::NodeId domComponentElement =
        selectChildNode(node, STRUCTURALS422MTYPESPREFIX, component);
    if (domComponentElement == ReadTree::none && readsWithOptions(node))
        TESSEL_THROW(Exceptions::InvalidFormat, L"the part " << STRUCTURALS422MTYPESPREFIX << L":"
                                                             << component << L" is missing");
    if (domComponentElement == ReadTree::none)
        Templates::enforcementFailed<Exceptions::InvalidFormat>(L"domComponentElement != 0",
                                                                message, __FILE__, __LINE__);
    return node.at(domComponentElement);
}

Types::RGBALayout::RGBAComponent parseRGBAComponent(const ValueNode& component) {
    const std::wstring& prefix = STRUCTURALGENERICTYPESPREFIX;
    // Code is converted before Depth, so it is the one reported when both are bad. Each must lie
    // between 0 and 255, and an absent one fails as an empty number text.
    const auto code = numberChild<std::uint8_t>(L"Code", component, prefix);
    const auto depth = numberChild<std::uint8_t>(L"Depth", component, prefix);
    return Types::RGBALayout::RGBAComponent{code, depth};
}

// "types:Numerator" and "types:Denominator", each read as a signed or an unsigned
// 32-bit number, so that the minus sign the writer gives a negative part comes back.
std::unique_ptr<Types::Rational> resolveRational(const ValueNode& node) {
    // The parts are read into locals because C++ leaves the evaluation order of function arguments
    // open; this way a bad numerator is reported ahead of a bad denominator.
    const std::int32_t numerator = signedChild(L"Numerator", node);
    const std::int32_t denominator = signedChild(L"Denominator", node);
    return std::make_unique<Types::Rational>(numerator, denominator);
}

// "types:Major", "Minor", "Patch", "Build" and "Release", 16-bit numbers each; missing
// parts fail as texts without a number.
std::unique_ptr<Types::ProductVersion> resolveProductVersion(const ValueNode& node) {
    const std::wstring& prefix = STRUCTURALGENERICTYPESPREFIX;
    // One statement per part keeps the order of failure fixed: with several bad parts, the first
    // in the order major, minor, patch, build, release is reported.
    const auto major = numberChild<std::uint16_t>(L"Major", node, prefix);
    const auto minor = numberChild<std::uint16_t>(L"Minor", node, prefix);
    const auto patch = numberChild<std::uint16_t>(L"Patch", node, prefix);
    const auto build = numberChild<std::uint16_t>(L"Build", node, prefix);
    const auto release = static_cast<Types::ProductVersion::ReleaseVersion>(
        numberChild<std::uint16_t>(L"Release", node, prefix));
    return std::make_unique<Types::ProductVersion>(major, minor, patch, build, release);
}

// "types:Year" to "types:Second" and "types:mSec4" (milliseconds divided by 4). A
// missing or empty part fails, the first of Second, mSec4, Year, Month, Day, Hour,
// Minute being the one reported. The year is a signed 16-bit number, also accepted in
// its unsigned two's-complement form; the other parts are 8-bit numbers.
std::unique_ptr<Types::Timestamp> resolveTimestamp(const ValueNode& node) {
    // The row order decides which missing part is reported, and the code below addresses rows by
    // index: byte(0), byte(1), texts[2] and byte(3) to byte(6). Moving a row means changing its
    // index too.
    static constexpr RequiredPart parts[] = {
        {L"Second", L"!secondsValue.empty ()"}, {L"mSec4", L"!milliValue.empty ()"},
        {L"Year", L"!yearValue.empty ()"},      {L"Month", L"!monthValue.empty ()"},
        {L"Day", L"!dayValue.empty ()"},        {L"Hour", L"!hourValue.empty ()"},
        {L"Minute", L"!minutesValue.empty ()"}};
    const std::wstring& prefix = STRUCTURALGENERICTYPESPREFIX;
    const auto texts = requiredTexts(node, prefix, parts);
    // Converts the row with the given index as an 8-bit number. Row 2, the year, has a wider range
    // and is converted on its own.
    const auto byte = [&](std::size_t part) {
        return partNumber<std::uint8_t>(texts[part], prefix, parts[part]);
    };
    // The conversions follow the row order as well, so of two malformed parts the earlier row is
    // reported, just as with two missing ones.
    const std::uint8_t second = byte(0);
    const std::uint8_t quarterMilliseconds = byte(1);
    // Accepts -32768 to 65535 and keeps the low 16 bits: -1 and 65535 both give 65535, the same
    // bit pattern.
    const auto year = static_cast<std::uint16_t>(
        readSignedDecimal(texts[2], std::numeric_limits<std::int16_t>::min(),
                          std::numeric_limits<std::uint16_t>::max(), qualified(prefix, L"Year")));
    const std::uint8_t month = byte(3);
    const std::uint8_t day = byte(4);
    const std::uint8_t hour = byte(5);
    const std::uint8_t minute = byte(6);
    // The product needs more than 8 bits, hence the 16-bit cast: 249 stands for 996 milliseconds,
    // and 255, the largest the part can hold, gives 1020.
    return std::make_unique<Types::Timestamp>(year, month, day, hour, minute, second,
                                              static_cast<std::uint16_t>(quarterMilliseconds * 4u));
}

// One component per "types:RGBAComponent", from position 0; none gives the default
// layout.
std::unique_ptr<Types::RGBALayout> resolveRGBALayout(const ValueNode& node) {
    const ReadTree& tree = *node.tree;
    const std::u16string_view namespaceURI = namespaceOfPrefix(STRUCTURALGENERICTYPESPREFIX);
    auto layout = std::make_unique<Types::RGBALayout>();
    unsigned int position = 0;
    // The loop compares names itself because selectChildNode would return the first component
    // again and again.
    for (ReadTree::NodeId child = tree.firstChild(node.node); child != ReadTree::none;
         child = tree.nextSibling(child)) {
        const ReadTree::Name& name = tree.nameOfNode(child);
        if (name.localName == u"RGBAComponent" && name.namespaceURI == namespaceURI) {
            node.use(child);
            // The position advances only on a match, so other elements between two components
            // leave no gap: component, other element, component fill positions 0 and 1.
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
    // The wrapper comes before its parts, so when it is absent that is reported and the parts are
    // not looked for.
    const ValueNode component =
        requiredJ2KComponent(node, L"J2KPictureComponent", L"PictureComponentSizing");
    const std::wstring& prefix = STRUCTURALS422MTYPESPREFIX;
    const auto texts = requiredTexts(component, prefix, parts);
    // All three texts are known to be present at this point. Their conversion happens in function
    // arguments, so which of two malformed numbers is reported is not fixed.
    return std::make_unique<Types::J2KPictureComponent>(
        partNumber<std::uint8_t>(texts[0], prefix, parts[0]),
        partNumber<std::uint8_t>(texts[1], prefix, parts[1]),
        partNumber<std::uint8_t>(texts[2], prefix, parts[2]));
}

// The "s422mTypes:J2KCodingStyleDefault" child with "Scod", "SGcod" and the byte dump
// "Spcod".
std::unique_ptr<Types::J2KCodingStyleDefault> resolveJ2KCodingStyleDefault(const ValueNode& node) {
    // Spcod is not in the table because it is a byte dump and not a number. It is fetched after
    // both numbers are converted, so a malformed Scod is reported ahead of an absent Spcod.
    static constexpr RequiredPart parts[] = {{L"Scod", L"!scodValue.empty ()"},
                                             {L"SGcod", L"!sGcodValue.empty ()"}};
    const std::wstring& prefix = STRUCTURALS422MTYPESPREFIX;
    const ValueNode component =
        requiredJ2KComponent(node, L"J2KCodingStyleDefault", L"CodingStyleDefault");
    const auto texts = requiredTexts(component, prefix, parts);
    const auto scod = partNumber<std::uint8_t>(texts[0], prefix, parts[0]);
    const auto sgcod = partNumber<std::uint32_t>(texts[1], prefix, parts[1]);
    // An empty text has been refused by then and an odd length is refused by the conversion, so
    // the vector holds at least one byte.
    const std::vector<std::uint8_t> spcod = retriveHexDataFromContent(
        requiredChildText(L"Spcod", component, prefix, L"!spcodValue.empty ()"));
    return std::make_unique<Types::J2KCodingStyleDefault>(scod, sgcod, spcod.data(), spcod.size());
}

// The "s422mTypes:J2KQuantisationDefault" child with "Sqcd" and the byte dump "SPgcd".
std::unique_ptr<Types::J2KQuantisationDefault>
resolveJ2KQuantisationDefault(const ValueNode& node) {
    static constexpr RequiredPart parts[] = {{L"Sqcd", L"!sqcdValue.empty ()"}};
    const std::wstring& prefix = STRUCTURALS422MTYPESPREFIX;
    const ValueNode component =
        requiredJ2KComponent(node, L"J2KQuantisationDefault", L"QuantisationDefault");
    // The array returned by requiredTexts is a temporary. It lives until the end of this full
    // expression, which is long enough for partNumber to read its first text by reference.
    const auto sqcd =
        partNumber<std::uint8_t>(requiredTexts(component, prefix, parts)[0], prefix, parts[0]);
    const std::vector<std::uint8_t> spgcd = retriveHexDataFromContent(
        requiredChildText(L"SPgcd", component, prefix, L"!sPgcdValue.empty ()"));
    return std::make_unique<Types::J2KQuantisationDefault>(sqcd, spgcd.data(), spgcd.size());
}

using Types::Identifiers::Identifier;

// The node's qualified name, naming the text's origin in messages.
std::wstring nodeName(const ValueNode& node) {
    // With an attribute set, the node is merely its owner, so the attribute's name wins. Unlike
    // qualified, this gives the name with the prefix the document itself uses.
    return XMLUtils::utf16ToUtf32(node.attribute != nullptr
                                      ? node.tree->name(node.attribute->name).qualifiedName
                                      : node.tree->nameOfNode(node.node).qualifiedName);
}

// The text of a value node: an attribute's value, else the element's character data.
// Throws Exceptions::InvalidFormat "<where> holds an element where a value text is
// expected" for an element child.
std::wstring nodeText(const ValueNode& node, bool isAttribute) {
    const ReadTree& tree = *node.tree;
    // An attribute's text is returned without marking; only element text is reported as used
    // below.
    if (isAttribute)
        return XMLUtils::utf16ToUtf32(tree.textOf(node.attribute->value));
    // Without this check the character data around a child element would pass for the value, and
    // the child would be ignored without a word. It precedes the marking, so a refused element's
    // text stays unmarked.
    if (tree.firstChild(node.node) != ReadTree::none)
        TESSEL_THROW(Exceptions::InvalidFormat,
                     nodeName(node) << L" holds an element where a value text is expected");
    node.useText(node.node);
    return XMLUtils::utf16ToUtf32(tree.text(node.node));
}

// True for the types whose empty value is written as an empty element (strings, byte
// dumps, the U+0000 character): such an element holds no value. Every other type needs
// a text.
bool emptyElementHasNoValue(Identifier identifier) noexcept {
    // A type without a case here must have a text or parts, so one that may be written as an empty
    // element has to be added to this list.
    switch (identifier) {
    case Identifier::UTF16String:
    case Identifier::ISO7String:
    case Identifier::UTF16:
    case Identifier::DataStream:
    case Identifier::DataValue:
    case Identifier::Unknown:
        return true;
    default:
        return false;
    }
}

// The number a value node's text holds, in the range of `Integer`.
template <typename Integer>
Integer number(const std::wstring& text, const ValueNode& node) {
    // The message names the element or attribute that holds the text, as the document writes it.
    return readDecimal<Integer>(text, nodeName(node));
}

// A version number n as written: major in bits 8 to 15, minor in bits 0 to 7.
std::unique_ptr<Types::VersionType> resolveVersionType(std::uint16_t number) {
    // For example 258, which is 0x0102, gives major 1 from the shift and minor 2 from the cast
    // that keeps the low 8 bits.
    return std::make_unique<Types::VersionType>(static_cast<std::uint8_t>(number >> 8),
                                                static_cast<std::uint8_t>(number));
}

// The one character of a UTF16 text: the text itself when it is one character (a white
// space character included), else the one character between white space. Throws
// Exceptions::InvalidFormat "'<text>' in <where> is not one character" otherwise.
wchar_t singleCharacter(const std::wstring& text, const ValueNode& node) {
    // The length is tested before trimming because trimming a lone space would leave nothing. " "
    // stays a space, " A " gives "A", and "AB" is refused.
    const std::wstring_view character = text.size() == 1 ? text : trimWhiteSpace(text);
    if (character.size() != 1)
        TESSEL_THROW(Exceptions::InvalidFormat, Utils::quotedValue(text)
                                                    << L" in " << nodeName(node)
                                                    << L" is not one character");
    return character.front();
}

// A 32-byte UMID text in an ExtendedClipID element describes the first half of a
// 64-byte UMID whose second half is zero.
std::wstring extendedUMIDText(const std::wstring& text, const ValueNode& node) {
    // 32 bytes take 64 hexadecimal digits and 31 dots between them, 95 characters in all.
    static constexpr std::size_t umid32TextLength = 95;
    // 32 groups of a dot and two digits, 96 characters. The leading dot joins the halves, and 95
    // plus 96 gives 191, the length of 64 dotted bytes: 128 digits and 63 dots.
    static const std::wstring zeroSecondHalf = L".00.00.00.00.00.00.00.00.00.00.00.00.00.00.00.00"
                                               L".00.00.00.00.00.00.00.00.00.00.00.00.00.00.00.00";
    const ReadTree::Name& name = node.attribute != nullptr ? node.tree->name(node.attribute->name)
                                                           : node.tree->nameOfNode(node.node);
    // Only the local name is compared, not the namespace. A text of another length, or one from
    // another property, goes on unchanged to the UMID64 constructor.
    if (text.size() == umid32TextLength && name.localName == u"ExtendedClipID")
        return text + zeroSecondHalf;
    return text;
}

KLV::Value klvValueFromHex(const std::wstring& text) {
    const std::vector<std::uint8_t> bytes = retriveHexDataFromContent(text);
    // The source reads from the local vector, so it must not be used after this function returns.
    DataIO::Memory::MemoryDataSource source(bytes.data(), bytes.size());
    // Nothing has been read from the source yet, so the remaining count is the whole dump: "0A0B"
    // gives a length of 2.
    return KLV::Value(source, source.remaining());
}

// Builds the types whose whole value is one text. Types made of child parts have been taken out by
// resolveSimpleElement before this call.
std::unique_ptr<Types::SimpleDataType> resolveText(Identifier identifier, const std::wstring& text,
                                                   const ValueNode& node) {
    constexpr auto representation = Types::DottedHexadecimal;
    switch (identifier) {
    case Identifier::Boolean:
        return std::make_unique<Types::Boolean>(readBoolean(text, nodeName(node)));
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
        return std::make_unique<Types::Int16>(number<std::int16_t>(text, node));
    case Identifier::Int32:
        return std::make_unique<Types::Int32>(number<std::int32_t>(text, node));
    case Identifier::Int64:
        return std::make_unique<Types::Int64>(number<std::int64_t>(text, node));
    case Identifier::Int8:
        return std::make_unique<Types::Int8>(number<std::int8_t>(text, node));
    case Identifier::ISO7String:
        return std::make_unique<Types::ISO7String>(Platform::wstringToString(text));
    case Identifier::LocalTag:
        return std::make_unique<Types::LocalTag>(text, representation);
    case Identifier::Length:
        // Length and Position take the full signed 64-bit range, so a negative number is accepted
        // as well.
        return std::make_unique<Types::Length>(number<std::int64_t>(text, node));
    case Identifier::Position:
        return std::make_unique<Types::Position>(number<std::int64_t>(text, node));
    case Identifier::UInt16:
        return std::make_unique<Types::UInt16>(number<std::uint16_t>(text, node));
    case Identifier::UInt32:
        return std::make_unique<Types::UInt32>(number<std::uint32_t>(text, node));
    case Identifier::UInt64:
        return std::make_unique<Types::UInt64>(number<std::uint64_t>(text, node));
    case Identifier::UInt8:
        return std::make_unique<Types::UInt8>(number<std::uint8_t>(text, node));
    case Identifier::UMID32:
        return std::make_unique<Types::UMID32>(text, representation);
    case Identifier::UMID64:
        // The text is widened first, since a property of this type may hold the shorter 32-byte
        // form.
        return std::make_unique<Types::UMID64>(extendedUMIDText(text, node), representation);
    case Identifier::UniversalLabel:
        return std::make_unique<Types::UniversalLabel>(text, representation);
    case Identifier::Unknown:
        return std::make_unique<Types::Unknown>(klvValueFromHex(text));
    case Identifier::UTF16:
        return std::make_unique<Types::UTF16>(singleCharacter(text, node));
    case Identifier::UTF16String:
        return std::make_unique<Types::UTF16String>(text);
    case Identifier::UUID:
        return std::make_unique<Types::UUID>(text, representation);
    case Identifier::VersionType:
        // Written as one decimal number and split into its two bytes afterwards, so the range
        // check applies to the combined 16-bit number.
        return resolveVersionType(number<std::uint16_t>(text, node));
    case Identifier::Orientation:
        return std::make_unique<Types::Orientation>(number<std::uint8_t>(text, node));
    case Identifier::SignalStandard:
        return std::make_unique<Types::SignalStandard>(number<std::uint8_t>(text, node));
    // An identifier with no text form yields null, which callers treat as no value. The text has
    // been read, and marked if there is a context, by then.
    default:
        return nullptr;
    }
}

} // namespace

// Handles attributes and elements alike. A null result means no value and is not an error;
// unreadable content is reported by an exception.
std::unique_ptr<Types::SimpleDataType> resolveSimpleElement(Identifier identifier,
                                                            const ValueNode& node) {
    const bool isAttribute = node.attribute != nullptr;
    const ReadTree& tree = *node.tree;
    // An empty attribute does not stop here: for UTF16String it gives an empty string, while an
    // empty element gives no value. An empty element of a number type passes on too and fails in
    // the conversion.
    if (!isAttribute && !tree.hasText(node.node) && tree.firstChild(node.node) == ReadTree::none &&
        emptyElementHasNoValue(identifier))
        return nullptr;
    // Types with parts are dispatched before nodeText is called, because nodeText refuses an
    // element that has element children.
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
        // The text is fetched before resolveText looks at the type, so an unexpected child element
        // fails even for a type that has no text form.
        return resolveText(identifier, nodeText(node, isAttribute), node);
    }
}

// Copies the DOM node into a small tree of its own and resolves it there. No context is passed, so
// nothing is marked and errors have the classic wording.
std::unique_ptr<Types::SimpleDataType> resolveSimpleElement(Identifier identifier,
                                                            const xercesc::DOMNode* node) {
    TESSEL_ASSERT(node != nullptr);
    ReadTree tree;
    if (node->getNodeType() == xercesc::DOMNode::ATTRIBUTE_NODE) {
        // A tree stores attributes on elements only, so a made-up element carries this one. The
        // attribute has to be added while that element is open, and finish comes last.
        ReadTreeBuilder builder;
        builder.startElement(u"", u"owner", u"owner", 0, 0);
        // Xerces returns null for an absent namespace or, on nodes made without namespace support,
        // an absent local name. Building a string view from a null pointer is undefined, so null
        // becomes an empty view.
        const auto view = [](const XMLCh* text) {
            return text == nullptr ? std::u16string_view() : std::u16string_view(text);
        };
        builder.addAttribute(view(node->getNamespaceURI()), view(node->getLocalName()),
                             view(node->getNodeName()), view(node->getNodeValue()));
        builder.endElement();
        tree = builder.finish();
        // The ValueNode points into the local tree and is used only during this call. The
        // attribute added above is the only one, so the begin pointer is that attribute.
        return resolveSimpleElement(
            identifier, ValueNode{&tree, tree.root(), tree.attributesBegin(tree.root())});
    }
    // The downcast below is valid for element nodes only.
    TESSEL_ASSERT(node->getNodeType() == xercesc::DOMNode::ELEMENT_NODE);
    tree = readTreeFromDOM(*static_cast<const xercesc::DOMElement*>(node));
    return resolveSimpleElement(identifier, ValueNode{&tree, tree.root()});
}

// Takes pairs of digits without separators or white space. An empty text gives no bytes and is not
// an error.
std::vector<std::uint8_t> retriveHexDataFromContent(const std::wstring& text) {
    // Two digits make a byte. The even length is also what keeps the read of text[i + 1] below
    // within the string.
    if (text.size() % 2 != 0)
        throw Exceptions::InvalidFormat(L"Value has invalid Length", __FILE__, __LINE__);
    // The whole text is checked before the first byte is built, so the shifts below do not meet
    // the negative result for a character that is no digit.
    for (wchar_t c : text)
        if (Types::hexadecimalDigitValue(c) < 0)
            throw Exceptions::InvalidFormat(L"Value contains non Hexadecimal characters", __FILE__,
                                            __LINE__);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    // The first digit of a pair is the high half: "A7" gives 10 shifted left by 4, which is 160,
    // combined with 7, so 167.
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

// Gives null for a type that is neither kind of reference; callers then store nothing.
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
        tree.findAttribute(entry, XMLBuilder::typesNamespace, u"TargetInstance");
    // Reads with options do not take this fallback: an element that has only attributes of other
    // names counts as having no target.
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
    // If the report returns, null tells the caller to leave this reference out and go on with the
    // next entry.
    if (attribute == nullptr) {
        context.problem(entry, L"reference element " + context.qualifiedName(entry) +
                                   L" without types:TargetInstance");
        return nullptr;
    }
    context.use(*attribute);
    const std::wstring text = context.wide(tree.textOf(attribute->value));
    const std::u16string_view localName = tree.nameOfNode(entry).localName;
    const bool dangling = localName == u"Dangling_REF";
    // These checks need the property's definition. Classic reads, and properties without a
    // definition, go straight to building the reference.
    if (!context.classic() && property != nullptr) {
        // The element's name states the target's kind.
        if (!dangling && localName != u"MULTIPLE_METADATASETS_REF") {
            // Drops the four characters of the suffix, so "Track_REF" gives "Track". The callers
            // have found "_REF" in the name, so it has at least four characters and the
            // subtraction cannot wrap around.
            const std::u16string_view kindName = localName.substr(0, localName.size() - 4);
            const auto kind = context.setNamed(context.wide(kindName));
            if (kind != nullptr)
                context.checkKind(entry, *kind, *property);
            else
                context.problem(entry, L"reference element " + context.qualifiedName(entry) +
                                           L" names no known set");
        }
        // Building the UUID is also the test of the text's form. A malformed one is reported at
        // the entry and the reference dropped; exceptions of other types pass through.
        try {
            context.expectTarget(entry, *property, Types::UUID(text, Types::DottedHexadecimal),
                                 dangling, type == Identifier::StrongReference);
        } catch (const Exceptions::InvalidFormat& exception) {
            context.problem(entry, exception.message());
            return nullptr;
        }
    }
    try {
        // The reference is built from what the context's identifier mapping returns, not directly
        // from the text in the document.
        return makeReference(
            type, context.instanceUIDs().referenceTarget(text).toString(Types::DottedHexadecimal));
    } catch (const Exceptions::BaseException&) {
        // This must run inside the handler, while the exception is still current. It has to leave
        // by throwing, as no return value follows it.
        context.rethrowAt(entry);
    }
}

// The set written nested in a reference property, created and read; null (reported)
// when the element names no set.
Metadata::MetadataSet* readNestedSet(ReadContext& context, ReadTree::NodeId setNode,
                                     const MetaMetadata::MetaElement* property) {
    const MetaMetadata::MetaMetadataSet* entry = XMLBuilder::setEntryOf(context, setNode);
    if (entry == nullptr) {
        context.problem(setNode, context.unknown(L"set", setNode));
        return nullptr;
    }
    // The kind is checked before the set's content is read. If the check reports and returns, the
    // set is still read and handed to the caller.
    if (property != nullptr && !context.classic())
        context.checkKind(setNode, *entry, *property);
    return XMLBuilder::readMetadataSet(context, setNode, *entry);
}

// The name alone separates a reference from a nested set, for single references and collections
// alike. The text is searched anywhere in the local name, so a set whose name holds it is not read
// as nested.
bool isReferenceEntry(const ReadContext& context, ReadTree::NodeId entry) {
    return context.tree().nameOfNode(entry).localName.find(u"_REF") != std::u16string_view::npos;
}

// Reads the entries in document order; references by identifier and nested sets may be mixed in
// one collection.
void resolveReferenceCollectionElement(Metadata::CollectionReferenceElement& element,
                                       Identifier type, ReadContext& context, ReadTree::NodeId node,
                                       const MetaMetadata::MetaElement* property) {
    const ReadTree& tree = context.tree();
    bool empty = true;
    for (ReadTree::NodeId entry = tree.firstChild(node); entry != ReadTree::none;
         entry = tree.nextSibling(entry)) {
        // Records that a child element exists, not that something was appended. A collection whose
        // entries were all reported and left out therefore gets no placeholder.
        empty = false;
        if (isReferenceEntry(context, entry)) {
            if (auto reference = readReferenceEntry(context, type, entry, property))
                element.appendUnverifiedReference(std::move(reference));
        } else if (Metadata::MetadataSet* set = readNestedSet(context, entry, property)) {
            element.append(set);
        }
    }
    if (empty) {
        // Adding an entry and taking it out again leaves a collection that is present with no
        // items. Without this step an empty collection would look like one that was not set.
        if (auto placeholder = makeReference(type, placeholderUUID)) {
            element.appendUnverifiedReference(std::move(placeholder));
            element.remove(0);
        }
    }
}

// These types have no fixed item size, so it must be measured from the items. UTF16 may be an
// empty element too but is not listed, and takes its size from typeSize.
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
    // A measuring pass: each item is built, asked for its size and discarded, and the items are
    // built again when they are appended. No context goes into ValueNode, so this pass marks
    // nothing.
    for (ReadTree::NodeId child = tree.firstChild(node); child != ReadTree::none;
         child = tree.nextSibling(child)) {
        std::unique_ptr<Types::SimpleDataType> item;
        try {
            item = XMLBuilder::resolveSimpleElement(type, XMLBuilder::ValueNode{&tree, child});
        } catch (const Exceptions::BaseException&) {
            context.rethrowAt(child);
        }
        // Sizes 0, 4, 4 give 4, because a leading item without value is passed over. Sizes 4, 0
        // fail, since the size is already known when the empty item comes. If all are empty the
        // result is 0.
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
        // The child is marked even if it turns out to hold no value and nothing is appended for
        // it.
        context.use(child);
        try {
            // The context is passed this time, so the texts and parts inside the item are marked
            // as used.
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
    // The size comes first because the collection is constructed with it. Types of fixed size skip
    // the measuring pass.
    const std::size_t itemSize = hasVariableItemSize(itemType)
                                     ? resolveCollectionElementSize(itemType, context, node)
                                     : Types::Identifiers::typeSize(itemType);
    // The collection has to be in place before the items are appended to it.
    element.setCollection(std::make_unique<CollectionType>(itemSize));
    resolveCollectionElement(element, itemType, context, node);
}

// A property without a definition is treated as Unknown, so its text is read as a byte dump:
// "0A0B" becomes two bytes.
Identifier dataTypeOf(const MetaMetadata::MetaElement* metaElement) noexcept {
    return metaElement != nullptr ? metaElement->dataType() : Identifier::Unknown;
}

Identifier dataSubTypeOf(const MetaMetadata::MetaElement* metaElement) noexcept {
    // The cast gives null for a null pointer as well as for a definition that is no collection, so
    // one test covers both.
    const auto* collection = dynamic_cast<const MetaMetadata::MetaCollectionElement*>(metaElement);
    return collection != nullptr ? collection->dataSubType() : Identifier::Unknown;
}

} // namespace

// The value types are taken from the definition once, here; the definition may be null. The
// attribute pointer leads into the tree, so the tree must outlive the visitor.
FromXMLElementVisitor::FromXMLElementVisitor(ReadTree::NodeId node,
                                             const ReadTree::Attribute* attribute,
                                             const MetaMetadata::MetaElement* metaElement,
                                             ReadContext& context)
    : node_(node), attribute_(attribute), metaElement_(metaElement),
      dataType_(dataTypeOf(metaElement)), dataSubType_(dataSubTypeOf(metaElement)),
      context_(context) {
}

FromXMLElementVisitor::~FromXMLElementVisitor() = default;

// When there is no value, the element is left as it was. An exception is not caught here and
// reaches the caller without passing through rethrowAt.
void FromXMLElementVisitor::visit(Metadata::SimpleElement& element) {
    if (auto value = XMLBuilder::resolveSimpleElement(
            dataType_, XMLBuilder::ValueNode{&context_.tree(), node_, attribute_, &context_}))
        element.set(std::move(value), false);
}

// Items come from the child elements of the node, so the attribute plays no part. The item type is
// the definition's subtype, not its type.
void FromXMLElementVisitor::visit(Metadata::ArrayElement& element) {
    readValueCollection<Types::Array>(element, dataSubType_, context_, node_);
}

// Differs from the array case only in the container type that is created.
void FromXMLElementVisitor::visit(Metadata::BatchElement& element) {
    readValueCollection<Types::Batch>(element, dataSubType_, context_, node_);
}

// Uses the property's own type to choose a strong or weak reference, where the collections use the
// subtype. Only the first child element is looked at.
void FromXMLElementVisitor::visit(Metadata::ReferenceElement& element) {
    const ReadTree::NodeId entry = context_.tree().firstChild(node_);
    // An empty property element leaves the reference unset; the placeholder step exists for
    // collections only.
    if (entry == ReadTree::none)
        return;
    if (isReferenceEntry(context_, entry)) {
        if (auto reference = readReferenceEntry(context_, dataType_, entry, metaElement_))
            element.setUnverifiedReference(std::move(reference));
    } else if (Metadata::MetadataSet* set = readNestedSet(context_, entry, metaElement_)) {
        element.set(set);
    }
}

// The definition passed along is that of the whole collection property; each entry's kind is
// checked against it.
void FromXMLElementVisitor::visit(Metadata::ArrayReferenceElement& element) {
    resolveReferenceCollectionElement(element, dataSubType_, context_, node_, metaElement_);
}

// Follows the same path as the array of references, including the placeholder for a collection
// without entries.
void FromXMLElementVisitor::visit(Metadata::BatchReferenceElement& element) {
    resolveReferenceCollectionElement(element, dataSubType_, context_, node_, metaElement_);
}

} // namespace Tessel
