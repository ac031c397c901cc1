// The reader with options: InstanceUIDs kept or renumbered, refusals and warnings
// with their place, the hostile-input guards of the streaming parser, primer entries.

#include "XMLBuilder/ReaderOptions.h"

#include "ReaderTestSupport.h"
#include "Tessel/Metadata/MetadataSet.h"
#include "Tessel/Metadata/PartitionDictionary.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Metadata/ReferenceElement.h"
#include "Tessel/Types/DottedHexadecimal.h"
#include "Tessel/Types/LocalTag.h"
#include "Tessel/Types/Reference.h"
#include "Tessel/Types/UniversalLabel.h"
#include "Tessel/Utils.h"
#include "XMLBuilder/XML2Partition.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace Tessel {
namespace {

using ReaderTest::documentEnd;
using ReaderTest::documentStart;
using ReaderTest::newPartition;

// Each test builds a small XML text, reads it into a fresh partition and checks the sets returned,
// the refusal thrown or the warnings received. Most texts are a body between documentStart and
// documentEnd and go through readWith, which reads them from memory. For refusals, refusalOf reads
// strictly, catches the DocumentError and hands back its issue, while warnings are collected by a
// lambda stored in the options before the read. The last test calls the reader directly on a stdio
// stream.
const std::string prefaceUID = "0a.0b.0c.0d.01.02.03.04.05.06.07.08.09.10.11.12";
// In document() no set carries this identifier, so the reference to it dangles. The test of second
// strong references gives it to an Identification instead, so there it does name a set.
const std::string absentUID = "aa.bb.cc.dd.01.02.03.04.05.06.07.08.09.10.11.12";

// A Preface whose ContentStorage names a set the document does not hold.
std::string document() {
    return documentStart + R"(<s377m:Preface rp210:InstanceUID=")" + prefaceUID +
           R"("><rp210:ContentStorage><s377m:ContentStorage_REF types:TargetInstance=")" +
           absentUID + R"("/></rp210:ContentStorage></s377m:Preface>)" + documentEnd;
}

// The name test.xml given here is the one that the text of an issue starts with. The sets come
// back as raw pointers, and the tests keep `partition` alive for as long as they look at them.
std::vector<Metadata::MetadataSet*> readWith(const std::string& text,
                                             Metadata::PartitionMetadata& partition,
                                             const XML2Partition::ReaderOptions& options) {
    return XML2Partition::readPartitionMetadataFromBuffer(text.data(), text.size(), L"test.xml",
                                                          partition, options);
}

std::wstring targetOf(const Metadata::MetadataSet& set) {
    // elementNamed throws when the set has no such element, and the cast to a reference type
    // throws std::bad_cast when the element is of another kind, so either mistake ends the test.
    const auto& element =
        dynamic_cast<Metadata::ReferenceElement&>(ReaderTest::elementNamed(set, L"ContentStorage"));
    // An ASSERT would need a function returning void. This check therefore only records the
    // failure, and the return below has to test for null again before it follows the pointer.
    EXPECT_NE(element.value(), nullptr);
    return element.value() == nullptr
               ? std::wstring()
               : element.value()->target().toString(Types::DottedHexadecimal);
}

TEST(ReaderInstanceUIDs, KeptWithTheirReferencesEvenToAbsentSets) {
    const auto partition = newPartition();
    XML2Partition::ReaderOptions options;
    options.keepInstanceUIDs = true;
    const auto sets = readWith(document(), *partition, options);
    // Fatal, because the lines below index the first set.
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(ReaderTest::instanceUIDText(*sets[0]), ReaderTest::wide(prefaceUID));
    // The target is still the text from the document, although no set there has that InstanceUID.
    EXPECT_EQ(targetOf(*sets[0]), ReaderTest::wide(absentUID));
}

TEST(ReaderInstanceUIDs, RenumberedByDefault) {
    const auto partition = newPartition();
    // Default options are neither strict nor keeping, so the dangling reference does not stop this
    // read. The strict read of the same document is refused in a later test.
    const auto sets = readWith(document(), *partition, XML2Partition::ReaderOptions());
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_NE(ReaderTest::instanceUIDText(*sets[0]), ReaderTest::wide(prefaceUID));
    // The new identifiers are not known beforehand, so the test can only require that they differ
    // from the old ones. targetOf also checks that the reference still has a value.
    EXPECT_NE(targetOf(*sets[0]), ReaderTest::wide(absentUID));
}

// keepInstanceUIDs stays at its default, so a read with these options renumbers. Tests that need
// the identifiers of the document must set it themselves.
XML2Partition::ReaderOptions strict() {
    XML2Partition::ReaderOptions options;
    options.strict = true;
    return options;
}

