// The value text reader: each type's text form, the number and byte-dump rules, and
// the texts it refuses.

#include "ReaderTestSupport.h"
#include "Tessel/Exceptions.h"
#include "Tessel/Types/Boolean.h"
#include "Tessel/Types/DataStream.h"
#include "Tessel/Types/DataValue.h"
#include "Tessel/Types/ISO7String.h"
#include "Tessel/Types/Int16.h"
#include "Tessel/Types/Int32.h"
#include "Tessel/Types/Int64.h"
#include "Tessel/Types/Int8.h"
#include "Tessel/Types/Length.h"
#include "Tessel/Types/LocalTag.h"
#include "Tessel/Types/Orientation.h"
#include "Tessel/Types/Position.h"
#include "Tessel/Types/SignalStandard.h"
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
#include "Tessel/Utils.h"
#include "XMLBuilder/FromXMLElementVisitor.h"

#include <xercesc/dom/DOMAttr.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace Tessel {
namespace {

using Types::SimpleDataType;
using Types::Identifiers::Identifier;

using Expected = std::function<std::unique_ptr<SimpleDataType>()>;

// Builds the factory for a row. The arguments are captured by copy, because the factory runs long
// after the expression that made the row has ended. Their types are deduced from the call and not
// from the constructor of T, which is why the rows spell out types such as std::int8_t. The result
// is returned as a pointer to the base class, so one table can hold different value types.
template <typename T, typename... Arguments>
Expected value(Arguments... arguments) {
    return [=] { return std::unique_ptr<SimpleDataType>(std::make_unique<T>(arguments...)); };
}

// Gives a braced list a type. A bare list in braces cannot be deduced for the parameter pack of
// value, so passing the bytes there directly would not compile.
std::vector<std::uint8_t> bytes(std::initializer_list<std::uint8_t> list) {
    return list;
}

// Written in lower case throughout. The UUID row spells one byte as AB and still expects an equal
// value, so the digits are read without regard to case.
const std::wstring uuidText = L"01.23.45.67.89.ab.cd.ef.fe.dc.ba.98.76.54.32.10";
const std::wstring labelText = L"06.0e.2b.34.01.01.01.02.01.01.15.02.00.00.00.00";

// Writes the first byte as given and a zero byte for each further one, separated by dots: a
// byteCount of 3 with 0a gives 0a.00.00. The loop starts at 1 because the first byte is already in
// the text, so byteCount must be at least 1.
std::wstring umidText(std::size_t byteCount, const wchar_t* firstByte) {
    std::wstring text = firstByte;
    for (std::size_t i = 1; i < byteCount; ++i)
        text += L".00";
    return text;
}

// One row of the reading table. A row without an expected factory states that the reader returns
// null, which is a normal result and not an error.
struct ValueCase {
    const char* name;
    Identifier type;
    std::string element; // one element, inside a root declaring the value namespaces
    Expected expected;   // null: no value
};

class ValueTextReads : public ::testing::TestWithParam<ValueCase> {};

// Runs one row in two steps: first whether there should be a value at all, then which one. The
// snippet is a named local because the reader is handed a pointer into its document.
TEST_P(ValueTextReads, GivesTheValueOfTheText) {
    const ValueCase& row = GetParam();
    const ReaderTest::XMLSnippet snippet = ReaderTest::valueSnippet(row.element);
    const std::unique_ptr<SimpleDataType> read =
        XMLBuilder::resolveSimpleElement(row.type, &snippet.firstChild());
    // Tests whether the std::function is empty, not what it would return. Rows that pass nullptr
    // end up here, and calling their factory would throw std::bad_function_call.
    if (!row.expected) {
        EXPECT_EQ(read, nullptr);
        return;
    }
    ASSERT_NE(read, nullptr);
    const std::unique_ptr<SimpleDataType> expected = row.expected();
    // Checked apart from the contents, so that a value of the wrong type is reported as such even
    // if it holds the same number, as a Length and an Int64 could.
    EXPECT_EQ(read->identifier(), expected->identifier());
    EXPECT_TRUE(read->equals(*expected));
}

// The narrow text of a 32-byte UMID, used in both tables. As a UMID64 it is accepted inside an
// ExtendedClipID element, where the missing 32 bytes become zero, and refused inside an element
// with another name.
const std::string umid32 = Utils::wstringToString(umidText(32, L"0a"));

INSTANTIATE_TEST_SUITE_P(
    Reader, ValueTextReads,
    ::testing::Values(
        ValueCase{"BooleanZeroIsFalse", Identifier::Boolean, "<v>0</v>",
                  value<Types::Boolean>(false)},
        ValueCase{"BooleanOneIsTrue", Identifier::Boolean, "<v>1</v>", value<Types::Boolean>(true)},
        ValueCase{"BooleanWordFalse", Identifier::Boolean, "<v>false</v>",
                  value<Types::Boolean>(false)},
        ValueCase{"BooleanWordTrue", Identifier::Boolean, "<v>true</v>",
                  value<Types::Boolean>(true)},
        ValueCase{"BooleanSpacedZero", Identifier::Boolean, "<v> 0\n</v>",
                  value<Types::Boolean>(false)},
        ValueCase{"EmptyStringElementHasNoValue", Identifier::UTF16String, "<v/>", nullptr},
        ValueCase{"EmptyByteDumpHasNoValue", Identifier::DataStream, "<v></v>", nullptr},
        ValueCase{"Int8Lowest", Identifier::Int8, "<v>-128</v>",
                  value<Types::Int8>(std::int8_t{-128})},
        ValueCase{"Int8Highest", Identifier::Int8, "<v>127</v>",
                  value<Types::Int8>(std::int8_t{127})},
        ValueCase{"Int16Lowest", Identifier::Int16, "<v>-32768</v>",
                  value<Types::Int16>(std::int16_t{-32768})},
        ValueCase{"Int32", Identifier::Int32, "<v>-2147483648</v>",
                  value<Types::Int32>(std::numeric_limits<std::int32_t>::min())},
        ValueCase{"Int64", Identifier::Int64, "<v>-9223372036854775808</v>",
                  value<Types::Int64>(std::numeric_limits<std::int64_t>::min())},
        ValueCase{"Length", Identifier::Length, "<v>1234567890123</v>",
                  value<Types::Length>(std::int64_t{1234567890123})},
        ValueCase{"Position", Identifier::Position, "<v>-1</v>",
                  value<Types::Position>(std::int64_t{-1})},
        ValueCase{"UInt8", Identifier::UInt8, "<v>255</v>", value<Types::UInt8>(std::uint8_t{255})},
        ValueCase{"UInt16Highest", Identifier::UInt16, "<v>65535</v>",
                  value<Types::UInt16>(std::uint16_t{65535})},
        ValueCase{"UInt32SpacesAround", Identifier::UInt32, "<v>  42  </v>",
                  value<Types::UInt32>(std::uint32_t{42})},
        ValueCase{"UInt32TextAcrossCDATA", Identifier::UInt32, "<v>1<![CDATA[2]]>3</v>",
                  value<Types::UInt32>(std::uint32_t{123})},
        ValueCase{"UInt8MinusZero", Identifier::UInt8, "<v>-0</v>",
                  value<Types::UInt8>(std::uint8_t{0})},
        ValueCase{"UInt32PlusSign", Identifier::UInt32, "<v>+9</v>",
                  value<Types::UInt32>(std::uint32_t{9})},
        ValueCase{"UInt64Highest", Identifier::UInt64, "<v>18446744073709551615</v>",
                  value<Types::UInt64>(std::numeric_limits<std::uint64_t>::max())},
        ValueCase{"Orientation", Identifier::Orientation, "<v>2</v>",
                  value<Types::Orientation>(std::uint8_t{2})},
        ValueCase{"SignalStandard", Identifier::SignalStandard, "<v>4</v>",
                  value<Types::SignalStandard>(std::uint8_t{4})},
        ValueCase{"VersionType", Identifier::VersionType, "<v>258</v>",
                  value<Types::VersionType>(std::uint8_t{1}, std::uint8_t{2})},
        ValueCase{"VersionTypeHighest", Identifier::VersionType, "<v>65535</v>",
                  value<Types::VersionType>(std::uint8_t{255}, std::uint8_t{255})},
        ValueCase{"DataStreamEitherCase", Identifier::DataStream, "<v>0aFF</v>",
                  value<Types::DataStream>(bytes({0x0a, 0xff}))},
        ValueCase{"DataValue", Identifier::DataValue, "<v>00010203</v>",
                  value<Types::DataValue>(bytes({0, 1, 2, 3}))},
        ValueCase{"Unknown", Identifier::Unknown, "<v>ABCD</v>",
                  value<Types::Unknown>(bytes({0xab, 0xcd}))},
        ValueCase{"LocalTag", Identifier::LocalTag, "<v>3c.0a</v>",
                  value<Types::LocalTag>(std::uint16_t{0x3c0a})},
        ValueCase{"UTF16FirstWord", Identifier::UTF16, "<v>  Q</v>", value<Types::UTF16>(L'Q')},
        ValueCase{"UTF16OneSpace", Identifier::UTF16, "<v> </v>", value<Types::UTF16>(L' ')},
        ValueCase{"UTF16String", Identifier::UTF16String, "<v> caf\xC3\xA9 \xF0\x9F\x98\x80 </v>",
                  value<Types::UTF16String>(std::wstring(L" caf\u00e9 \U0001F600 "))},
        ValueCase{"ISO7String", Identifier::ISO7String, "<v>tape 1</v>",
                  value<Types::ISO7String>(std::string("tape 1"))},
        ValueCase{"UUID", Identifier::UUID,
                  "<v>01.23.45.67.89.AB.cd.ef.fe.dc.ba.98.76.54.32.10</v>",
                  value<Types::UUID>(uuidText)},
        ValueCase{"UniversalLabel", Identifier::UniversalLabel,
                  "<v>06.0e.2b.34.01.01.01.02.01.01.15.02.00.00.00.00</v>",
                  value<Types::UniversalLabel>(labelText)},
        ValueCase{"UMID32", Identifier::UMID32, "<v>" + umid32 + "</v>",
                  value<Types::UMID32>(umidText(32, L"0a"))},
        ValueCase{"UMID64ExtendedClipID", Identifier::UMID64,
                  "<ExtendedClipID>" + umid32 + "</ExtendedClipID>",
                  value<Types::UMID64>(umidText(64, L"0a"))},
        ValueCase{"StrongReferenceHasNoTextValue", Identifier::StrongReference,
                  "<v>" + Utils::wstringToString(uuidText) + "</v>", nullptr},
        ValueCase{"BatchHasNoTextValue", Identifier::Batch, "<v>1</v>", nullptr}),
    ReaderTest::CaseName());

// The reader takes any DOMNode, so the text may come from an attribute as well as from an element.
// Here the element itself is empty, which means the value can have come from the attribute alone.
TEST(ValueTextReader, ReadsAnAttributeValue) {
    const ReaderTest::XMLSnippet snippet =
        ReaderTest::valueSnippet("<v id=\"" + Utils::wstringToString(uuidText) + "\"/>");
    // The attribute node belongs to the document held by the snippet, so the snippet has to
    // outlive the call below.
    const xercesc::DOMNode* attribute = snippet.firstChild().getAttributeNode(u"id");
    const auto read = XMLBuilder::resolveSimpleElement(Identifier::UUID, attribute);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->equals(Types::UUID(uuidText)));
}

