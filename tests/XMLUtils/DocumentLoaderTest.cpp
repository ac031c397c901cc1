/*
 * Runs XML through the document loader as bytes in memory, as files and with a parser the caller
 * made, then checks either the DOM or the text of the error. Byte input mostly goes through
 * parseBytes, which keeps the parser together with the document it owns; refusals go through
 * parseErrorOf, which turns the expected ParseError into its message. Small generators build deep,
 * wide or UTF-16 input, and temporary files supply real paths. Expected lines and columns count
 * from 1, so changing the layout of a test document also changes its expected position.
 */
#include "XMLUtils/DocumentLoader.h"

#include "Tessel/Exceptions.h"
#include "Tessel/Utils.h"
#include "XMLUtils/Initializer.h"
#include "XMLUtils/StructureGuard.h"
#include "XMLUtils/UnicodeString.h"
#include "tests/XMLUtils/ParsedDocument.h"

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMException.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/Wrapper4InputSource.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace Tessel::XMLUtils {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

// Input that parses is recorded as a failure, quoting at most 200 bytes so that huge generated
// documents don't flood the log. The empty result then lets the caller's matcher fail as well
// instead of ending the test.
std::string parseErrorOf(std::string_view bytes) {
    try {
        parseBytes(bytes);
    } catch (const Exceptions::ParseError& e) {
        return e.what();
    }
    ADD_FAILURE() << "parsed: " << bytes.substr(0, 200);
    return {};
}

std::string repeated(std::string_view part, std::size_t count) {
    std::string text;
    text.reserve(part.size() * count);
    for (std::size_t i = 0; i < count; ++i)
        text += part;
    return text;
}

// The value 2 gives <e><e></e></e>, so `depth` counts the root too.
std::string nested(std::size_t depth) {
    return repeated("<e>", depth) + repeated("</e>", depth);
}

// The value 2 gives <e a0='1' a1='1'/>. The numbered names matter because XML forbids repeating an
// attribute within one element, which would be a different error.
std::string withAttributes(std::size_t count) {
    std::string text = "<e";
    for (std::size_t i = 0; i < count; ++i)
        text += " a" + std::to_string(i) + "='1'";
    return text + "/>";
}

// A file in the test's temporary folder, removed afterwards.
class TemporaryFile {
public:
    TemporaryFile(const std::string& name, std::string_view content)
        : path_(std::filesystem::path(::testing::TempDir()) / name) {
        // The unnamed stream is closed at the end of this statement, so the content is written out
        // before a test opens the file. Binary mode keeps the line ends, and with them the
        // expected columns, unchanged.
        std::ofstream(path_, std::ios::binary) << content;
    }
    ~TemporaryFile() { std::filesystem::remove(path_); }
    std::wstring wideName() const { return Utils::stringToWstring(path_.string()); }
    std::string name() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

TEST(DocumentLoaderTest, ParsesOrdinaryDocumentsWithNamespaces) {
    // `parsed` has to stay alive while `root` is used, because the parser in it owns the DOM.
    const auto parsed =
        parseBytes("<?xml version='1.0' encoding='UTF-8'?>\n"
                   "<s:Root xmlns:s='urn:a'><s:Child>caf\xc3\xa9</s:Child></s:Root>");
    const xercesc::DOMElement* root = parsed.document->getDocumentElement();
    EXPECT_EQ(xmlStringToString(root->getNamespaceURI()), L"urn:a");
    EXPECT_EQ(xmlStringToString(root->getLocalName()), L"Root");
    EXPECT_EQ(xmlStringToString(root->getTextContent()), L"caf\u00e9");
}

// Writes each UTF-16 unit as two bytes and adds no byte order mark: U+00E9 becomes 00 e9 in
// big-endian order and e9 00 in little-endian order. A surrogate pair is simply two units, kept in
// sequence.
std::string utf16Bytes(std::u16string_view text, bool bigEndian) {
    std::string bytes;
    for (char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xff);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

TEST(DocumentLoaderTest, ParsesUtf16WithoutByteOrderMarkWithAndWithoutDeclaration) {
    // U+1F600 needs the surrogate pair d83d de00, so a wrong byte order or a split pair would show
    // in the text content.
    const std::u16string body = u"<r xmlns='urn:r'>\U0001F600 \u00e9</r>";
    // With no mark in front, the encoding has to be found from the bytes themselves. One document
    // starts with white space instead of '<', and the last one declares an encoding that its bytes
    // contradict.
    const std::u16string documents[] = {
        body,
        u"\n  " + body,
        u"<?xml version=\"1.0\"?>" + body,
        u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + body,
        // What a serialised UTF-8 document becomes once held in a wide string.
        u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body,
    };
    for (const bool bigEndian : {false, true}) {
        for (const auto& document : documents) {
            SCOPED_TRACE(std::to_string(bigEndian) + " " + std::to_string(document.size()));
            const auto parsed = parseBytes(utf16Bytes(document, bigEndian));
            const xercesc::DOMElement* root = parsed.document->getDocumentElement();
            EXPECT_EQ(xmlStringToString(root->getNamespaceURI()), L"urn:r");
            EXPECT_EQ(xmlStringToString(root->getTextContent()), L"\U0001F600 \u00e9");
        }
    }
}

TEST(DocumentLoaderTest, RefusesDoctypeDeclarationsClearly) {
    // A bare declaration, one with an external identifier and one with an internal subset are all
    // refused, even though the first declares nothing.
    const std::string documents[] = {
        "<!DOCTYPE r><r/>",
        "<?xml version='1.0'?>\n<!DOCTYPE r SYSTEM 'http://example.invalid/r.dtd'><r/>",
        "<!DOCTYPE r [<!ELEMENT r ANY>]><r/>",
    };
    for (const auto& document : documents) {
        SCOPED_TRACE(document);
        EXPECT_THAT(
            parseErrorOf(document),
            AllOf(HasSubstr("DOCTYPE"), HasSubstr("\"memory buffer\""), HasSubstr("line ")));
    }
}

TEST(DocumentLoaderTest, ExternalEntityDoesNotRevealTheFile) {
    const TemporaryFile secret("xmlutils-secret.txt", "TOP-SECRET-CONTENT");
    const std::string document =
        "<!DOCTYPE r [<!ENTITY s SYSTEM 'file://" + secret.name() + "'>]>\n<r>&s;</r>";
    EXPECT_THAT(parseErrorOf(document),
                AllOf(HasSubstr("DOCTYPE"), Not(HasSubstr("TOP-SECRET-CONTENT"))));
}

TEST(DocumentLoaderTest, TheParserConfigurationAloneResolvesNoExternalEntity) {
    // Behind the structure guard, the DOM parser itself refuses the DOCTYPE.
    const TemporaryFile secret("xmlutils-secret-dom.txt", "TOP-SECRET-CONTENT");
    const std::string document =
        "<!DOCTYPE r [<!ENTITY s SYSTEM 'file://" + secret.name() + "'>]>\n<r>&s;</r>";
    // Calling the parser directly leaves out loadDocumentFromBuffer, so only the settings made by
    // createParser are under test.
    const ParserPtr parser = createParser();
    xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(document.data()),
                                      document.size(), u"direct");
    // The false keeps the wrapper from adopting `source`, which lives on the stack and must not be
    // deleted by it.
    xercesc::Wrapper4InputSource input(&source, false);
    const xercesc::DOMDocument* parsed = nullptr;
    try {
        parsed = parser->parse(&input);
    } catch (const xercesc::DOMException&) {
    }
    const bool revealed =
        parsed != nullptr && parsed->getDocumentElement() != nullptr &&
        xmlStringToString(parsed->getDocumentElement()->getTextContent()).find(L"TOP-SECRET") !=
            std::wstring::npos;
    EXPECT_FALSE(revealed);
    // Stricter than the check above: not even a root element may have been built.
    EXPECT_TRUE(parsed == nullptr || parsed->getDocumentElement() == nullptr);
}

TEST(DocumentLoaderTest, EntityExpansionBombIsRefusedBeforeAnyExpansion) {
    std::string document = "<?xml version='1.0'?>\n<!DOCTYPE bomb [\n<!ENTITY e0 'lol'>\n";
    for (int level = 1; level < 10; ++level)
        document += "<!ENTITY e" + std::to_string(level) + " '" +
                    repeated("&e" + std::to_string(level - 1) + ";", 10) + "'>\n";
    document += "]>\n<bomb>&e9;</bomb>";
    EXPECT_THAT(parseErrorOf(document), AllOf(HasSubstr("DOCTYPE"), HasSubstr("line 2")));
}

TEST(DocumentLoaderTest, AcceptsTheLimitsAndRefusesBeyondThem) {
    // Both limits are inclusive: depth 256 passes and 257 is refused, 1024 attributes pass and
    // 1025 are refused. The depth message names the limit, while the attribute message names the
    // number found.
    EXPECT_NO_THROW(parseBytes(nested(maximumElementDepth)));
    EXPECT_NO_THROW(parseBytes(withAttributes(maximumAttributesPerElement)));
    EXPECT_THAT(parseErrorOf(nested(maximumElementDepth + 1)), HasSubstr("deeper than 256"));
    EXPECT_THAT(parseErrorOf(withAttributes(maximumAttributesPerElement + 1)),
                HasSubstr("1025 attributes"));
}

// Column 772 lies just past the start tag that breaks the limit: 257 tags of 3 characters fill
// columns 1 to 771. So the refusal comes at the first element too deep, not after all 100000.
TEST(DocumentLoaderTest, HostileShapesFailWithoutBuildingTheTree) {
    // Both shapes take Xerces-C's DOM builder seconds to minutes; the guard refuses
    // them on its way through.
    EXPECT_THAT(parseErrorOf(nested(100000)),
                AllOf(HasSubstr("deeper than 256"), HasSubstr("line 1, column 772")));
    EXPECT_THAT(parseErrorOf(withAttributes(100000)), HasSubstr("100000 attributes"));
}

struct ErrorCase {
    std::string document;
    // Only a part of the message, so some cases fix just the position and leave the parser's
    // wording open.
    const char* where;
};

TEST(DocumentLoaderTest, ParseErrorsCarryTheParsersMessageLineAndColumn) {
    // Columns point to where the parser stopped. In "  <a></b>" column 8 is the b, just after
    // "</"; "  <p:a/>" ends in column 8, so its prefix error is reported at 9. The last document
    // needs its explicit length of 8, and its lone ff byte can't occur in UTF-8.
    const ErrorCase cases[] = {
        {"<r>\n  <a></b>\n</r>", "at line 2, column 8: expected end of tag 'a'"},
        {"<r>\n\n  <p:a/></r>", "at line 3, column 9: prefix 'p' can not be resolved"},
        {"<r>\n  <a>", "at line 2, column 6"},
        {"", "at line 1, column 1"},
        {"<r/>\n<r/>", "at line 2, column 1"},
        {std::string("<r>\xff</r>", 8), "at line 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        EXPECT_THAT(parseErrorOf(c.document),
                    AllOf(HasSubstr("XML error in \"memory buffer\""), HasSubstr(c.where)));
    }
}

TEST(DocumentLoaderTest, LoadsFilesAndNamesThemInErrors) {
    // The é in the name checks that the wide file name is converted back to the right bytes when
    // the file is opened.
    const TemporaryFile good("xmlutils-good-\xc3\xa9.xml", "<r>\n  <a/>\n</r>");
    auto parser = createParser();
    xercesc::DOMDocument* document = loadDocumentFromFile(good.wideName().c_str(), *parser);
    EXPECT_EQ(xmlStringToString(document->getDocumentElement()->getTagName()), L"r");
    // The first child is the line break and indentation before <a/>, kept as a text node.
    EXPECT_NE(document->getDocumentElement()->getFirstChild()->getNodeType(),
              xercesc::DOMNode::ELEMENT_NODE)
        << "the file form keeps the layout text";

    const TemporaryFile bad("xmlutils-bad.xml", "<r>\n <a></r>");
    try {
        loadDocumentFromFile(bad.wideName().c_str(), *parser);
        FAIL() << "parsed a malformed file";
    } catch (const Exceptions::ParseError& e) {
        EXPECT_THAT(e.what(), AllOf(HasSubstr(bad.name()), HasSubstr("line 2, column 7")));
    }
}

TEST(DocumentLoaderTest, UnreadableFilesNameTheFileAndTheReason) {
    auto parser = createParser();
    // The reasons are the system's own texts for a missing path and for a directory, so these
    // expectations hold on POSIX systems.
    const struct {
        std::wstring name;
        const char* reason;
    } cases[] = {
        {L"/nonexistent/folder/document.xml",
         "cannot open XML file '/nonexistent/folder/document.xml': No such file"},
        {Utils::stringToWstring(::testing::TempDir()), "Is a directory"},
    };
    for (const auto& c : cases) {
        try {
            loadDocumentFromFile(c.name.c_str(), *parser);
            FAIL() << "loaded " << c.reason;
        } catch (const Exceptions::ParseError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.reason));
        }
    }
}

TEST(DocumentLoaderTest, ConfiguresTheCallersOwnParser) {
    // The reader creates its parser itself and relies on the loader's configuration.
    Initializer::instance();
    // Made without createParser, so whatever the checks below rely on must be set by the load call
    // itself. ParserPtr takes over the raw pointer.
    ParserPtr parser(Initializer::instance().domImplementation().createLSParser(
        xercesc::DOMImplementationLS::MODE_SYNCHRONOUS, nullptr));
    const std::string document = "<!DOCTYPE r><r/>";
    // The refusal must also leave the parser usable, since the next load goes through the same
    // one.
    EXPECT_THROW(loadDocumentFromBuffer(document.data(), document.size(), *parser),
                 Exceptions::ParseError);
    const std::string good = "<r xmlns:p='urn:p'><p:a/></r>";
    const xercesc::DOMDocument* parsed = loadDocumentFromBuffer(good.data(), good.size(), *parser);
    // The child has a namespace URI only if the parser resolves prefixes, so this shows that
    // namespace processing is on.
    EXPECT_EQ(
        xmlStringToString(parsed->getDocumentElement()->getFirstElementChild()->getNamespaceURI()),
        L"urn:p");
}

} // namespace
} // namespace Tessel::XMLUtils