// The refusal of a strict read of `text`; fails the test when there is none.
XML2Partition::ReaderIssue refusalOf(const std::string& text) {
    // A new partition for each call, so that nothing from an earlier text can influence the
    // refusal.
    const auto partition = newPartition();
    try {
        readWith(text, *partition, strict());
    } catch (const XML2Partition::DocumentError& error) {
        // The exception's own message must be the full text of its issue, place included, so that
        // a caller who shows only the message loses nothing.
        EXPECT_EQ(error.message(), error.issue().text());
        return error.issue();
    }
    // Reached only when the read did not throw. The failure is not fatal, so callers go on with an
    // empty issue and may report further mismatches.
    ADD_FAILURE() << "no refusal of " << text;
    return {};
}

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

std::string narrow(const std::wstring& text) {
    return Utils::wstringToString(text);
}

TEST(ReaderRefusals, NameFileLineColumnSetInstanceUIDAndProperty) {
    const std::string text = documentStart + "\n<s377m:Identification rp210:InstanceUID=\"" +
                             prefaceUID + "\">\n  <rp210:FooBar>1</rp210:FooBar>\n" +
                             "</s377m:Identification>" + documentEnd;
    const XML2Partition::ReaderIssue issue = refusalOf(text);
    EXPECT_EQ(issue.line, 3u);
    EXPECT_GT(issue.column, 0u);
    EXPECT_THAT(narrow(issue.text()), StartsWith("test.xml:3:"));
    // Compared in full: `what` holds the reason and the context of set, InstanceUID and property,
    // but not the file and line, which only text() puts in front.
    EXPECT_EQ(narrow(issue.what), "unknown property rp210:FooBar (in s377m:Identification "
                                  "InstanceUID " +
                                      prefaceUID + ", property rp210:FooBar)");
}

// The name becomes part of the test's name through CaseName, so it must be unique in the list and
// consist of letters, digits or underscores.
struct RefusalCase {
    std::string name;
    std::string body;
    std::string what; // part of the message
};

class ReaderRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ReaderRefusal, IsLocatedAndReadable) {
    const XML2Partition::ReaderIssue issue =
        refusalOf(documentStart + GetParam().body + documentEnd);
    EXPECT_GT(issue.line, 0u);
    EXPECT_THAT(narrow(issue.what), HasSubstr(GetParam().what));
    // A refusal that merely quotes a failed condition, such as one ending in "!= 0", does not
    // count as readable.
    EXPECT_THAT(narrow(issue.what), Not(HasSubstr("!= 0")));
}

// Expected texts are fragments, so they need to hold only the telling part. The Preface of the
// timestamp case has no InstanceUID, and its context accordingly reads "in s377m:Preface, property
// ..." without one. In the last case the text " stray" plus a line break is reported as "stray",
// with the surrounding white space removed.
INSTANTIATE_TEST_SUITE_P(
    Reader, ReaderRefusal,
    ::testing::Values(
        RefusalCase{"ValueTextOfTheCoreLibrary",
                    "<s377m:Preface><rp210:Version>many</rp210:Version></s377m:Preface>",
                    "property rp210:Version"},
        RefusalCase{"DarkSetWithoutKey",
                    "<groups:FloatingDarkMetadata><groups:DarkMetadata "
                    "groups:BEROctetCount=\"4\">00</groups:DarkMetadata></"
                    "groups:FloatingDarkMetadata>",
                    "without groups:Key"},
        RefusalCase{"UnknownExtensionElementWithoutTag",
                    "<s377m:Preface><groups:ExtensionElements><groups:DarkElement>00</"
                    "groups:DarkElement></groups:ExtensionElements></s377m:Preface>",
                    "neither groups:StaticLocalTag nor groups:UniversalLabel"},
        RefusalCase{
            "UnknownNamespace",
            R"(<s377m:Preface><x:Version xmlns:x="urn:example">1</x:Version></s377m:Preface>)",
            "x:Version of unknown namespace \"urn:example\""},
        RefusalCase{"TextInAnArray",
                    "<s377m:Preface><rp210:DMSchemes>x</rp210:DMSchemes></s377m:Preface>",
                    "text \"x\" in rp210:DMSchemes"},
        RefusalCase{"TimestampWithoutAPart",
                    "<s377m:Preface><rp210:LastModifiedDate><types:Year>2024</types:Year>"
                    "</rp210:LastModifiedDate></s377m:Preface>",
                    "the part types:Second is missing or empty (in s377m:Preface, property "
                    "rp210:LastModifiedDate)"},
        RefusalCase{"TextInASet", "<s377m:Preface> stray\n</s377m:Preface>",
                    "text \"stray\" in s377m:Preface"}),
    ReaderTest::CaseName());

