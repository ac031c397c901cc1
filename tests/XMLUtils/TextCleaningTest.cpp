/*
 * Applies cleanEmptyTextNodes to parsed documents and to trees extended through the DOM, then
 * checks the result as compact text or by counting children. White-space text beside an element is
 * layout and goes, while white space that is the whole content of an element is a value and stays.
 * Text nodes of length zero go wherever they are. Further tests limit the cleaning to a subtree
 * and run it on very deep and very wide trees.
 */
#include "XMLUtils/TextCleaning.h"

#include "Tessel/Utils.h"
#include "XMLUtils/Serialization.h"
#include "XMLUtils/UnicodeString.h"
#include "tests/XMLUtils/ParsedDocument.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNodeList.hpp>
#include <xercesc/dom/DOMText.hpp>

#include <gtest/gtest.h>

#include <string>

namespace Tessel::XMLUtils {
namespace {

// The element as compact text, for comparing trees after cleaning.
std::string compactText(const xercesc::DOMNode& node) {
    // Written without indentation, so white space between elements in the result comes from the
    // tree itself.
    std::u16string text;
    domToBuffer(node, text, EncodingType::UTF8);
    return Utils::wstringToString(utf16ToUtf32(text));
}

struct CleaningCase {
    const char* what;
    const char* document;
    const char* cleaned;
};

// In the second case the text before b has an element as sibling and is removed, while the three
// spaces inside b are its only child and are kept. The CDATA section stays although it holds only
// spaces. A non-breaking space is not white space in XML, so it counts as content.
const CleaningCase cleaningCases[] = {
    {"indentation between elements", "<a>\n  <b>\n\t<c>x</c>\r\n  </b>\n  <d/>\n</a>",
     "<a><b><c>x</c></b><d/></a>"},
    {"a value of spaces", "<a>\n  <b>   </b>\n  <c>\n</c>\n</a>", "<a><b>   </b><c>\n</c></a>"},
    {"text that is not only white space, beside elements", "<a>  <b/>  text  <c/> </a>",
     "<a><b/>  text  <c/></a>"},
    {"white space in a CDATA section", "<a><![CDATA[  ]]>\n  <b/>\n</a>",
     "<a><![CDATA[  ]]><b/></a>"},
    {"comments and processing instructions", "<a>\n  <!-- c -->\n  <?p d?>\n  <b/>\n</a>",
     "<a><!-- c --><?p d?><b/></a>"},
    {"a non-breaking space is not layout", "<a>\xc2\xa0<b/></a>", "<a>\xc2\xa0<b/></a>"},
};

TEST(TextCleaningTest, RemovesLayoutTextAndKeepsValues) {
    for (const auto& c : cleaningCases) {
        SCOPED_TRACE(c.what);
        const ParsedDocument parsed = parseBytes(c.document);
        cleanEmptyTextNodes(*parsed.document);
        EXPECT_EQ(compactText(*parsed.document->getDocumentElement()), c.cleaned);
    }
}

// Parsing does not yield text nodes of length zero, so they are inserted by hand in three places:
// beside an element, beside a text value, and as the only child of an element.
TEST(TextCleaningTest, RemovesEmptyTextNodesEverywhere) {
    const ParsedDocument parsed = parseBytes("<a><b>v</b></a>");
    xercesc::DOMElement* root = parsed.document->getDocumentElement();
    xercesc::DOMElement* leaf = root->getFirstElementChild();
    root->insertBefore(parsed.document->createTextNode(u""), leaf);
    leaf->appendChild(parsed.document->createTextNode(u""));
    xercesc::DOMElement* empty = parsed.document->createElement(u"e");
    empty->appendChild(parsed.document->createTextNode(u""));
    root->appendChild(empty);

    cleanEmptyTextNodes(*parsed.document);
    // What remains is b and e under the root, the text v under b, and nothing under e.
    EXPECT_EQ(root->getChildNodes()->getLength(), 2u);
    EXPECT_EQ(leaf->getChildNodes()->getLength(), 1u);
    EXPECT_EQ(empty->getFirstChild(), nullptr);
}

TEST(TextCleaningTest, CleansOnlyBelowTheGivenNode) {
    const ParsedDocument parsed = parseBytes("<a>\n  <b>\n    <c/>\n  </b>\n</a>");
    xercesc::DOMElement* inner = parsed.document->getDocumentElement()->getFirstElementChild();
    // Starting at b removes the white space around c but leaves the text before and after b, which
    // belongs to the parent.
    cleanEmptyTextNodes(*inner);
    EXPECT_EQ(compactText(*parsed.document->getDocumentElement()), "<a>\n  <b><c/></b>\n</a>");
}

TEST(TextCleaningTest, HandlesDeepAndWideTrees) {
    // Nesting at the loader's limit and many siblings: the walk is iterative and
    // visits each node once.
    std::string deep;
    std::string deepCleaned;
    for (int level = 0; level < 256; ++level) {
        deep += "<e>\n ";
        deepCleaned += "<e>";
    }
    deep += "x";
    // The innermost line break and space run together with the x into one text node. That node is
    // not all white space, so it is kept whole.
    deepCleaned += "\n x";
    for (int level = 0; level < 256; ++level) {
        deep += "</e>\n";
        deepCleaned += "</e>";
    }
    const ParsedDocument deepDocument = parseBytes(deep);
    cleanEmptyTextNodes(*deepDocument.document);
    EXPECT_EQ(compactText(*deepDocument.document->getDocumentElement()), deepCleaned);

    std::string wide = "<r>";
    // Each c is preceded by a white-space node and one more follows the last, so 100001 text nodes
    // have to go and 100000 elements have to stay.
    for (int child = 0; child < 100000; ++child)
        wide += "\n  <c/>";
    const ParsedDocument wideDocument = parseBytes(wide + "\n</r>");
    xercesc::DOMElement* root = wideDocument.document->getDocumentElement();
    cleanEmptyTextNodes(*wideDocument.document);
    // The first count covers nodes of all kinds and the second only elements, so equal numbers
    // mean that no text node is left.
    EXPECT_EQ(root->getChildNodes()->getLength(), 100000u);
    EXPECT_EQ(root->getChildElementCount(), 100000u);
}

} // namespace
} // namespace Tessel::XMLUtils
