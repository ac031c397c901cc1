// The reader's entry points: top-level discovery, the floating group and its dark
// sets, the error mapping, and what a failure leaves in the partition.

#include "XMLBuilder/XML2Partition.h"

#include "ReaderTestSupport.h"
#include "Tessel/Exceptions.h"
#include "Tessel/KLV/Key.h"
#include "Tessel/MetaMetadata/MetaMetadataSet.h"
#include "Tessel/Metadata/MetadataSet.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Metadata/SimpleElement.h"
#include "Tessel/Types/UTF16String.h"
#include "Tessel/Types/VersionType.h"
#include "Tessel/Utils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace Tessel {
namespace {

using ReaderTest::newPartition;
using ReaderTest::readBody;

// Feeds small XML documents to the reader's entry points and checks the sets returned, the counts
// in the partition and the exceptions raised. Ordinary sets show up both in the returned list and
// in the partition's size, dark sets only in its dark count, so the tests look at both sides. The
// tables for discovery, dark sets and failures pass a fragment through readBody; tests that need
// an unusual document element, a document type declaration, a null partition or another entry
// point call XML2Partition directly. Each test takes its own partition, because the reader adds to
// the one it is given and leaves there what it had read when it fails.
const std::string darkKey = "06.0e.2b.34.7f.7f.7f.7f.0d.01.02.03.04.05.06.07";

// Takes the name from the set's dictionary definition and not from the XML, so it shows which
// definition the reader chose. The set must have a definition.
std::wstring tagNameOf(const Metadata::MetadataSet* set) {
    return set->metaMetadataSet()->property(L"XMLTagName");
}

// The returned list and the two counts are stated separately because a dark set raises
// darkSetCount without appearing in resultTags.
struct DiscoveryCase {
    const char* name;
    std::string body;
    std::vector<std::wstring> resultTags; // the returned sets, in order
    std::size_t setCount;                 // sets in the partition afterwards
    std::size_t darkSetCount;
};

class TopLevelDiscovery : public ::testing::TestWithParam<DiscoveryCase> {};

TEST_P(TopLevelDiscovery, CreatesTheSetsItFinds) {
    const DiscoveryCase& row = GetParam();
    const auto partition = newPartition();
    const auto sets = readBody(row.body, *partition);
    std::vector<std::wstring> tags;
    tags.reserve(sets.size());
    for (const auto* set : sets)
        tags.push_back(tagNameOf(set));
    EXPECT_EQ(tags, row.resultTags);
    EXPECT_EQ(partition->size(), row.setCount);
    EXPECT_EQ(partition->darkSize(), row.darkSetCount);
}

// Usable only inside a document that declares the "groups" prefix. The digits mix upper and lower
// case and stand for two bytes.
const std::string darkSet = R"(<groups:DarkMetadata groups:Key=")" + darkKey +
                            R"(" groups:BEROctetCount="4">0A1b</groups:DarkMetadata>)";

