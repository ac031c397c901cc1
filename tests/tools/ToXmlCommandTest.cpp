// `mxfxml to-xml` as a user runs it: the document on standard output or in a file, its
// encoding, layout, reference form and start set, and its errors.

#include "Tessel/Utils.h"
#include "XMLUtils/DocumentLoader.h"
#include "XMLUtils/Initializer.h"
#include "XMLUtils/TextCleaning.h"
#include "XMLUtils/UnicodeString.h"
#include "tests/tools/ToolProcess.h"
#include "tools/check/DocumentComparison.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace mxfxml {
namespace {

using Tessel::XMLUtils::xmlStringToString;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;
using testing::readFile;
using testing::runTool;
using testing::ScratchFolder;
using ::testing::StartsWith;

// The tests export one sample with different options and compare the results with the plain
// export. Where only the layout or the encoding may differ, both outputs are parsed and compared
// as trees through differencesBetween; where nothing may differ, the bytes are compared. Parsed
// also gives access to the root and its first set, which shows where the export started. The last
// test covers refusals, which must print one line and leave no file.
const std::string sample = TESSEL_TEST_DATA_DIR "/samples/ffmpeg-op1a-h264-high-720p.mxf";
// Passed to --start in narrow form and compared in wide form with the first set's InstanceUID,
// since xmlStringToString yields wide strings.
const std::wstring contentStorage = L"ad.ab.44.24.2f.25.4d.c7.92.ff.00.0d.00.00.00.00";

// Parses the bytes of a document; layout text between elements removed.
class Parsed {
public:
    explicit Parsed(const std::string& bytes) {
        Tessel::XMLUtils::Initializer::instance();
        document_ = Tessel::XMLUtils::loadDocumentFromBuffer(bytes.data(), bytes.size(), *parser_);
        // Without this, the line breaks and spaces added by --indent would count as text nodes and
        // the indented document would differ from the plain one.
        Tessel::XMLUtils::cleanEmptyTextNodes(*document_);
    }
    const xercesc::DOMDocument& document() const { return *document_; }
    const xercesc::DOMElement& root() const { return *document_->getDocumentElement(); }
    // Needs a root with at least one child element; the pointer is used without a check.
    std::wstring firstSetName() const {
        return xmlStringToString(root().getFirstElementChild()->getTagName());
    }
    // Xerces returns an empty string for a missing attribute, so a set without an InstanceUID
    // shows up as a failed comparison and not as a crash.
    std::wstring firstSetInstanceUID() const {
        return xmlStringToString(root().getFirstElementChild()->getAttribute(u"rp210:InstanceUID"));
    }

private:
    Tessel::XMLUtils::ParserPtr parser_ = Tessel::XMLUtils::createParser();
    xercesc::DOMDocument* document_ = nullptr;
};

// An empty result means the documents agree. The mapping and findings are new on each call, so
// nothing carries over from one comparison to the next.
std::vector<std::string> differencesBetween(const Parsed& a, const Parsed& b) {
    check::IdentifierMapping mapping;
    check::Findings findings;
    check::compareDocuments(a.document(), b.document(), mapping, findings);
    return findings.differences();
}

TEST(ToXmlCommand, WritesTheDocumentToStandardOutputOrAFile) {
    const auto run = runTool({"to-xml", sample});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_THAT(run.out, StartsWith("<?xml version=\"1.0\" encoding=\"UTF-8\""));
    const Parsed parsed(run.out);
    EXPECT_EQ(xmlStringToString(parsed.root().getTagName()), L"s377m:MetadataSets");
    EXPECT_EQ(xmlStringToString(parsed.root().getNamespaceURI()), L"urn:SMPTE:S377M");
    EXPECT_EQ(parsed.firstSetName(), L"s377m:Preface");

    const ScratchFolder folder;
    // The second pass writes over the out.xml of the first, so replacing an existing file is
    // covered as well.
    for (const char* output : {"-o", "--output"}) {
        const auto toFile = runTool({"to-xml", output, folder.path("out.xml"), sample});
        ASSERT_EQ(toFile.status, 0) << toFile.err;
        EXPECT_EQ(toFile.out, "");
        EXPECT_EQ(readFile(folder.path("out.xml")), run.out);
    }
    // Two writes to the same name must leave one file and no temporary one.
    EXPECT_THAT(folder.entries(), ElementsAre("out.xml"));
    // The first "-" is the output and the second the input, so this run uses both standard streams
    // and must still give the same bytes.
    EXPECT_EQ(runTool({"to-xml", "-o", "-", "-"}, sample).out, run.out);
}

TEST(ToXmlCommand, WritesUTF16AsItsDeclarationSays) {
    const auto run = runTool({"to-xml", "--encoding", "utf-16", sample});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_GE(run.out.size(), 2u);
    EXPECT_EQ(run.out.substr(0, 2), "\xff\xfe"); // byte-order mark, little-endian machine
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-16\"";
    // Each ASCII character takes two bytes, low byte first, after the two-byte mark: index 0 is
    // read at offset 2, index 1 at offset 4. The expected pair is built from a list because a
    // plain literal would end at its zero byte.
    for (std::size_t index = 0; index < declaration.size(); ++index)
        ASSERT_EQ(run.out.substr(2 + 2 * index, 2), std::string({declaration[index], '\0'}));
    EXPECT_THAT(differencesBetween(Parsed(run.out), Parsed(runTool({"to-xml", sample}).out)),
                IsEmpty());
}

TEST(ToXmlCommand, IndentsWithoutChangingTheDocument) {
    const auto indented = runTool({"to-xml", "--indent", sample});
    ASSERT_EQ(indented.status, 0) << indented.err;
    // The first set is a direct child of the root, so one level of indentation is two spaces.
    EXPECT_THAT(indented.out, HasSubstr("\n  <s377m:Preface "));
    EXPECT_THAT(differencesBetween(Parsed(indented.out), Parsed(runTool({"to-xml", sample}).out)),
                IsEmpty());
}

TEST(ToXmlCommand, WritesTheFlatFormAndAChosenStartSet) {
    const auto flat = runTool({"to-xml", "--flat", sample});
    ASSERT_EQ(flat.status, 0) << flat.err;
    // In the flat form the reference is an element of its own that points to its target by
    // attribute.
    EXPECT_THAT(flat.out, HasSubstr("<s377m:ContentStorage_REF types:TargetInstance=\""));

    const auto started =
        runTool({"to-xml", "--start", Tessel::Utils::wstringToString(contentStorage), sample});
    ASSERT_EQ(started.status, 0) << started.err;
    const Parsed parsed(started.out);
    EXPECT_EQ(parsed.firstSetName(), L"s377m:ContentStorage");
    EXPECT_EQ(parsed.firstSetInstanceUID(), contentStorage);
}

TEST(ToXmlCommand, RefusesBadInputAndBadOptions) {
    const ScratchFolder folder;
    struct Case {
        std::vector<std::string> words;
        int status;
        std::string messageStart;
    };
    // Status 1 goes with input that cannot be used, and the message names the file; status 2 goes
    // with a bad option value, and the message names the command and option. The two --start cases
    // show the difference: a well-formed identifier that the sample lacks gives 1, the short
    // "00.11" gives 2.
    const Case cases[] = {
        {{"to-xml", folder.path("missing.mxf")}, 1, "mxfxml: " + folder.path("missing.mxf") + ": "},
        {{"to-xml", "--start", "ad.ab.44.24.2f.25.4d.c7.92.ff.00.0b.00.00.00.01", sample},
         1,
         "mxfxml: " + sample + ": "},
        {{"to-xml", "--encoding", "latin1", sample}, 2, "mxfxml: to-xml: --encoding"},
        {{"to-xml", "--start", "00.11", sample}, 2, "mxfxml: to-xml: --start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.words));
        auto words = c.words;
        // Puts the output option right after the command word, giving "to-xml -o out.xml ...", so
        // that each refusal has a file it could wrongly create.
        words.insert(words.begin() + 1, {"-o", folder.path("out.xml")});
        const auto run = runTool(words);
        EXPECT_EQ(run.status, c.status);
        EXPECT_THAT(run.err, StartsWith(c.messageStart));
        // The pattern must match the whole of standard error, which limits the message to a single
        // line.
        EXPECT_THAT(run.err, MatchesRegex("[^\n]+\n"));
        EXPECT_EQ(run.out, "");
    }
    // Checked after the last case, so it covers output and temporary files from all of them.
    EXPECT_THAT(folder.entries(), IsEmpty());
}

} // namespace
} // namespace mxfxml