TEST(ReaderRefusals, OfTheParserAndItsGuards) {
    std::string deep;
    // 300 open elements exceed the 256 levels allowed. They are never closed, so the guard has to
    // act before the parser reaches the end of the text and complains about missing end tags.
    for (int i = 0; i < 300; ++i)
        deep += "<a>";
    std::string attributes = "<s377m:Preface";
    // The names run from a0 to a1024, which makes 1025 attributes. They must differ, since a
    // repeated attribute name is itself an error in XML.
    for (int i = 0; i < 1025; ++i)
        attributes += " a" + std::to_string(i) + "=\"1\"";
    attributes += "/>";
    // The empty expectation of the unclosed Preface matches any message, so that case only
    // requires a refusal with a line. The last case has "]]>" in plain text, which XML forbids,
    // and shows that a parser error also names the set and property being read.
    const std::pair<std::string, std::string> cases[] = {
        {"<?xml version=\"1.0\"?>\n<!DOCTYPE x [<!ENTITY e \"y\">]>\n<x/>", "DOCTYPE"},
        {documentStart + "\n<s377m:Preface>" + documentEnd, ""},
        {documentStart + deep, "nested deeper than 256 levels"},
        {documentStart + attributes + documentEnd, "1025 attributes"},
        {"<html/>", "not s377m:MetadataSets"},
        {documentStart + "<s377m:Identification rp210:InstanceUID=\"" + prefaceUID +
             "\"><rp210:CompanyName>a]]>b</rp210:CompanyName></s377m:Identification>" + documentEnd,
         "(in s377m:Identification InstanceUID " + prefaceUID + ", property rp210:CompanyName)"}};
    for (const auto& [text, what] : cases) {
        const XML2Partition::ReaderIssue issue = refusalOf(text);
        // Shows only the start of the text on failure, because the nested and the many-attribute
        // documents are very long.
        EXPECT_GT(issue.line, 0u) << text.substr(0, 80);
        EXPECT_THAT(narrow(issue.what), HasSubstr(what));
    }
}

// The counterpart of the cases TextInAnArray and TextInASet: line breaks and indentation in the
// same places must pass even a strict read.
TEST(ReaderLayout, WhiteSpaceInAnElementWithoutValueTextIsNoContent) {
    const auto partition = newPartition();
    EXPECT_NO_THROW(readWith(documentStart +
                                 "<s377m:Preface>\n  <rp210:DMSchemes>\n  </rp210:DMSchemes>\n"
                                 "</s377m:Preface>" +
                                 documentEnd,
                             *partition, strict()));
}

TEST(ReaderReferences, ToAnAbsentSetAreKeptWithAWarningOrRefusedWhenRenumbering) {
    // document(): a ContentStorage reference to a set the document does not hold.
    std::vector<std::wstring> warnings;
    XML2Partition::ReaderOptions options = strict();
    options.keepInstanceUIDs = true;
    options.warning = [&](const XML2Partition::ReaderIssue& issue) {
        // Other warnings may arrive during the same read, so only those about the missing target
        // are counted.
        if (issue.what.find(L"no set of the document carries") != std::wstring::npos)
            warnings.push_back(issue.what);
    };
    const auto partition = newPartition();
    EXPECT_NO_THROW(readWith(document(), *partition, options));
    EXPECT_EQ(warnings.size(), 1u);
    // refusalOf does not keep InstanceUIDs, so the same document is now renumbered. There is no
    // set from which the reference could take a new identifier, and the strict read refuses it.
    EXPECT_THAT(narrow(refusalOf(document()).what),
                HasSubstr("which no set of the document carries; with new InstanceUIDs"));
}

TEST(ReaderReferences, ASecondStrongReferenceToOneSetIsKeptWithAWarning) {
    const std::string identification =
        "<s377m:Identification rp210:InstanceUID=\"" + absentUID + "\"/>";
    const std::string reference =
        "<s377m:Identification_REF types:TargetInstance=\"" + absentUID + "\"/>";
    // `entries` go inside the array of the Preface, `after` follows the Preface as a set of its
    // own.
    const auto withIdentifications = [&](const std::string& entries, const std::string& after) {
        return documentStart + "<s377m:Preface rp210:InstanceUID=\"" + prefaceUID +
               "\"><rp210:Identifications>" + entries + "</rp210:Identifications></s377m:Preface>" +
               after + documentEnd;
    };
    // The first text has two references that come before the set they name. The second nests the
    // set itself, which counts as the first strong reference, and then refers to it once more.
    for (const std::string& text : {withIdentifications(reference + reference, identification),
                                    withIdentifications(identification + reference, "")}) {
        std::vector<XML2Partition::ReaderIssue> warnings;
        XML2Partition::ReaderOptions options = strict();
        options.keepInstanceUIDs = true;
        options.warning = [&](const XML2Partition::ReaderIssue& issue) {
            // The sets here are nearly empty, so warnings about missing required properties are
            // left out to make the count below exact.
            if (issue.what.find(L"required property") == std::wstring::npos)
                warnings.push_back(issue);
        };
        const auto partition = newPartition();
        EXPECT_NO_THROW(readWith(text, *partition, options));
        ASSERT_EQ(warnings.size(), 1u) << text;
        EXPECT_THAT(narrow(warnings[0].what),
                    HasSubstr("a second strong reference to the Identification set with "
                              "InstanceUID " +
                              absentUID));
        EXPECT_GT(warnings[0].line, 0u);
    }
}