// A set is matched by local name alone, so x:Identification in a foreign namespace and
// groups:Identification are both read as Identification. The floating group is recognised under
// another prefix bound to its namespace. Its sets join the result where the group stands: a group
// with Identification, a dark set and ContentStorage, followed by a Preface, returns three sets in
// that order and counts one dark set. Unknown names, and dark sets outside the group, are passed
// over without an error.
INSTANTIATE_TEST_SUITE_P(
    Reader, TopLevelDiscovery,
    ::testing::Values(
        DiscoveryCase{"NoChildren", "", {}, 0, 0},
        DiscoveryCase{"TextAndCommentsOnly", "text<!-- note --><?pi x?>", {}, 0, 0},
        DiscoveryCase{"BySetTagName", "<s377m:Preface/>", {L"Preface"}, 1, 0},
        DiscoveryCase{"WhateverPrefixOrNamespace",
                      R"(<x:Identification xmlns:x="urn:elsewhere"/>)",
                      {L"Identification"},
                      1,
                      0},
        DiscoveryCase{"TwiceGivesTwoSets",
                      "<s377m:Preface/><s377m:Preface/>",
                      {L"Preface", L"Preface"},
                      2,
                      0},
        DiscoveryCase{
            "UnknownNameSkipped", "<s377m:NoSuchSet/><s377m:Preface/>", {L"Preface"}, 1, 0},
        DiscoveryCase{"DarkSetOutsideGroupSkipped", darkSet, {}, 0, 0},
        DiscoveryCase{"EmptyGroup", "<groups:FloatingDarkMetadata/>", {}, 0, 0},
        DiscoveryCase{"GroupUnderAnotherPrefixRead",
                      R"(<g:FloatingDarkMetadata xmlns:g="urn:SMPTE:Groups:MXF">)" + darkSet +
                          "<s377m:Preface/></g:FloatingDarkMetadata>",
                      {L"Preface"},
                      1,
                      1},
        DiscoveryCase{
            "GroupNamedLikeASetIsASet", "<groups:Identification/>", {L"Identification"}, 1, 0},
        DiscoveryCase{"GroupSetsFollowInDocumentOrder",
                      "<groups:FloatingDarkMetadata><s377m:Identification/>" + darkSet +
                          "<s377m:ContentStorage/></groups:FloatingDarkMetadata><s377m:Preface/>",
                      {L"Identification", L"ContentStorage", L"Preface"},
                      3,
                      1},
        DiscoveryCase{"PrefaceThenGroup",
                      "<s377m:Preface/><groups:FloatingDarkMetadata><s377m:Identification/>" +
                          darkSet + "<s377m:ContentStorage/></groups:FloatingDarkMetadata>",
                      {L"Preface", L"Identification", L"ContentStorage"},
                      3,
                      1}),
    ReaderTest::CaseName());

// The group around the element is needed, as a dark set outside it is skipped. The attributes are
// inserted as given, which lets a case leave one out or bind it to another namespace.
std::string darkElement(const std::string& attributes, const std::string& value) {
    return "<groups:FloatingDarkMetadata><groups:DarkMetadata " + attributes + ">" + value +
           "</groups:DarkMetadata></groups:FloatingDarkMetadata>";
}

// The count is text and not a number so that cases can pass a leading blank, a sign or a word.
std::string keyAndCount(const std::string& count) {
    return R"(groups:Key=")" + darkKey + R"(" groups:BEROctetCount=")" + count + R"(")";
}

// The element is the input; the count and the bytes are what the dark set must hold after reading.
struct DarkSetCase {
    const char* name;
    std::string element;
    std::uint8_t berOctetCount;
    std::vector<std::uint8_t> value;
};

class DarkSetReads : public ::testing::TestWithParam<DarkSetCase> {};

TEST_P(DarkSetReads, IntoTheDarkSetsOfThePartition) {
    const DarkSetCase& row = GetParam();
    const auto partition = newPartition();
    // A dark set is not among the returned sets, so the list stays empty even though the partition
    // gains one.
    EXPECT_TRUE(readBody(row.element, *partition).empty());
    // Has to stop the test on failure, because the next line dereferences the first dark set.
    ASSERT_EQ(partition->darkSize(), 1u);
    const Metadata::DarkMetadataSet* set = *partition->darkBegin();
    EXPECT_EQ(set->key(), KLV::Key(Utils::stringToWstring(darkKey)));
    EXPECT_EQ(set->berLength(), row.berOctetCount);
    // Holds for the case without text as well: it yields a value object with no bytes, not a null
    // value.
    ASSERT_NE(set->value(), nullptr);
    EXPECT_EQ(set->value()->bytes(), row.value);
}

// Within the group the element's own name does not matter: x:Other is read as a dark set because
// it carries the two "groups" attributes. "0A1b" becomes the bytes 0x0a and 0x1b, and the count "
// 4" is read as 4 despite the blank.
INSTANTIATE_TEST_SUITE_P(
    Reader, DarkSetReads,
    ::testing::Values(
        DarkSetCase{"MixedCaseDigits", darkElement(keyAndCount("4"), "0A1b"), 4, {0x0a, 0x1b}},
        DarkSetCase{"NoText", darkElement(keyAndCount("4"), ""), 4, {}},
        DarkSetCase{"CountAfterBlank", darkElement(keyAndCount(" 4"), "00"), 4, {0}},
        DarkSetCase{"AnyElementName",
                    "<groups:FloatingDarkMetadata><x:Other xmlns:x=\"urn:x\" " + keyAndCount("1") +
                        ">FF</x:Other></groups:FloatingDarkMetadata>",
                    1,
                    {0xff}}),
    ReaderTest::CaseName());

