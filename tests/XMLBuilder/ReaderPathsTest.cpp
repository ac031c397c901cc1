// The two ways into the reader give the same partition: the SAX2 stream and a DOM, for
// every sample's document in both reference forms, for broken documents, and for
// documents whose prefixes were renamed consistently.

#include "ReaderTestSupport.h"
#include "Tessel/MXF/HeaderMetadataWriter.h"
#include "Tessel/MXF/PartitionReader.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Utils.h"
#include "XMLBuilder/Partition2XML.h"
#include "XMLBuilder/ReaderOptions.h"
#include "XMLBuilder/XML2Partition.h"
#include "XMLUtils/DocumentLoader.h"
#include "XMLUtils/UnicodeString.h"
#include "tests/Tessel/MXFSamples.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Tessel {
namespace {

using Metadata::PartitionMetadata;

// Reads one XML text by two routes, readBySAX and readByDOM, and requires equal results. Each
// route returns a Read, which holds a fresh partition and, after a refusal, the message. For the
// MXF samples, documentOf writes the partition of a file as XML, and expectSamePartitions then
// compares the partitions read back by size and by serialised bytes. Broken documents are read
// strictly to compare refusals, then leniently to compare the warnings one by one.
struct SampleForm {
    std::string name;
    std::string path;
    bool nested;
};

// Each sample gives two entries, for instance a name ending in _nested and the same name ending in
// _flat. The suffix keeps the test names unique.
std::vector<SampleForm> sampleForms() {
    std::vector<SampleForm> forms;
    for (const auto& sample : MXFSamples::all())
        for (const bool nested : {true, false})
            forms.push_back({MXFSamples::testName(sample.name) + (nested ? "_nested" : "_flat"),
                             MXFSamples::path(sample), nested});
    return forms;
}

// Keeping the InstanceUIDs is what allows a comparison byte by byte: both partitions then carry
// the identifiers of the document instead of new ones.
XML2Partition::ReaderOptions strictKeeping() {
    XML2Partition::ReaderOptions options;
    options.strict = true;
    options.keepInstanceUIDs = true;
    return options;
}

// A partition read from `document` (UTF-8) through one of the two paths.
struct Read {
    std::unique_ptr<PartitionMetadata> partition = ReaderTest::newPartition();
    std::optional<std::wstring> error; // the refusal's issue, without its place
};

// Only a DocumentError becomes part of the result. Any other exception leaves the function and
// fails the test. The partition is returned in both cases.
Read readBySAX(const std::string& document, const XML2Partition::ReaderOptions& options) {
    Read read;
    try {
        XML2Partition::readPartitionMetadataFromBuffer(document.data(), document.size(),
                                                       L"document", *read.partition, options);
    } catch (const XML2Partition::DocumentError& error) {
        read.error = error.issue().what;
    }
    return read;
}

Read readByDOM(const std::string& document, const XML2Partition::ReaderOptions& options) {
    Read read;
    // A Xerces DOM parser owns the document it has built, so `parser` must stay in scope until the
    // read below is finished.
    const XMLUtils::ParserPtr parser = XMLUtils::createParser();
    // Loading happens outside the try block, so a failure here is not turned into a Read::error.
    // Documents meant to be refused by the reader must therefore be well-formed XML.
    const xercesc::DOMDocument* dom =
        XMLUtils::loadDocumentFromBuffer(document.data(), document.size(), *parser);
    try {
        XML2Partition::readPartitionMetadataFromDocument(*dom, L"document", *read.partition,
                                                         options);
    } catch (const XML2Partition::DocumentError& error) {
        read.error = error.issue().what;
    }
    return read;
}

std::vector<std::uint8_t> bytesOf(PartitionMetadata& partition) {
    return MXF::headerMetadataKLV(partition);
}

// The two counts give a short message when sets are lost. The bytes are the real test, since they
// also differ when a value or the order of the output does.
void expectSamePartitions(Read& a, Read& b) {
    EXPECT_EQ(a.partition->size(), b.partition->size());
    EXPECT_EQ(a.partition->darkSize(), b.partition->darkSize());
    EXPECT_EQ(bytesOf(*a.partition), bytesOf(*b.partition));
}

std::string documentOf(const SampleForm& form) {
    const MXF::ReadPartition read = MXF::readPartitionMetadataFromFile(form.path);
    std::u16string text;
    // The `false` asks for the whole partition, not just its structural sets. `read` owns the
    // metadata and has to outlive this call.
    XMLBuilder::partition2XML(read.metadata.get(), form.nested, false, XMLUtils::EncodingType::UTF8,
                              text);
    return Utils::wstringToString(XMLUtils::utf16ToUtf32(text));
}

class ReaderPaths : public ::testing::TestWithParam<SampleForm> {};

TEST_P(ReaderPaths, SAXAndDOMGiveTheSamePartitionReadStrictly) {
    const std::string document = documentOf(GetParam());
    Read bySAX = readBySAX(document, strictKeeping());
    Read byDOM = readByDOM(document, strictKeeping());
    // The streamed part is evaluated only when the check fails, that is, when an error is present,
    // so the empty optional is not dereferenced.
    EXPECT_FALSE(bySAX.error) << Utils::wstringToString(*bySAX.error);
    EXPECT_FALSE(byDOM.error) << Utils::wstringToString(*byDOM.error);
    expectSamePartitions(bySAX, byDOM);
}

// Every prefix of the document renamed consistently.
std::string renamed(std::string document) {
    // Applied in turn to a private copy of the text, as the parameter is taken by value. The
    // declarations of the prefixes are renamed too, so they stay bound to the same namespaces.
    const std::pair<std::string, std::string> renames[] = {
        {"rp210", "p1"}, {"types", "t2"}, {"groups", "g3"}, {"s377m", "m4"}};
    for (const auto& [from, to] : renames)
        for (const char* before : {"<", "</", " ", "xmlns:"}) {
            // For rp210 this gives "<rp210:", "</rp210:", " rp210:" and "xmlns:rp210=". The
            // leading character limits the match to tags, attributes after a space, and
            // declarations.
            const std::string old = before + from + (std::string(before) == "xmlns:" ? "=" : ":");
            const std::string replacement =
                before + to + (std::string(before) == "xmlns:" ? "=" : ":");
            // The search goes on behind the inserted text, so a replacement is never scanned
            // again. After "<rp210:" has become "<p1:", it resumes 4 characters further on.
            for (std::size_t at = document.find(old); at != std::string::npos;
                 at = document.find(old, at + replacement.size()))
                document.replace(at, old.size(), replacement);
        }
    return document;
}

TEST_P(ReaderPaths, RenamedPrefixesReadIdentically) {
    const std::string document = documentOf(GetParam());
    const std::string other = renamed(document);
    // Both checks make sure that the renaming took effect. Otherwise the test would compare a
    // document with itself and prove nothing.
    ASSERT_EQ(other.find("<rp210:"), std::string::npos);
    ASSERT_EQ(other.find("xmlns:types="), std::string::npos);
    // The SAX read of the unchanged document serves as the reference for both reads of the renamed
    // one.
    Read original = readBySAX(document, strictKeeping());
    Read bySAX = readBySAX(other, strictKeeping());
    EXPECT_FALSE(bySAX.error) << Utils::wstringToString(*bySAX.error);
    expectSamePartitions(original, bySAX);
    Read byDOM = readByDOM(other, strictKeeping());
    expectSamePartitions(original, byDOM);
}

INSTANTIATE_TEST_SUITE_P(Samples, ReaderPaths, ::testing::ValuesIn(sampleForms()),
                         ReaderTest::CaseName());

// The body must be well-formed, because the DOM is loaded before the reader can refuse anything.
// The name ends up in the test's name.
struct BrokenCase {
    std::string name;
    std::string body; // inside the document element
};

// A message without the "(the first at line L, column C)" that only a parsed text gives.
std::wstring withoutPlaces(const std::wstring& message) {
    const std::size_t at = message.find(L" (the first at line ");
    if (at == std::wstring::npos)
        return message;
    return message.substr(0, at) + message.substr(message.find(L')', at) + 1);
}

class BrokenDocumentPaths : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenDocumentPaths, RefusedAndWarnedAlikeByBothPaths) {
    const std::string document =
        ReaderTest::documentStart + GetParam().body + ReaderTest::documentEnd;
    Read bySAX = readBySAX(document, strictKeeping());
    Read byDOM = readByDOM(document, strictKeeping());
    // Fatal, because the error is dereferenced next. A DOM read without a refusal counts as an
    // empty message there and so fails the comparison.
    ASSERT_TRUE(bySAX.error);
    // The DOM gives no places, so the messages may differ only in them.
    EXPECT_EQ(withoutPlaces(*bySAX.error), withoutPlaces(byDOM.error.value_or(L"")));

