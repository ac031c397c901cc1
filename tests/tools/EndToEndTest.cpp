// The built mxfxml on every real MXF file at hand: the round-trip check, and XML to
// MXF and back.

#include "XMLUtils/DocumentLoader.h"
#include "XMLUtils/Initializer.h"
#include "tests/tools/MXFFiles.h"
#include "tests/tools/ToolProcess.h"
#include "tools/check/DocumentComparison.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace mxfxml {
namespace {

using ::testing::IsEmpty;
using testing::runTool;
using testing::ScratchFolder;

// The parameter is the path of one MXF file. GoogleTest builds a new fixture for each test and
// parameter, so each run starts with an empty folder that goes away with the fixture.
class EndToEnd : public ::testing::TestWithParam<std::string> {
protected:
    const std::string& input() const { return GetParam(); }
    ScratchFolder folder;
};

TEST_P(EndToEnd, CheckPasses) {
    const auto run = runTool({"check", input()});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
}

// to-xml, to-mxf, to-xml: the same document once InstanceUIDs are paired.
TEST_P(EndToEnd, XMLOfTheWrittenFileIsTheSame) {
    const std::string first = folder.path("first.xml");
    const std::string written = folder.path("written.mxf");
    const std::string second = folder.path("second.xml");
    // Each step reads the file the step before it wrote, so a failure has to stop the test here;
    // going on would only report follow-up errors.
    for (const auto& words : {std::vector<std::string>{"to-xml", input(), "-o", first},
                              {"to-mxf", first, "-o", written},
                              {"to-xml", written, "-o", second}}) {
        const auto run = runTool(words);
        ASSERT_EQ(run.status, 0) << words.front() << ": " << run.err;
    }
    Tessel::XMLUtils::Initializer::instance();
    const auto parser = Tessel::XMLUtils::createParser();
    const std::wstring firstName(first.begin(), first.end());
    const std::wstring secondName(second.begin(), second.end());
    const auto* firstDocument = Tessel::XMLUtils::loadDocumentFromFile(firstName.c_str(), *parser);
    const auto* secondDocument =
        Tessel::XMLUtils::loadDocumentFromFile(secondName.c_str(), *parser);
    // Starts empty and is filled during the comparison. Written files may carry other
    // InstanceUIDs, so these need only correspond one to one.
    check::IdentifierMapping mapping;
    check::Findings findings;
    check::compareDocuments(*firstDocument, *secondDocument, mapping, findings);
    // Only differences fail the test; losses may be present in the findings.
    EXPECT_THAT(findings.differences(), IsEmpty());
}

// The test name starts with the index in the sorted list, so files with the same name in both
// folders still get distinct names.
INSTANTIATE_TEST_SUITE_P(Samples, EndToEnd, ::testing::ValuesIn(testing::mxfFiles()),
                         testing::mxfFileTestName);

} // namespace
} // namespace mxfxml