// The body is a fragment for readBody, so even the cases that are not well-formed sit inside an
// otherwise complete document element.
struct FailureCase {
    const char* name;
    std::string body;
    int errorCode;        // of the exception that reaches the caller
    std::wstring message; // its message; empty: not checked
};

class ReadFails : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ReadFails, WithTheStatedException) {
    const FailureCase& row = GetParam();
    const auto partition = newPartition();
    // Caught by hand because both the code and the message of the exception are compared, which
    // EXPECT_THROW does not offer.
    try {
        readBody(row.body, *partition);
        // Reached only if reading succeeds. FAIL records the failure and returns from the test, so
        // the comparison in the handler is not run.
        FAIL() << "no exception";
    } catch (const Exceptions::BaseException& error) {
        EXPECT_EQ(error.errorCode(), row.errorCode) << Utils::wstringToString(error.message());
        if (!row.message.empty()) {
            EXPECT_EQ(error.message(), row.message);
        }
    }
}

// Must come after darkKey: objects at namespace scope in one file are initialised in the order of
// their definitions, and this one copies the other.
const std::wstring darkKeyText = Utils::stringToWstring(darkKey);

// Code 1 marks a missing attribute, 8 a value that cannot be read, 33 a document that cannot be
// parsed. Some cases hold two errors to fix the order of the checks: the key "06.0e" without a
// count gives 8 and not 1, so the key is read before the count is looked for, and "zzz" is
// reported for its length before its digits. White space in a value is not trimmed, so "0A1B" with
// a line break is refused. A group within the group counts as a dark set and fails for want of a
// key.
INSTANTIATE_TEST_SUITE_P(
    Reader, ReadFails,
    ::testing::Values(
        FailureCase{"DarkSetWithoutKey", darkElement(R"(groups:BEROctetCount="4")", "00"), 1,
                    L"attrKey != 0"},
        FailureCase{"DarkSetWithoutAttributes", darkElement("", "00"), 1, L"attrKey != 0"},
        FailureCase{"DarkSetKeyInAnotherNamespace",
                    darkElement(R"(xmlns:g="urn:elsewhere" g:Key=")" + darkKey +
                                    R"(" groups:BEROctetCount="4")",
                                "00"),
                    1, L"attrKey != 0"},
        FailureCase{"DarkSetWithoutCount", darkElement(R"(groups:Key=")" + darkKey + R"(")", "00"),
                    1, L"attrBER != 0"},
        FailureCase{"BadKeyBeforeMissingCount", darkElement(R"(groups:Key="06.0e")", "00"), 8, L""},
        FailureCase{"DarkSetOddValue", darkElement(keyAndCount("4"), "abc"), 8,
                    L"DarkMetadataSet with key='" + darkKeyText + L"' value has invalid Length"},
        FailureCase{"DarkSetNonHexValue", darkElement(keyAndCount("4"), "zz"), 8,
                    L"DarkMetadataSet with key='" + darkKeyText +
                        L"' value contains non Hexadecimal characters"},
        FailureCase{"DarkSetOddNonHexTestsLengthFirst", darkElement(keyAndCount("4"), "zzz"), 8,
                    L"DarkMetadataSet with key='" + darkKeyText + L"' value has invalid Length"},
        FailureCase{"DarkSetValueWithLineBreak", darkElement(keyAndCount("4"), "0A1B\n"), 8, L""},
        FailureCase{"DarkSetCountBeyondBER", darkElement(keyAndCount("300"), "00"), 8,
                    L"'300' in groups:BEROctetCount is out of range (1 to 9)"},
        FailureCase{"DarkSetNegativeCount", darkElement(keyAndCount("-1"), "00"), 8,
                    L"'-1' in groups:BEROctetCount is out of range (1 to 9)"},
        FailureCase{"DarkSetCountWithoutDigits", darkElement(keyAndCount("four"), "00"), 8,
                    L"'four' in groups:BEROctetCount is not a decimal number (1 to 9)"},
        FailureCase{"NestedGroupIsADarkSetWithoutKey",
                    "<groups:FloatingDarkMetadata><groups:FloatingDarkMetadata/></"
                    "groups:FloatingDarkMetadata>",
                    1, L"attrKey != 0"},
        FailureCase{"ValueTextOfTheCoreLibraryPassesUnchanged",
                    "<s377m:Preface><rp210:Version>many</rp210:Version></s377m:Preface>", 8,
                    L"'many' in rp210:Version is not a decimal number (0 to 65535)"},
        FailureCase{
            "TimestampWithoutSecond",
            R"(<s377m:Preface><rp210:LastModifiedDate><t:Year xmlns:t="urn:SMPTE:Types:MXF">1</t:Year></rp210:LastModifiedDate></s377m:Preface>)",
            8, L"!secondsValue.empty (): No 'Second' element in XML metadata"},
        FailureCase{"NotWellFormed", "<s377m:Preface>", 33, L""},
        FailureCase{"UnboundPrefixInDocument", "<undeclared:Preface/>", 33, L""}),
    ReaderTest::CaseName());

