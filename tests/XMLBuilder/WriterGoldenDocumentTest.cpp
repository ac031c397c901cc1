// The hand-built partition written in each combination of the two switches, compared
// with the checked-in documents of tests/data/xml: names, namespaces, prefixes,
// attributes, child order and texts must all agree.

#include "WriterDocumentComparison.h"
#include "XMLBuilder/Partition2XML.h"
#include "XMLUtils/DocumentLoader.h"
#include "XMLUtils/Serialization.h"
#include "XMLUtils/UnicodeString.h"
#include "tests/support/HandBuiltPartition.h"

#include <xercesc/dom/DOMDocument.hpp>

#include <gtest/gtest.h>

#include <string>

namespace Tessel::XMLBuilder::Testing {
namespace {

// One combination of the switches with the document expected for it. The name ends up in the
// test's name, and the file is relative to the xml directory of the test data.
struct GoldenCase {
    const char* name;
    bool nestedStrongReferences;
    bool structuralOnly;
    const wchar_t* file;
};

class GoldenDocument : public testing::TestWithParam<GoldenCase> {
protected:
    // Returns a reference into a document the caller does not own. The parser is a member of the
    // fixture, so it is still alive while the test body uses that reference.
    const xercesc::DOMElement& expected() {
        // The directory macro must expand to a string literal, since it is joined at compile time
        // with L"/xml/", which makes the whole literal wide.
        const std::wstring path = std::wstring(TESSEL_TEST_DATA_DIR L"/xml/") + GetParam().file;
        return *XMLUtils::loadDocumentFromFile(path.c_str(), *parser_)->getDocumentElement();
    }

    std::unique_ptr<xercesc::DOMNode> written() {
        return partition2XML(fixture_.partition.get(), GetParam().nestedStrongReferences,
                             GetParam().structuralOnly);
    }

    TestSupport::HandBuiltPartition fixture_ = TestSupport::buildHandBuiltPartition();
    XMLUtils::ParserPtr parser_ = XMLUtils::createParser();
};

// The cast is unchecked, so the node passed in must be a document node.
const xercesc::DOMElement& documentElement(const xercesc::DOMNode& document) {
    return *static_cast<const xercesc::DOMDocument&>(document).getDocumentElement();
}

TEST_P(GoldenDocument, TheWrittenDocumentIsTheCheckedInOne) {
    const auto document = written();
    // A fatal assertion, because the next line dereferences the pointer.
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(firstDifference(expected(), documentElement(*document)), "");
}

TEST_P(GoldenDocument, ItsSerialisedTextReadsBackAsTheSameDocument) {
    std::u16string text;
    partition2XML(fixture_.partition.get(), GetParam().nestedStrongReferences,
                  GetParam().structuralOnly, XMLUtils::EncodingType::UTF16, text);
    // The loader takes a size in bytes while the string counts UTF-16 code units: 1000 units are
    // passed as 2000 bytes.
    const xercesc::DOMDocument* reparsed =
        XMLUtils::loadDocumentFromBuffer(text.data(), text.size() * sizeof(char16_t), *parser_);
    // Both documents are loaded through parser_ and used together here, so loading the expected
    // one must leave the reparsed one intact.
    EXPECT_EQ(firstDifference(expected(), *reparsed->getDocumentElement()), "");
}

// Four cases run through both tests, giving eight runs. A new switch combination needs a case here
// and a document to compare with.
INSTANTIATE_TEST_SUITE_P(EachCombination, GoldenDocument,
                         testing::Values(GoldenCase{"Nested", true, false, L"handbuilt-nested.xml"},
                                         GoldenCase{"NestedStructuralOnly", true, true,
                                                    L"handbuilt-nested-structural-only.xml"},
                                         GoldenCase{"Flat", false, false, L"handbuilt-flat.xml"},
                                         GoldenCase{"FlatStructuralOnly", false, true,
                                                    L"handbuilt-flat-structural-only.xml"}),
                         [](const testing::TestParamInfo<GoldenCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must be unique.
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace Tessel::XMLBuilder::Testing