    // Apart from the receiver these are the default options, so the problem that stopped the
    // strict reads should now arrive as a warning.
    XML2Partition::ReaderOptions lenient;
    std::vector<std::wstring> saxWarnings;
    std::vector<std::wstring> domWarnings;
    lenient.warning = [&](const XML2Partition::ReaderIssue& issue) {
        saxWarnings.push_back(issue.what);
    };
    Read leniently = readBySAX(document, lenient);
    // The same options are used again with only the receiver exchanged, which keeps the warnings
    // of the two routes in separate lists.
    lenient.warning = [&](const XML2Partition::ReaderIssue& issue) {
        domWarnings.push_back(issue.what);
    };
    Read leniently2 = readByDOM(document, lenient);
    EXPECT_FALSE(leniently.error);
    EXPECT_FALSE(saxWarnings.empty());
    // Fatal, since the loop uses one index for both lists. It also means that the two routes must
    // warn in the same order.
    ASSERT_EQ(saxWarnings.size(), domWarnings.size());
    for (std::size_t i = 0; i < saxWarnings.size(); ++i)
        EXPECT_EQ(withoutPlaces(saxWarnings[i]), withoutPlaces(domWarnings[i]));
    // The lenient reads renumber InstanceUIDs, so the partitions are compared by size here and not
    // by their bytes.
    EXPECT_EQ(leniently.partition->size(), leniently2.partition->size());
}