TEST(ReaderErrorMapping, ValueSubElementsAreFoundByNamespaceNotPrefix) {
    // The document element does not declare "types": the Timestamp's parts are missing.
    const std::string document =
        R"(<s377m:MetadataSets xmlns:s377m="urn:SMPTE:S377M" xmlns:rp210="urn:SMPTE:RP210">)"
        R"(<s377m:Preface><rp210:LastModifiedDate><x/></rp210:LastModifiedDate></s377m:Preface>)"
        R"(</s377m:MetadataSets>)";
    const auto partition = newPartition();
    try {
        // Called directly and not through readBody, since this document element has to be written
        // out by hand to declare just the two prefixes it uses.
        XML2Partition::getPartitionMetadataFromBuffer(
            reinterpret_cast<const std::uint8_t*>(document.data()),
            static_cast<std::uint32_t>(document.size()), partition.get());
        FAIL() << "no exception";
    } catch (const Exceptions::InvalidFormat& error) {
        // The same message as in the TimestampWithoutSecond case, now from the buffer entry point
        // and caught by its exact type.
        EXPECT_EQ(error.message(), L"!secondsValue.empty (): No 'Second' element in XML metadata");
    }
    EXPECT_EQ(partition->size(), 1u); // the Preface, partly read
}

TEST(ReaderErrorMapping, ADocumentTypeDeclarationIsRefused) {
    // The entity is declared but not used and the rest is an ordinary document, so the declaration
    // alone is the reason for the refusal.
    const std::string document = R"(<!DOCTYPE s377m:MetadataSets [<!ENTITY big "x">]>)" +
                                 ReaderTest::documentStart + "<s377m:Preface/>" +
                                 ReaderTest::documentEnd;
    const auto partition = newPartition();
    EXPECT_THROW(XML2Partition::getPartitionMetadataFromBuffer(
                     reinterpret_cast<const std::uint8_t*>(document.data()),
                     static_cast<std::uint32_t>(document.size()), partition.get()),
                 Exceptions::ParseError);
    // Unlike a failure in the middle of reading, the refusal comes before a set is created, so the
    // valid Preface leaves no trace.
    EXPECT_EQ(partition->size(), 0u);
}

TEST(ReaderErrorMapping, NullPartitionIsAnAssertion) {
    // A well-formed document without sets, which leaves the null partition as the only thing to
    // object to.
    const std::string document = ReaderTest::documentStart + ReaderTest::documentEnd;
    EXPECT_THROW(XML2Partition::getPartitionMetadataFromBuffer(
                     reinterpret_cast<const std::uint8_t*>(document.data()),
                     static_cast<std::uint32_t>(document.size()), nullptr),
                 Exceptions::Assertion);
}

TEST(ReaderErrorMapping, MissingFileIsAParseError) {
    const auto partition = newPartition();
    // A file that cannot be opened is reported with the same exception type as a document that is
    // refused, so a caller cannot tell the two apart by type.
    EXPECT_THROW(XML2Partition::getPartitionMetadataFromFile(L"/nonexistent/folder/file.xml",
                                                             partition.get()),
                 Exceptions::ParseError);
}