// One row of the refusal table: a text that must raise InvalidFormat instead of giving a value or
// null.
struct RefusedCase {
    const char* name;
    Identifier type;
    std::string element;
    std::wstring message; // empty: only the exception type is checked
};

class ValueTextRefuses : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(ValueTextRefuses, WithInvalidFormat) {
    const RefusedCase& row = GetParam();
    const ReaderTest::XMLSnippet snippet = ReaderTest::valueSnippet(row.element);
    // The returned value is ignored, since returning at all is the failure. An exception of
    // another type passes this handler and is reported by GoogleTest.
    try {
        XMLBuilder::resolveSimpleElement(row.type, &snippet.firstChild());
        FAIL() << "no exception";
    } catch (const Exceptions::InvalidFormat& error) {
        // Reaching the handler already proves the exception type, which is all that a row with an
        // empty message asks for.
        if (!row.message.empty()) {
            EXPECT_EQ(error.message(), row.message);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reader, ValueTextRefuses,
    ::testing::Values(
        RefusedCase{"HexOddLength", Identifier::DataStream, "<v>0AF</v>",
                    L"Value has invalid Length"},
        RefusedCase{"HexWithSpace", Identifier::DataStream, "<v>0A F</v>",
                    L"Value contains non Hexadecimal characters"},
        RefusedCase{"HexOddAndBadTestsLengthFirst", Identifier::Unknown, "<v>0AZ</v>",
                    L"Value has invalid Length"},
        RefusedCase{"HexLineBreak", Identifier::DataValue, "<v>0A\n </v>",
                    L"Value contains non Hexadecimal characters"},
        RefusedCase{"NoNumber", Identifier::UInt32, "<Duration>abc</Duration>",
                    L"'abc' in Duration is not a decimal number (0 to 4294967295)"},
        RefusedCase{"SignOnly", Identifier::Int32, "<v>-</v>",
                    L"'-' in v is not a decimal number (-2147483648 to 2147483647)"},
        RefusedCase{"LetterAfterDigits", Identifier::UInt32, "<v>12x</v>",
                    L"'12x' in v is not a decimal number (0 to 4294967295)"},
        RefusedCase{"TwoNumbers", Identifier::Int64, "<v>7 8</v>",
                    L"'7 8' in v is not a decimal number (-9223372036854775808 to "
                    L"9223372036854775807)"},
        RefusedCase{"HexadecimalForm", Identifier::UInt16, "<v>0x10</v>",
                    L"'0x10' in v is not a decimal number (0 to 65535)"},
        RefusedCase{"Exponent", Identifier::Length, "<v>1e3</v>", L""},
        RefusedCase{"Fraction", Identifier::Position, "<v>1.5</v>", L""},
        RefusedCase{"SignAfterSpaceAndSign", Identifier::Int32, "<v>+-1</v>", L""},
        RefusedCase{"EmptyNumber", Identifier::UInt32, "<TrackID/>",
                    L"'' in TrackID is not a decimal number (0 to 4294967295)"},
        RefusedCase{"BlankNumber", Identifier::UInt32, "<TrackID> </TrackID>",
                    L"' ' in TrackID is not a decimal number (0 to 4294967295)"},
        RefusedCase{"NumberBesideAnElement", Identifier::UInt32, "<v>1<b/></v>",
                    L"v holds an element where a value text is expected"},
        RefusedCase{"NegativeUnsigned", Identifier::UInt8, "<v>-1</v>",
                    L"'-1' in v is out of range (0 to 255)"},
        RefusedCase{"BeyondUInt16", Identifier::UInt16, "<Version>70000</Version>",
                    L"'70000' in Version is out of range (0 to 65535)"},
        RefusedCase{"BeyondUnsigned32", Identifier::UInt32, "<v>4294967296</v>",
                    L"'4294967296' in v is out of range (0 to 4294967295)"},
        RefusedCase{"BeyondInt16", Identifier::Int16, "<v>-32769</v>",
                    L"'-32769' in v is out of range (-32768 to 32767)"},
        RefusedCase{"BeyondInt8", Identifier::Int8, "<v>200</v>",
                    L"'200' in v is out of range (-128 to 127)"},
        RefusedCase{"BeyondUInt8", Identifier::SignalStandard, "<v>260</v>",
                    L"'260' in v is out of range (0 to 255)"},
        RefusedCase{"VersionBeyond16Bits", Identifier::VersionType, "<v>65536</v>",
                    L"'65536' in v is out of range (0 to 65535)"},
        RefusedCase{"BeyondUnsigned64", Identifier::UInt64, "<v>18446744073709551616</v>",
                    L"'18446744073709551616' in v is out of range (0 to 18446744073709551615)"},
        RefusedCase{"BeyondInt64", Identifier::Int64, "<v>-9223372036854775809</v>", L""},
        RefusedCase{"BooleanOtherNumber", Identifier::Boolean, "<v>2</v>",
                    L"'2' in v is not a Boolean (0 or 1)"},
        RefusedCase{"BooleanEmpty", Identifier::Boolean, "<v/>",
                    L"'' in v is not a Boolean (0 or 1)"},
        RefusedCase{"UTF16TwoCharacters", Identifier::UTF16, "<v>ab</v>",
                    L"'ab' in v is not one character"},
        RefusedCase{"UTF16OnlySpaces", Identifier::UTF16, "<v>   </v>", L""},
        RefusedCase{"UUIDWithTrailingText", Identifier::UUID,
                    "<v>01.23.45.67.89.ab.cd.ef.fe.dc.ba.98.76.54.32.10 x</v>", L""},
        RefusedCase{"LabelWithExtraByte", Identifier::UniversalLabel,
                    "<v>06.0e.2b.34.01.01.01.02.01.01.15.02.00.00.00.00.00</v>", L""},
        RefusedCase{"EmptyLabel", Identifier::UniversalLabel, "<v/>", L""},
        RefusedCase{"LocalTagWithTrailingDot", Identifier::LocalTag, "<v>3c.0a.</v>", L""},
        RefusedCase{"UMID32Short", Identifier::UMID32, "<v>0a.00</v>", L""},
        RefusedCase{"UTF16BeyondOneCodeUnit", Identifier::UTF16, "<v>\xF0\x9F\x98\x80</v>",
                    L"character U+1F600 does not fit one UTF-16 code unit"},
        RefusedCase{"BadUUID", Identifier::UUID, "<v>01.23</v>", L""},
        RefusedCase{"UMID32TextOutsideExtendedClipID", Identifier::UMID64, "<v>" + umid32 + "</v>",
                    L""}),
    ReaderTest::CaseName());

} // namespace
} // namespace Tessel
