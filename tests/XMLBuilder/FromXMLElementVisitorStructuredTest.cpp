// The structured value reader: values written as sub-elements (Rational,
// ProductVersion, Timestamp, RGBALayout, the JPEG 2000 values) and the messages for
// their missing parts.

#include "ReaderTestSupport.h"
#include "Tessel/Exceptions.h"
#include "Tessel/Types/J2KCodingStyleDefault.h"
#include "Tessel/Types/J2KPictureComponent.h"
#include "Tessel/Types/J2KQuantisationDefault.h"
#include "Tessel/Types/ProductVersion.h"
#include "Tessel/Types/RGBALayout.h"
#include "Tessel/Types/Rational.h"
#include "Tessel/Types/Timestamp.h"
#include "XMLBuilder/FromXMLElementVisitor.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

namespace Tessel {
namespace {

using Types::SimpleDataType;
using Types::Identifiers::Identifier;

// The element `prefix:name` holding the text `value`.
std::string element(const std::string& prefix, const char* name, const char* value) {
    const std::string tag = prefix + ":" + name;
    return "<" + tag + ">" + value + "</" + tag + ">";
}

// Joins the sub-elements in the order given, so a row can leave a part out or put the parts in
// another order. The texts go in unescaped, and a value must not contain markup.
std::string parts(const std::string& prefix,
                  std::initializer_list<std::pair<const char*, const char*>> list) {
    std::string text;
    for (const auto& [name, value] : list)
        text += element(prefix, name, value);
    return text;
}

// The element v stands for the property whose value is read. The prefix types is only used here
// and has to be bound by the surrounding snippet.
std::string timestamp(std::initializer_list<std::pair<const char*, const char*>> list) {
    return "<v>" + parts("types", list) + "</v>";
}

// A Timestamp of `year` and `month`, its other parts 0 but mSec4 255.
std::string timestampOf(const char* year, const char* month) {
    // The fixed mSec4 of 255 is the largest a byte can hold and reads as 255 * 4 = 1020
    // milliseconds, the figure in the expected values below.
    return timestamp({{"Year", year},
                      {"Month", month},
                      {"Day", "0"},
                      {"Hour", "0"},
                      {"Minute", "0"},
                      {"Second", "0"},
                      {"mSec4", "255"}});
}

std::unique_ptr<SimpleDataType> read(Identifier type, const std::string& element) {
    // Kept in a local variable, because the reader is given a pointer to the first child and the
    // document behind it has to last until the call returns.
    const ReaderTest::XMLSnippet snippet = ReaderTest::valueSnippet(element);
    return XMLBuilder::resolveSimpleElement(type, &snippet.firstChild());
}

// Fills the positions from 0 upwards in the order of the list; positions beyond it keep what a
// default RGBALayout holds. This is the result expected from RGBAComponent elements in the same
// order.
Types::RGBALayout layout(std::initializer_list<Types::RGBALayout::RGBAComponent> components) {
    Types::RGBALayout result;
    unsigned int position = 0;
    for (const auto& component : components)
        result.set(position++, component);
    return result;
}

// One row of the table: the type to read, the XML to read it from, and a function that builds the
// expected value. It is a function because rows are copied and a unique_ptr cannot be.
struct StructuredCase {
    const char* name;
    Identifier type;
    std::string element;
    std::function<std::unique_ptr<SimpleDataType>()> expected;
};

class StructuredValueReads : public ::testing::TestWithParam<StructuredCase> {};

TEST_P(StructuredValueReads, FromItsSubElements) {
    const StructuredCase& row = GetParam();
    const auto value = read(row.type, row.element);
    // Ends the test on a null result, which the next line would dereference.
    ASSERT_NE(value, nullptr);
    // The comparison is made by the value itself, through the base type, so one test body serves
    // every type in the table.
    EXPECT_TRUE(value->equals(*row.expected()));
}

// Spcod is written as hex digits, two for each byte, in mixed case on purpose: 0A0b has to give
// the bytes 0A and 0B. SGcod 65536 is the first number that does not fit in 16 bits.
const std::string j2kCoding =
    "<v><s422mTypes:J2KCodingStyleDefault>" +
    parts("s422mTypes", {{"Scod", "1"}, {"SGcod", "65536"}, {"Spcod", "0A0b"}}) +
    "</s422mTypes:J2KCodingStyleDefault></v>";
// The expected bytes, handed over as a pointer with a length. At namespace scope they outlive the
// values built from them.
const std::uint8_t spcod[] = {0x0a, 0x0b};
const std::uint8_t spgcd[] = {0xff};

// Numbers may be written signed or as the unsigned form of the same bits. 4294967295 is 2^32 - 1
// and reads as -1 in a Rational, and the years -1 and 65535 both become 0xffff. mSec4 counts in
// steps of four milliseconds, so 249 gives 996. Space around a number, as in " 8 ", is ignored,
// and an unknown child such as other leaves the layout at its default.
INSTANTIATE_TEST_SUITE_P(
    Reader, StructuredValueReads,
    ::testing::Values(
        StructuredCase{"Rational", Identifier::Rational,
                       "<v>" + parts("types", {{"Numerator", "30000"}, {"Denominator", "1001"}}) +
                           "</v>",
                       [] { return std::make_unique<Types::Rational>(30000, 1001); }},
        StructuredCase{
            "RationalNegativePart", Identifier::Rational,
            "<v>" + parts("types", {{"Numerator", "-1"}, {"Denominator", "-2147483648"}}) + "</v>",
            [] { return std::make_unique<Types::Rational>(-1, INT32_MIN); }},
        StructuredCase{"RationalUnsignedPattern", Identifier::Rational,
                       "<v>" + parts("types", {{"Numerator", "4294967295"}, {"Denominator", "1"}}) +
                           "</v>",
                       [] { return std::make_unique<Types::Rational>(-1, 1); }},
        StructuredCase{"ProductVersion", Identifier::ProductVersion,
                       "<v>" +
                           parts("types", {{"Major", "1"},
                                           {"Minor", "2"},
                                           {"Patch", "3"},
                                           {"Build", "4"},
                                           {"Release", "2"}}) +
                           "</v>",
                       [] {
                           // The Release number 2 must come out as the enumerator Debug.
                           return std::make_unique<Types::ProductVersion>(
                               1, 2, 3, 4, Types::ProductVersion::ReleaseVersion::Debug);
                       }},
        StructuredCase{
            "TimestampMillisecondsTimesFour", Identifier::Timestamp,
            timestamp({{"Year", "2009"},
                       {"Month", "3"},
                       {"Day", "7"},
                       {"Hour", "14"},
                       {"Minute", "5"},
                       {"Second", "9"},
                       {"mSec4", "249"}}),
            [] { return std::make_unique<Types::Timestamp>(2009, 3, 7, 14, 5, 9, 996); }},
        StructuredCase{
            "TimestampNegativeYear", Identifier::Timestamp, timestampOf("-1", "255"),
            [] { return std::make_unique<Types::Timestamp>(0xffff, 255, 0, 0, 0, 0, 1020); }},
        StructuredCase{
            "TimestampYearInUnsignedForm", Identifier::Timestamp, timestampOf("65535", "255"),
            [] { return std::make_unique<Types::Timestamp>(0xffff, 255, 0, 0, 0, 0, 1020); }},
        StructuredCase{
            "RGBALayoutFromPositionZero", Identifier::RGBALayout,
            "<v><types:RGBAComponent>" + parts("types", {{"Code", "82"}, {"Depth", "8"}}) +
                "</types:RGBAComponent><types:RGBAComponent>" +
                parts("types", {{"Code", "71"}, {"Depth", " 8 "}}) + "</types:RGBAComponent></v>",
            [] {
                // 82 and 71 are the character codes of R and G, each with a depth of 8 bits, at
                // positions 0 and 1.
                return std::make_unique<Types::RGBALayout>(layout({{82, 8}, {71, 8}}));
            }},
        StructuredCase{"RGBALayoutWithoutComponentsIsTheDefault", Identifier::RGBALayout,
                       "<v><other/></v>", [] { return std::make_unique<Types::RGBALayout>(); }},
        StructuredCase{"J2KPictureComponent", Identifier::J2KPictureComponent,
                       "<v><s422mTypes:J2KPictureComponent>" +
                           parts("s422mTypes", {{"Ssizi", "7"}, {"XRSizi", "1"}, {"YRSizi", "2"}}) +
                           "</s422mTypes:J2KPictureComponent></v>",
                       [] { return std::make_unique<Types::J2KPictureComponent>(7, 1, 2); }},
        StructuredCase{
            "J2KCodingStyleDefault", Identifier::J2KCodingStyleDefault, j2kCoding,
            [] { return std::make_unique<Types::J2KCodingStyleDefault>(1, 65536, spcod, 2); }},
        StructuredCase{
            "J2KQuantisationDefault", Identifier::J2KQuantisationDefault,
            "<v><s422mTypes:J2KQuantisationDefault>" +
                parts("s422mTypes", {{"Sqcd", "3"}, {"SPgcd", "FF"}}) +
                "</s422mTypes:J2KQuantisationDefault></v>",
            [] { return std::make_unique<Types::J2KQuantisationDefault>(3, spgcd, 1); }}),
    ReaderTest::CaseName());

// One row for a value that must be refused. The message is compared in full, including the
// condition text in front of it, so rewording a check or renaming its variable in the reader means
// changing the row as well.
struct MissingPartCase {
    const char* name;
    Identifier type;
    std::string element;
    std::wstring message;
};

class StructuredValueRefuses : public ::testing::TestWithParam<MissingPartCase> {};

// Uses try and catch instead of EXPECT_THROW, because the message has to be looked at. An
// exception of another type is not caught here and fails the test.
TEST_P(StructuredValueRefuses, NamingTheMissingPart) {
    const MissingPartCase& row = GetParam();
    try {
        read(row.type, row.element);
        // Reached only when the value was accepted. FAIL ends the test and throws nothing that the
        // handler below could take for the expected exception.
        FAIL() << "no exception";
    } catch (const Exceptions::InvalidFormat& error) {
        EXPECT_EQ(error.message(), row.message);
    }
}

// Parts are checked in a fixed order, whatever their order in the XML. Second comes first, so a
// Timestamp lacking both Second and Year reports Second; mSec4 follows, and Year is reported only
// once the other six are there. An empty part counts as missing. Parts are matched by namespace
// and not by prefix: with types bound to another one, Second is not found. The out-of-range rows
// would wrap to plausible numbers if cut to size: 65540 to 4, 264 to 8 and 259 to 3. Year allows
// -32768 to 65535, the signed and unsigned 16-bit ranges together.
INSTANTIATE_TEST_SUITE_P(
    Reader, StructuredValueRefuses,
    ::testing::Values(
        MissingPartCase{"TimestampWithoutYear", Identifier::Timestamp,
                        timestamp({{"Second", "1"},
                                   {"mSec4", "1"},
                                   {"Month", "1"},
                                   {"Day", "1"},
                                   {"Hour", "1"},
                                   {"Minute", "1"}}),
                        L"!yearValue.empty (): No 'Year' element in XML metadata"},
        MissingPartCase{
            "TimestampReportsSecondFirst", Identifier::Timestamp,
            timestamp(
                {{"mSec4", "1"}, {"Month", "1"}, {"Day", "1"}, {"Hour", "1"}, {"Minute", "1"}}),
            L"!secondsValue.empty (): No 'Second' element in XML metadata"},
        MissingPartCase{"TimestampInAnotherTypesNamespace", Identifier::Timestamp,
                        R"(<v xmlns:types="urn:elsewhere"><types:Second>1</types:Second></v>)",
                        L"!secondsValue.empty (): No 'Second' element in XML metadata"},
        MissingPartCase{"TimestampEmptyPart", Identifier::Timestamp,
                        timestamp({{"Second", "1"}, {"mSec4", ""}}),
                        L"!milliValue.empty (): No 'mSec4' element in XML metadata"},
        MissingPartCase{"J2KPictureComponentWithoutComponent", Identifier::J2KPictureComponent,
                        "<v><x/></v>",
                        L"domComponentElement != 0: No 'J2KPictureComponent' element from "
                        L"'PictureComponentSizing' in XML metadata"},
        MissingPartCase{"J2KPictureComponentWithoutXRSizi", Identifier::J2KPictureComponent,
                        "<v><s422mTypes:J2KPictureComponent>" +
                            parts("s422mTypes", {{"Ssizi", "7"}, {"YRSizi", "2"}}) +
                            "</s422mTypes:J2KPictureComponent></v>",
                        L"!xRSiziValue.empty (): No 'XRSizi' element in XML metadata"},
        MissingPartCase{"J2KCodingStyleDefaultWithoutComponent", Identifier::J2KCodingStyleDefault,
                        "<v><x/></v>",
                        L"domComponentElement != 0: No 'J2KCodingStyleDefault' element from "
                        L"'CodingStyleDefault' in XML metadata"},
        MissingPartCase{"J2KCodingStyleDefaultEmptySpcod", Identifier::J2KCodingStyleDefault,
                        "<v><s422mTypes:J2KCodingStyleDefault>" +
                            parts("s422mTypes", {{"Scod", "1"}, {"SGcod", "2"}, {"Spcod", ""}}) +
                            "</s422mTypes:J2KCodingStyleDefault></v>",
                        L"!spcodValue.empty (): No 'Spcod' element in XML metadata"},
        MissingPartCase{"J2KQuantisationDefaultWithoutComponent",
                        Identifier::J2KQuantisationDefault, "<v><x/></v>",
                        L"domComponentElement != 0: No 'J2KQuantisationDefault' element from "
                        L"'QuantisationDefault' in XML metadata"},
        MissingPartCase{"J2KQuantisationDefaultWithoutSPgcd", Identifier::J2KQuantisationDefault,
                        "<v><s422mTypes:J2KQuantisationDefault>" +
                            parts("s422mTypes", {{"Sqcd", "1"}}) +
                            "</s422mTypes:J2KQuantisationDefault></v>",
                        L"!sPgcdValue.empty (): No 'SPgcd' element in XML metadata"},
        MissingPartCase{"RationalWithoutDenominator", Identifier::Rational,
                        "<v>" + parts("types", {{"Numerator", "1"}}) + "</v>",
                        L"'' in types:Denominator is not a decimal number (-2147483648 to "
                        L"4294967295)"},
        MissingPartCase{"ProductVersionBuildBeyond16Bits", Identifier::ProductVersion,
                        "<v>" +
                            parts("types", {{"Major", "1"},
                                            {"Minor", "2"},
                                            {"Patch", "3"},
                                            {"Build", "65540"},
                                            {"Release", "2"}}) +
                            "</v>",
                        L"'65540' in types:Build is out of range (0 to 65535)"},
        MissingPartCase{"RGBADepthBeyond8Bits", Identifier::RGBALayout,
                        "<v><types:RGBAComponent>" +
                            parts("types", {{"Code", "82"}, {"Depth", "264"}}) +
                            "</types:RGBAComponent></v>",
                        L"'264' in types:Depth is out of range (0 to 255)"},
        MissingPartCase{"TimestampMonthBeyond8Bits", Identifier::Timestamp,
                        timestampOf("2009", "259"),
                        L"'259' in types:Month is out of range (0 to 255)"},
        MissingPartCase{"TimestampYearBeyond16Bits", Identifier::Timestamp,
                        timestampOf("65536", "1"),
                        L"'65536' in types:Year is out of range (-32768 to 65535)"},
        MissingPartCase{"RationalTrailingText", Identifier::Rational,
                        "<v>" + parts("types", {{"Numerator", "25 fps"}, {"Denominator", "1"}}) +
                            "</v>",
                        L"'25 fps' in types:Numerator is not a decimal number (-2147483648 to "
                        L"4294967295)"},
        MissingPartCase{
            "J2KSsiziBeyond8Bits", Identifier::J2KPictureComponent,
            "<v><s422mTypes:J2KPictureComponent>" +
                parts("s422mTypes", {{"Ssizi", "256"}, {"XRSizi", "1"}, {"YRSizi", "2"}}) +
                "</s422mTypes:J2KPictureComponent></v>",
            L"'256' in s422mTypes:Ssizi is out of range (0 to 255)"},
        MissingPartCase{"EmptyTimestampElement", Identifier::Timestamp, "<v></v>",
                        L"!secondsValue.empty (): No 'Second' element in XML metadata"}),
    ReaderTest::CaseName());

// A plain TEST beside the parameterised suite of the same name. The two do not clash, because the
// instantiated suite is registered with the prefix Reader/.
TEST(StructuredValueRefuses, RecordsTheElementReaderAsSource) {
    try {
        read(Identifier::Timestamp, "<v><x/></v>");
        FAIL() << "no exception";
    } catch (const Exceptions::InvalidFormat& error) {
        // The exception carries the name of the source that raised it, without an extension.
        // Moving the check into another source of the reader would change this text.
        EXPECT_EQ(error.file(), "XMLBuilder/FromXMLElementVisitor");
    }
}

// An RGBALayout in MXF is sixteen bytes, eight pairs of code and depth, so the ninth component has
// no place. It has to be refused, not dropped.
TEST(StructuredValueRefuses, MoreRGBAComponentsThanTheLayoutHolds) {
    std::string components;
    for (int i = 0; i < 9; ++i)
        components += "<types:RGBAComponent>" + parts("types", {{"Code", "82"}, {"Depth", "8"}}) +
                      "</types:RGBAComponent>";
    // Only the type of the exception is checked here, not its message.
    EXPECT_THROW(read(Identifier::RGBALayout, "<v>" + components + "</v>"),
                 Exceptions::InvalidFormat);
}

} // namespace
} // namespace Tessel