TEST(ReaderPartialFailure, KeepsTheSetsReadBeforeTheFailure) {
    const auto partition = newPartition();
    // The bad UID stands between two identical dark sets, with a complete Preface ahead of them.
    // What the partition holds afterwards therefore shows how far the reader came.
    const std::string body =
        "<s377m:Preface><rp210:Version>258</rp210:Version></s377m:Preface>"
        "<groups:FloatingDarkMetadata>" +
        darkSet +
        "<s377m:Identification><rp210:ThisGenerationUID>bad</rp210:ThisGenerationUID>"
        "</s377m:Identification>" +
        darkSet + "</groups:FloatingDarkMetadata>";
    EXPECT_THROW(readBody(body, *partition), Exceptions::InvalidFormat);
    ASSERT_EQ(partition->size(), 2u); // the Preface and the partly read Identification
    // Only the dark set ahead of the failure was read; the one after it was not reached.
    EXPECT_EQ(partition->darkSize(), 1u);
    const auto* version = dynamic_cast<const Metadata::SimpleElement*>(
        &ReaderTest::elementNamed(**partition->begin(), L"Version"));
    ASSERT_NE(version, nullptr);
    ASSERT_NE(version->value(), nullptr);
    // The version is written as one decimal number with the major part in the high byte: 258 is 1
    // * 256 + 2, hence version 1.2.
    EXPECT_TRUE(version->value()->equals(Types::VersionType(1, 2)));
}

TEST(ReaderEntryPoints, StringFormReadsUpToTheFirstNullCharacter) {
    const auto partition = newPartition();
    std::wstring text = Utils::stringToWstring(ReaderTest::documentStart + "<s377m:Preface/>" +
                                               ReaderTest::documentEnd);
    // Appended as a single character, because a literal that begins with a null character would be
    // taken as an empty string and add nothing.
    text += L'\0';
    // This tail is not well-formed, so reading beyond the null character would make the parse fail
    // and not merely return more sets.
    text += L"<not a document";
    const auto sets = XML2Partition::getPartitionMetadataFromString(text, partition.get());
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(tagNameOf(sets[0]), L"Preface");
}

TEST(ReaderEntryPoints, StringFormReadsAnyCodePoint) {
    const auto partition = newPartition();
    // Holds one character beyond ASCII and one beyond U+FFFF. The second takes two units in
    // UTF-16, D83D and DE00, so a conversion that copied one unit for each character would damage
    // it.
    const std::wstring text =
        Utils::stringToWstring(ReaderTest::documentStart) +
        L"<s377m:Identification><rp210:ProductName>caf\u00e9 \U0001F600</rp210:ProductName>"
        L"</s377m:Identification>" +
        Utils::stringToWstring(ReaderTest::documentEnd);
    const auto sets = XML2Partition::getPartitionMetadataFromString(text, partition.get());
    ASSERT_EQ(sets.size(), 1u);
    const auto* name = dynamic_cast<const Metadata::SimpleElement*>(
        &ReaderTest::elementNamed(*sets[0], L"ProductName"));
    ASSERT_NE(name->value(), nullptr);
    EXPECT_TRUE(name->value()->equals(Types::UTF16String(L"caf\u00e9 \U0001F600")));
}

TEST(ReaderEntryPoints, FileFormReadsTheFile) {
    const std::string path = ::testing::TempDir() + "reader-file-form.xml";
    {
        // The inner block closes the stream, and so flushes the text to disk, before the reader
        // opens the file.
        std::ofstream file(path, std::ios::binary);
        // The line breaks and blanks around the Preface are layout, which must not count as a set
        // or disturb the reading.
        file << ReaderTest::documentStart << "\n  <s377m:Preface/>\n" << ReaderTest::documentEnd;
    }
    const auto partition = newPartition();
    const auto sets = XML2Partition::getPartitionMetadataFromFile(
        Utils::stringToWstring(path).c_str(), partition.get());
    // Removed before the assertions, since a failed ASSERT returns at once and would leave the
    // file behind.
    std::remove(path.c_str());
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(tagNameOf(sets[0]), L"Preface");
}

} // namespace
} // namespace Tessel