const std::string uid = "0a.0b.0c.0d.01.02.03.04.05.06.07.08.09.10.11.12";

// Each body has one flaw. The StrayValueElement case, for example, supplies five version parts so
// that types:Extra is what gets refused, and TwoSetsWithOneInstanceUID gives `uid` to sets of
// different kinds.
INSTANTIATE_TEST_SUITE_P(
    Reader, BrokenDocumentPaths,
    ::testing::Values(
        BrokenCase{"UnknownSet", "<s377m:NoSuchSet/>"},
        BrokenCase{"UnknownProperty",
                   "<s377m:Identification><rp210:FooBar/></s377m:Identification>"},
        BrokenCase{"MisplacedProperty",
                   "<s377m:Identification><rp210:TrackID>1</rp210:TrackID></s377m:Identification>"},
        BrokenCase{"UnknownAttribute", R"(<s377m:Identification rp210:Colour="red"/>)"},
        BrokenCase{"StrayValueElement",
                   "<s377m:Identification><rp210:ProductVersion><types:Major>1</types:Major>"
                   "<types:Minor>0</types:Minor><types:Patch>0</types:Patch><types:Build>0</"
                   "types:Build><types:Release>0</types:Release><types:Extra/></"
                   "rp210:ProductVersion></s377m:Identification>"},
        BrokenCase{"TwoSetsWithOneInstanceUID",
                   R"(<s377m:Identification rp210:InstanceUID=")" + uid +
                       R"("/><s377m:ContentStorage rp210:InstanceUID=")" + uid + R"("/>)"},
        BrokenCase{
            "NestedSetOfTheWrongKind",
            "<s377m:ContentStorage><rp210:Packages><s377m:Identification/></rp210:Packages></"
            "s377m:ContentStorage>"},
        BrokenCase{
            "PrimerEntryAgainstAStaticTag",
            R"(<groups:FloatingDarkMetadata><groups:PrimerEntry groups:LocalTag="3c.0a" groups:UniversalLabel="06.0e.2b.34.01.01.01.02.0e.0b.01.03.01.01.01.02"/></groups:FloatingDarkMetadata>)"}),
    ReaderTest::CaseName());

} // namespace
} // namespace Tessel
