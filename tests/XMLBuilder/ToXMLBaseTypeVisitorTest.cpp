// The text form of every simple value, in element and attribute mode.

#include "XMLBuilder/ToXMLBaseTypeVisitor.h"

#include "Tessel/Exceptions.h"
#include "Tessel/Types/Array.h"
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
#include "Tessel/Types/UTF16.h"
#include "Tessel/Types/UTF16String.h"
#include "Tessel/Types/UUID.h"
#include "Tessel/Types/UniversalLabel.h"
#include "Tessel/Types/Unknown.h"
#include "Tessel/Types/VersionType.h"
#include "Tessel/Types/WeakReference.h"
#include "XMLUtils/Initializer.h"

#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationRegistry.hpp>
#include <xercesc/dom/DOMNodeList.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tessel {
namespace {

using Value = std::shared_ptr<const Types::SimpleDataType>;

// Sixteen bytes as lower-case hexadecimal pairs joined by dots. The same constant builds the value
// and is the expected output, so these cases check that parsing and writing round-trip.
const std::wstring uuidText = L"01.23.45.67.89.ab.cd.ef.fe.dc.ba.98.76.54.32.10";
// A label in the same 16-byte notation, which is why it can also be parsed as a UUID in the
// attribute test below.
const std::wstring labelText = L"06.0e.2b.34.01.01.01.02.06.01.01.04.02.01.00.00";

// The content of `element` as a compact text: texts as they stand, sub-elements as
// <qualified name>content</qualified name>.
std::wstring contentOf(const xercesc::DOMNode& node) {
    std::wstring content;
    // Walks the direct children in document order. Attributes and namespace URIs do not appear in
    // the result, so tests that care about them have to query the nodes themselves.
    for (const xercesc::DOMNode* child = node.getFirstChild(); child;
         child = child->getNextSibling()) {
        if (child->getNodeType() == xercesc::DOMNode::TEXT_NODE) {
            // Texts are joined without escaping or separators. Two neighbouring text nodes look
            // like one here, so the tests that care count the child nodes as well.
            content += XMLUtils::xmlStringToString(child->getNodeValue());
        } else {
            // Any child that is not a text is treated as an element. The node name includes the
            // prefix, as in "types:Numerator".
            const std::wstring name = XMLUtils::xmlStringToString(child->getNodeName());
            content.append(L"<").append(name).append(L">");
            // The recursion handles nested values such as an RGBA component, whose code and depth
            // lie one level deeper.
            content.append(contentOf(*child)).append(L"</").append(name).append(L">");
        }
    }
    return content;
}

// Supplies a document and detached elements to write into. It serves the individual tests directly
// and is also the base of the table-driven ValueText.
class ValueWriting : public testing::Test {
protected:
    void SetUp() override {
        // Xerces has to be initialised before its first use, so this must stay ahead of the
        // registry call and the string conversions for it.
        XMLUtils::Initializer::instance();
        document_.reset(xercesc::DOMImplementationRegistry::getDOMImplementation(
                            XMLUtils::UnicodeString(L"Core").utf16())
                            ->createDocument(XMLUtils::UnicodeString(L"urn:x").utf16(),
                                             XMLUtils::UnicodeString(L"x:Root").utf16(), nullptr));
    }

    // The element is created by the document but not inserted below its root. The document owns
    // the node's memory, so nobody has to free it, and the element must not be used once the
    // document is gone.
    xercesc::DOMElement* newElement() {
        return XMLBuilder::createElementNS(document_.get(), L"urn:SMPTE:RP210", L"rp210:Value");
    }

    // Uses a fresh element and an empty prefix map for each value, so nothing written earlier can
    // show up in the result.
    std::wstring written(const Types::SimpleDataType& value) {
        xercesc::DOMElement* element = newElement();
        XMLBuilder::PrefixMap prefixes;
        ToXMLBaseTypeVisitor writer(element, prefixes);
        // The value picks the visitor method for its own concrete type, so the caller needs only
        // the SimpleDataType interface.
        value.accept(writer);
        return contentOf(*element);
    }