// The options are not strict, so the unknown property is reported and skipped over, and the
// Identification is still returned as the one set.
TEST(ReaderWarnings, ReachTheReceiverWithTheirPlaceAndTheReadGoesOn) {
    const std::string text = documentStart + "\n<s377m:Identification>\n<rp210:FooBar/>" +
                             "</s377m:Identification>" + documentEnd;
    std::vector<XML2Partition::ReaderIssue> warnings;
    XML2Partition::ReaderOptions options;
    options.warning = [&](const XML2Partition::ReaderIssue& issue) { warnings.push_back(issue); };
    const auto partition = newPartition();
    EXPECT_EQ(readWith(text, *partition, options).size(), 1u);
    ASSERT_FALSE(warnings.empty());
    EXPECT_EQ(warnings[0].line, 3u);
    EXPECT_THAT(narrow(warnings[0].what), StartsWith("unknown property rp210:FooBar"));
    // The missing required properties of the Identification come after it.
    EXPECT_THAT(narrow(warnings.back().what), HasSubstr("is missing"));
}

// The two labels differ only in their last byte, 02 against 03, which is enough for a conflict
// over one tag.
const std::string label = "06.0e.2b.34.01.01.01.02.0e.0b.01.03.01.01.01.02";
const std::string otherLabel = "06.0e.2b.34.01.01.01.02.0e.0b.01.03.01.01.01.03";

std::string primerEntries(const std::string& entries) {
    return documentStart + "<groups:FloatingDarkMetadata>" + entries +
           "</groups:FloatingDarkMetadata>" + documentEnd;
}

std::string entry(const std::string& tag, const std::string& ul) {
    return R"(<groups:PrimerEntry groups:LocalTag=")" + tag + R"(" groups:UniversalLabel=")" + ul +
           R"("/>)";
}

// The same entry is given twice on purpose: repeating a tag with the same label is no conflict,
// even in a strict read.
TEST(ReaderPrimerEntries, EnterThePrimer) {
    const auto partition = newPartition();
    readWith(primerEntries(entry("ff.01", label) + entry("ff.01", label)), *partition, strict());
    const Types::UniversalLabel found =
        partition->partitionDictionary().find(Types::LocalTag(0xff01));
    EXPECT_EQ(narrow(found.toString(Types::DottedHexadecimal)), label);
}

TEST(ReaderPrimerEntries, ConflictsAreRefusedOrWarned) {
    // In turn: one tag with two labels, a tag that already has a static meaning, and an entry
    // without its label.
    const std::string conflicts[] = {
        primerEntries(entry("ff.01", label) + entry("ff.01", otherLabel)),
        primerEntries(entry("3c.0a", label)),
        primerEntries(R"(<groups:PrimerEntry groups:LocalTag="ff.01"/>)")};
    for (const std::string& text : conflicts) {
        EXPECT_GT(refusalOf(text).line, 0u);
        std::size_t warnings = 0;
        XML2Partition::ReaderOptions options;
        options.warning = [&](const XML2Partition::ReaderIssue&) { ++warnings; };
        const auto partition = newPartition();
        EXPECT_NO_THROW(readWith(text, *partition, options));
        // These documents hold nothing but primer entries, so the count needs no filter as in the
        // tests with sets.
        EXPECT_EQ(warnings, 1u);
    }
}

TEST(ReaderStreams, ReadAsTheyAreParsed) {
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    const std::string text = document();
    std::fwrite(text.data(), 1, text.size(), stream);
    // After writing, the position is at the end of the file. C also requires a repositioning call
    // between writing to and reading from the same stream.
    std::rewind(stream);
    const auto partition = newPartition();
    XML2Partition::ReaderOptions options;
    options.keepInstanceUIDs = true;
    const auto sets =
        XML2Partition::readPartitionMetadataFromStream(stream, L"stream", *partition, options);
    // The caller closes the stream. The sets are examined only afterwards, so they must not depend
    // on it.
    std::fclose(stream);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(ReaderTest::instanceUIDText(*sets[0]), ReaderTest::wide(prefaceUID));
}

} // namespace
} // namespace Tessel
