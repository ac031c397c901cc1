/*
 * Writes parsed trees with domToBuffer, which yields UTF-16 text, and with domToStream, which
 * yields stored bytes, and uses encodeDocumentText to get from the first form to the second.
 * Correct output is mostly judged by parsing it again and comparing the root elements with
 * isEqualNode, for both encodings and with and without indentation. The remaining tests fix the
 * layout, the byte order mark, the behaviour on failure and the output for a subtree.
 */
#include "XMLUtils/Serialization.h"

#include "Tessel/Exceptions.h"
#include "Tessel/Utils.h"
#include "XMLUtils/EncodingType.h"
#include "XMLUtils/TextCleaning.h"
#include "XMLUtils/UnicodeString.h"
#include "tests/XMLUtils/ParsedDocument.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMText.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

namespace Tessel::XMLUtils {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Namespaces declared on the root and on an inner element, attributes, characters of
// every UTF-8 length and a surrogate pair, the characters that need escaping, and a
// value of spaces.
const char sourceDocument[] =
    "<s:Root xmlns:s='urn:s' xmlns:g='urn:g' g:a='1 &amp; 2'>"
    "<s:Text>caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 &lt;&gt;&amp;&quot;</s:Text>"
    "<g:Group><s:Empty/><s:Spaces>   </s:Spaces></g:Group>"
    "<i:Inner xmlns:i='urn:i' i:b='x'>last</i:Inner>"
    "</s:Root>";

// The declaration is a prefix that stops after the encoding name, so the tests do not depend on
// what follows it.
struct EncodingCase {
    EncodingType encoding;
    const char* declaration;
};

const EncodingCase encodingCases[] = {
    {EncodingType::UTF8, "<?xml version=\"1.0\" encoding=\"UTF-8\""},
    {EncodingType::UTF16, "<?xml version=\"1.0\" encoding=\"UTF-16\""},
};

// Goes through UTF-32 first, so that a surrogate pair becomes one character before the text is
// narrowed.
std::string narrow(const std::u16string& text) {
    return Utils::wstringToString(utf16ToUtf32(text));
}

TEST(SerializationTest, OutputNamesItsEncodingAndReparsesToAnEqualTree) {
    const ParsedDocument source = parseBytes(sourceDocument);
    for (const auto& c : encodingCases) {
        for (const bool indent : {false, true}) {
            SCOPED_TRACE(std::string(c.declaration) + (indent ? " indented" : ""));
            std::u16string text;
            domToBuffer(*source.document, text, c.encoding, {indent});
            EXPECT_THAT(narrow(text), StartsWith(c.declaration));

            // Stored in its encoding, as a file, and as the UTF-16 text itself, as a
            // wide string holding the document reaches the loader.
            const std::string stored = encodeDocumentText(text, c.encoding);
            // The code units as they lie in memory, with no byte order mark in front. In the UTF8
            // case the declaration then says UTF-8 over UTF-16 bytes, and the loader must parse
            // the document all the same.
            const std::string inMemory(reinterpret_cast<const char*>(text.data()),
                                       text.size() * sizeof(char16_t));
            for (const std::string& bytes : {stored, inMemory}) {
                const ParsedDocument reparsed = parseBytes(bytes);
                // Indentation adds white-space text nodes that the source tree does not have, and
                // isEqualNode would count them as differences. The value of s:Spaces has to
                // survive the cleaning for the trees to be equal.
                if (indent)
                    cleanEmptyTextNodes(*reparsed.document);
                EXPECT_TRUE(source.document->getDocumentElement()->isEqualNode(
                    reparsed.document->getDocumentElement()))
                    << narrow(text);
            }
        }
    }
}

TEST(SerializationTest, IndentationPutsEachElementOnItsOwnLine) {
    const ParsedDocument source = parseBytes(sourceDocument);
    std::u16string compact;
    std::u16string indented;
    // Without options the output is compact. The source has no white space between its elements,
    // so the line breaks and the two spaces per level expected below come from the indent option
    // alone.
    domToBuffer(*source.document, compact, EncodingType::UTF8);
    domToBuffer(*source.document, indented, EncodingType::UTF8, {true});
    EXPECT_THAT(narrow(compact), HasSubstr("</s:Text><g:Group><s:Empty/>"));
    EXPECT_THAT(narrow(indented), HasSubstr("</s:Text>\n  <g:Group>\n    <s:Empty/>\n"));
    // Indentation must not reach into an element that holds only text, since that would change its
    // value.
    EXPECT_THAT(narrow(indented), HasSubstr("<s:Spaces>   </s:Spaces>"));
}

TEST(SerializationTest, StoredUtf16CarriesAByteOrderMarkAndUtf8None) {
    const std::u16string text = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><r>\u00e9</r>";
    const std::string utf16 = encodeDocumentText(text, EncodingType::UTF16);
    // Two bytes for the mark and two for each code unit: the 47 units of this text give 96 bytes.
    // The assertion is fatal so that the memcpy below has bytes to read.
    ASSERT_EQ(utf16.size(), 2 + 2 * text.size());
    // Reading the mark as a char16_t makes the check one for the byte order of the host.
    char16_t first = 0;
    std::memcpy(&first, utf16.data(), sizeof first);
    EXPECT_EQ(first, 0xfeff);
    EXPECT_EQ(encodeDocumentText(u"<r>\u00e9</r>", EncodingType::UTF8), "<r>\xc3\xa9</r>");
}

TEST(SerializationTest, AnUnwritableTreeFailsAndLeavesTheOutputUnchanged) {
    const ParsedDocument source = parseBytes("<r/>");
    // A high surrogate followed by an ordinary letter. The node is added through the DOM, which
    // accepts it, so the error arises only when the tree is written.
    const std::u16string unpaired = {u'a', char16_t(0xd800), u'b'};
    source.document->getDocumentElement()->appendChild(
        source.document->createTextNode(unpaired.c_str()));
    for (const auto& c : encodingCases) {
        SCOPED_TRACE(c.declaration);
        // Content from before the call shows that the output is replaced only after the whole tree
        // has been written.
        std::u16string output = u"previous";
        try {
            domToBuffer(*source.document, output, c.encoding);
            ADD_FAILURE() << "wrote an unpaired surrogate";
        } catch (const Exceptions::InvalidFormat& e) {
            EXPECT_THAT(e.what(), HasSubstr("cannot serialise the XML tree: invalid or illegal "
                                            "XML character"));
        }
        EXPECT_EQ(output, u"previous");
    }
}

TEST(SerializationTest, AStreamReceivesTheStoredBytesOfTheText) {
    const ParsedDocument source = parseBytes(sourceDocument);
    for (const auto& c : encodingCases) {
        for (const bool indent : {false, true}) {
            SCOPED_TRACE(std::string(c.declaration) + (indent ? " indented" : ""));
            std::ostringstream stream;
            domToStream(*source.document, stream, c.encoding, {indent});
            std::u16string text;
            domToBuffer(*source.document, text, c.encoding, {indent});
            // Ties the two forms together: the stream has to receive exactly the encoded buffer
            // text, including the byte order mark for UTF-16.
            EXPECT_EQ(stream.str(), encodeDocumentText(text, c.encoding));

            const ParsedDocument reparsed = parseBytes(stream.str());
            if (indent)
                cleanEmptyTextNodes(*reparsed.document);
            EXPECT_TRUE(source.document->getDocumentElement()->isEqualNode(
                reparsed.document->getDocumentElement()));
        }
    }
}

TEST(SerializationTest, AFailingStreamOrAnUnwritableTreeFailsTheStreamForm) {
    const ParsedDocument source = parseBytes(sourceDocument);
    std::ostringstream failing;
    // A standard stream with badbit set ignores further writes without throwing by default, so the
    // error expected here requires domToStream to look at the stream's state.
    failing.setstate(std::ios::badbit);
    EXPECT_THAT([&] { domToStream(*source.document, failing, EncodingType::UTF8); },
                ::testing::ThrowsMessage<Exceptions::InvalidFormat>(
                    HasSubstr("cannot serialise the XML tree: the output stream failed")));

    const ParsedDocument unwritable = parseBytes("<r/>");
    const std::u16string unpaired = {u'a', char16_t(0xd800), u'b'};
    unwritable.document->getDocumentElement()->appendChild(
        unwritable.document->createTextNode(unpaired.c_str()));
    std::ostringstream stream;
    EXPECT_THROW(domToStream(*unwritable.document, stream, EncodingType::UTF16),
                 Exceptions::InvalidFormat);
}

TEST(SerializationTest, ASubtreeIsWrittenWithoutDeclaration) {
    const ParsedDocument source = parseBytes(sourceDocument);
    // This is i:Inner, which declares the namespace it uses itself, so its output can be stated
    // without regard to the declarations of its ancestors.
    const xercesc::DOMElement* inner = source.document->getDocumentElement()->getLastElementChild();
    std::u16string text;
    domToBuffer(*inner, text, EncodingType::UTF8);
    EXPECT_THAT(narrow(text), Not(HasSubstr("<?xml")));
    EXPECT_THAT(narrow(text), HasSubstr("<i:Inner xmlns:i=\"urn:i\" i:b=\"x\">last</i:Inner>"));
}

} // namespace
} // namespace Tessel::XMLUtils