    std::unique_ptr<xercesc::DOMDocument> document_;
};

// One row of the table. The value is held as a function and not as an object, so it is made when
// its test runs, not when the table is built.
struct ValueCase {
    const char* name;
    std::function<Value()> make;
    std::wstring text;
};

// Turns a braced list into a vector. std::make_shared cannot deduce its argument type from a bare
// braced list, so the byte values in the table need this step.
std::vector<std::uint8_t> bytes(std::initializer_list<std::uint8_t> list) {
    return list;
}

// Fills only the first three slots. The layout still has five, and the unset ones are expected as
// components with code 0 and depth 0. The character codes come out as decimal numbers: 'R' is 82,
// 'G' is 71 and 'B' is 66.
Value rgbaLayout() {
    auto layout = std::make_shared<Types::RGBALayout>();
    layout->set(0, {'R', 8});
    layout->set(1, {'G', 8});
    layout->set(2, {'B', 10});
    return layout;
}

// The values 1 and 23 are chosen so that the missing separator shows: the expected text is "123",
// from which the item boundaries cannot be recovered.
Value arrayOfBytes() {
    auto array = std::make_shared<Types::Array>();
    array->append(std::make_unique<Types::UInt8>(1));
    array->append(std::make_unique<Types::UInt8>(23));
    return array;
}

// Both tables are function-local statics, built on the first call and kept until the program ends,
// so the returned reference stays valid.
const std::vector<ValueCase>& valueCases() {
    // The shared opening of an RGBA component. It must be declared before the table, whose rows
    // append to it.
    static const std::wstring component = L"<types:RGBAComponent><types:Code>";
    // Several expected texts are calculated. VersionType(1, 2) is 1 x 256 + 2 = 258, and (255,
    // 255) is 65535. UInt8 65 stays a number and does not become "A". A Timestamp's 998
    // milliseconds are written in units of four, 998 / 4 = 249 with the remainder dropped, and
    // year 0xffff reads as the signed value -1. The eight characters of "Jane\0Doe" end at the
    // NUL, which leaves "Jane".
    static const std::vector<ValueCase> cases = {
        {"BooleanTrue", [] { return std::make_shared<Types::Boolean>(true); }, L"1"},
        {"BooleanFalse", [] { return std::make_shared<Types::Boolean>(false); }, L"0"},
        {"Int8", [] { return std::make_shared<Types::Int8>(-5); }, L"-5"},
        {"Int8Lowest", [] { return std::make_shared<Types::Int8>(-128); }, L"-128"},
        {"UInt8NotACharacter", [] { return std::make_shared<Types::UInt8>(65); }, L"65"},
        {"Int16", [] { return std::make_shared<Types::Int16>(-32768); }, L"-32768"},
        {"Int32", [] { return std::make_shared<Types::Int32>(2147483647); }, L"2147483647"},
        {"Int64", [] { return std::make_shared<Types::Int64>(-9000000000LL); }, L"-9000000000"},
        {"Length", [] { return std::make_shared<Types::Length>(50); }, L"50"},
        {"Position", [] { return std::make_shared<Types::Position>(-1); }, L"-1"},
        {"UInt16", [] { return std::make_shared<Types::UInt16>(65535); }, L"65535"},
        {"UInt32", [] { return std::make_shared<Types::UInt32>(4294967295u); }, L"4294967295"},
        {"UInt64", [] { return std::make_shared<Types::UInt64>(18446744073709551615ULL); },
         L"18446744073709551615"},
        {"SignalStandard", [] { return std::make_shared<Types::SignalStandard>(4); }, L"4"},
        {"Orientation", [] { return std::make_shared<Types::Orientation>(1); }, L"1"},
        {"VersionType", [] { return std::make_shared<Types::VersionType>(1, 2); }, L"258"},
        {"VersionTypeZero", [] { return std::make_shared<Types::VersionType>(0, 0); }, L"0"},
        {"VersionTypeHighest", [] { return std::make_shared<Types::VersionType>(255, 255); },
         L"65535"},
        {"UTF16", [] { return std::make_shared<Types::UTF16>(L'\u00e9'); }, L"\u00e9"},
        {"UTF16Nul", [] { return std::make_shared<Types::UTF16>(L'\0'); }, L""},
        {"UTF16StringUpToNul",
         [] { return std::make_shared<Types::UTF16String>(std::wstring(L"Jane\0Doe", 8)); },
         L"Jane"},
        {"UTF16StringSupplementary",
         [] { return std::make_shared<Types::UTF16String>(L"clip \U0001F3AC"); },
         L"clip \U0001F3AC"},
        {"ISO7String", [] { return std::make_shared<Types::ISO7String>("REEL001"); }, L"REEL001"},
        {"UUID", [] { return std::make_shared<Types::UUID>(uuidText); }, uuidText},
        {"UniversalLabel", [] { return std::make_shared<Types::UniversalLabel>(labelText); },
         labelText},
        {"UMID32",
         [] {
             // The braces zero all 32 bytes. Only the first and the last are then set, so a text
             // that is cut short or shifted would not match.
             Types::UMID32::Bytes umid{};
             umid[0] = 0x06;
             umid[31] = 0xff;
             return std::make_shared<Types::UMID32>(umid);
         },
         L"06.00.00.00.00.00.00.00.00.00.00.00.00.00.00.00.00.00.00.00.00.00.00.00.00.00.00."
         L"00.00.00.00.ff"},
        {"LocalTag", [] { return std::make_shared<Types::LocalTag>(0x3c0a); }, L"3c.0a"},
        {"StrongReference",
         [] { return std::make_shared<Types::StrongReference>(Types::UUID(uuidText)); }, uuidText},
        {"WeakReference",
         [] { return std::make_shared<Types::WeakReference>(Types::UUID(uuidText)); }, uuidText},
        {"Unknown",
         [] {
             // Raw bytes are written as upper-case pairs without dots, unlike the identifiers
             // above. Each byte keeps two digits, so 0x0a gives "0A" and the final zero byte "00".
             return std::make_shared<Types::Unknown>(bytes({0x0a, 0xff, 0x00}));
         },
         L"0AFF00"},
        {"DataValue",
         [] {
             // The leading zero byte must survive as "00"; the value is a byte sequence, not a
             // number.
             return std::make_shared<Types::DataValue>(bytes({0x00, 0x1f}));
         },
         L"001F"},
        {"DataStreamEmpty", [] { return std::make_shared<Types::DataStream>(); }, L""},
        {"Rational", [] { return std::make_shared<Types::Rational>(25, 1); },
         L"<types:Numerator>25</types:Numerator><types:Denominator>1</types:Denominator>"},
        {"RationalNegative", [] { return std::make_shared<Types::Rational>(-30000, -1001); },
         L"<types:Numerator>-30000</types:Numerator><types:Denominator>-1001</types:Denominator>"},
        {"ProductVersion",
         [] {
             // The first four arguments appear in the order major, minor, patch, build, and the
             // release kind is written as its number, here 1 for Released.
             return std::make_shared<Types::ProductVersion>(
                 59, 27, 100, 0, Types::ProductVersion::ReleaseVersion::Released);
         },
         L"<types:Major>59</types:Major><types:Minor>27</types:Minor><types:Patch>100</types:Patch>"
         L"<types:Build>0</types:Build><types:Release>1</types:Release>"},
        {"Timestamp", [] { return std::make_shared<Types::Timestamp>(2009, 3, 7, 14, 5, 9, 998); },
         L"<types:Year>2009</types:Year><types:Month>3</types:Month><types:Day>7</types:Day>"
         L"<types:Hour>14</types:Hour><types:Minute>5</types:Minute><types:Second>9</types:Second>"
         L"<types:mSec4>249</types:mSec4>"},
        {"TimestampYearIsSigned",
         [] { return std::make_shared<Types::Timestamp>(0xffff, 0, 0, 0, 0, 0, 0); },
         L"<types:Year>-1</types:Year><types:Month>0</types:Month><types:Day>0</types:Day>"
         L"<types:Hour>0</types:Hour><types:Minute>0</types:Minute><types:Second>0</types:Second>"
         L"<types:mSec4>0</types:mSec4>"},
        {"RGBALayoutAlwaysFiveComponents", rgbaLayout,
         component + L"82</types:Code><types:Depth>8</types:Depth></types:RGBAComponent>" +
             component + L"71</types:Code><types:Depth>8</types:Depth></types:RGBAComponent>" +
             component + L"66</types:Code><types:Depth>10</types:Depth></types:RGBAComponent>" +
             component + L"0</types:Code><types:Depth>0</types:Depth></types:RGBAComponent>" +
             component + L"0</types:Code><types:Depth>0</types:Depth></types:RGBAComponent>"},
        {"J2KPictureComponent",
         [] { return std::make_shared<Types::J2KPictureComponent>(7, 1, 2); },
         L"<s422mTypes:J2KPictureComponent><s422mTypes:Ssizi>7</s422mTypes:Ssizi>"
         L"<s422mTypes:XRSizi>1</s422mTypes:XRSizi><s422mTypes:YRSizi>2</s422mTypes:YRSizi>"
         L"</s422mTypes:J2KPictureComponent>"},
        {"J2KCodingStyleDefault",
         [] {
             // The two leading parameters are written in decimal, so 0x00050001 becomes 5 x 65536
             // + 1 = 327681. The byte array becomes hexadecimal text, its five bytes giving the
             // ten digits 0504040001.
             const std::uint8_t spcod[] = {0x05, 0x04, 0x04, 0x00, 0x01};
             return std::make_shared<Types::J2KCodingStyleDefault>(1, 0x00050001, spcod, 5);
         },
         L"<s422mTypes:J2KCodingStyleDefault><s422mTypes:Scod>1</s422mTypes:Scod>"
         L"<s422mTypes:SGcod>327681</s422mTypes:SGcod><s422mTypes:Spcod>0504040001"
         L"</s422mTypes:Spcod></s422mTypes:J2KCodingStyleDefault>"},
        {"J2KQuantisationDefault",
         [] {
             // The same mix of notations: 0x22 is written as decimal 34, the two following bytes
             // as "40AB".
             const std::uint8_t spqcd[] = {0x40, 0xab};
             return std::make_shared<Types::J2KQuantisationDefault>(0x22, spqcd, 2);
         },
         L"<s422mTypes:J2KQuantisationDefault><s422mTypes:Sqcd>34</s422mTypes:Sqcd>"
         L"<s422mTypes:SPgcd>40AB</s422mTypes:SPgcd></s422mTypes:J2KQuantisationDefault>"},
        {"ArrayItemsFollowOneAnother", arrayOfBytes, L"123"},
    };
    return cases;
}

// Adds the parameter through WithParamInterface because ValueWriting already derives from
// testing::Test. TestWithParam would bring in a second copy of that base class.
class ValueText : public ValueWriting, public testing::WithParamInterface<ValueCase> {};

TEST_P(ValueText, IsWrittenInItsTextForm) {
    // The temporary pointer returned by make lives until the end of the full expression, so the
    // value is still there while it is written.
    EXPECT_EQ(written(*GetParam().make()), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(EveryType, ValueText, testing::ValuesIn(valueCases()),
                         [](const testing::TestParamInfo<ValueCase>& info) {
                             // The row names become part of the test names, so they have to be
                             // unique and free of blanks and punctuation.
                             return std::string(info.param.name);
                         });

TEST_F(ValueWriting, SubElementsAreInTheTypesNamespaces) {
    xercesc::DOMElement* element = newElement();
    XMLBuilder::PrefixMap prefixes;
    ToXMLBaseTypeVisitor writer(element, prefixes);
    // Both values go into the same element through one writer. Its children are then Numerator,
    // Denominator and J2KPictureComponent, so the first and last child belong to different type
    // namespaces.
    Types::Rational(25, 1).accept(writer);
    Types::J2KPictureComponent(1, 1, 1).accept(writer);
    const xercesc::DOMElement* numerator = element->getFirstElementChild();
    // The table above compares prefixes only; here the URIs behind them are checked.
    EXPECT_EQ(XMLUtils::xmlStringToString(numerator->getNamespaceURI()), L"urn:SMPTE:Types:MXF");
    EXPECT_EQ(XMLUtils::xmlStringToString(element->getLastElementChild()->getNamespaceURI()),
              L"urn:SMPTE:S422MTypes:MXF");
}

TEST_F(ValueWriting, ElementModeBindsBothTypePrefixesUnlessTaken) {
    XMLBuilder::PrefixMap prefixes;
    // No value is visited here: the constructor alone adds the two entries to the caller's map,
    // which goes from namespace URI to prefix.
    ToXMLBaseTypeVisitor first(newElement(), prefixes);
    EXPECT_EQ(prefixes, (XMLBuilder::PrefixMap{{L"urn:SMPTE:S422MTypes:MXF", L"s422mTypes"},
                                               {L"urn:SMPTE:Types:MXF", L"types"}}));

    // Here the prefix "types" already stands for another namespace. The writer must leave that
    // entry alone and cannot bind its own namespace to the same prefix.
    XMLBuilder::PrefixMap taken = {{L"urn:other", L"types"}};
    xercesc::DOMElement* element = newElement();
    ToXMLBaseTypeVisitor second(element, taken);
    EXPECT_EQ(taken.count(L"urn:SMPTE:Types:MXF"), 0u);
    Types::Rational(1, 2).accept(second);
    // A missing map entry does not change where the sub-elements belong: they are still created in
    // the types namespace.
    EXPECT_EQ(XMLUtils::xmlStringToString(element->getFirstElementChild()->getNamespaceURI()),
              L"urn:SMPTE:Types:MXF");
}

TEST_F(ValueWriting, AttributeModeWritesIdentifiersAndReplacesEarlierValues) {
    xercesc::DOMAttr* attribute =
        XMLBuilder::createAttributeNS(document_.get(), L"urn:SMPTE:RP210", L"rp210:InstanceUID");
    // Constructed from an attribute, the writer takes no prefix map, since an attribute cannot
    // hold sub-elements whose prefixes would need binding.
    ToXMLBaseTypeVisitor writer(attribute);
    Types::UUID(labelText).accept(writer);
    // The second value replaces the first. If the writer appended instead, the attribute would
    // hold the label followed by the UUID.
    Types::StrongReference(Types::UUID(uuidText)).accept(writer);
    EXPECT_EQ(XMLUtils::xmlStringToString(attribute->getValue()), uuidText);

    xercesc::DOMElement* element = newElement();
    XMLBuilder::PrefixMap prefixes;
    ToXMLBaseTypeVisitor elementWriter(element, prefixes);
    Types::UUID(uuidText).accept(elementWriter);
    Types::UUID(uuidText).accept(elementWriter);
    // An element behaves differently: each visit appends a text node, and the two are not merged
    // even though they stand side by side.
    EXPECT_EQ(element->getChildNodes()->getLength(), 2u);
}

TEST_F(ValueWriting, ByteValuesNeedAnElement) {
    xercesc::DOMAttr* attribute =
        XMLBuilder::createAttributeNS(document_.get(), L"urn:SMPTE:RP210", L"rp210:Value");
    ToXMLBaseTypeVisitor writer(attribute);
    // The explicit Value conversions give the three entries one common type, which the braced list
    // in a range loop needs.
    for (const Value& value : {Value(std::make_shared<Types::Unknown>(bytes({1}))),
                               Value(std::make_shared<Types::DataValue>(bytes({1}))),
                               Value(std::make_shared<Types::DataStream>(bytes({1})))}) {
        // A hand-written try block stands in for EXPECT_THROW because the message and the file
        // recorded in the exception are compared too.
        try {
            value->accept(writer);
            // Reached only when the visit returns normally. The failure is recorded without ending
            // the loop, so the remaining types are still tried.
            ADD_FAILURE() << "no exception";
        } catch (const Exceptions::Assertion& failure) {
            // The message is the literal text of the violated condition, so rewording that
            // condition in the writer breaks this test.
            EXPECT_EQ(failure.message(), L"elementNode_ != 0");
            EXPECT_EQ(failure.file(), "XMLBuilder/ToXMLBaseTypeVisitor");
        }
    }
    // The check comes before any output, so after three refused values the attribute is still
    // empty.
    EXPECT_EQ(XMLUtils::xmlStringToString(attribute->getValue()), L"");
}

TEST_F(ValueWriting, PrintBufferAppendsOneUpperCaseText) {
    xercesc::DOMElement* element = newElement();
    XMLBuilder::PrefixMap prefixes;
    ToXMLBaseTypeVisitor writer(element, prefixes);
    const std::uint8_t data[] = {0x00, 0x0f, 0xab};
    writer.printBuffer(data, 3);
    // A length of zero still appends a text node, an empty one. That is why two child nodes are
    // expected below although the content comes from the first call alone.
    writer.printBuffer(data, 0);
    EXPECT_EQ(element->getChildNodes()->getLength(), 2u);
    // Three bytes give six digits; the leading zeros of 0x00 and 0x0f are kept.
    EXPECT_EQ(contentOf(*element), L"000FAB");
}

} // namespace
} // namespace Tessel
