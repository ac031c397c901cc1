// The round trip behind `mxfxml check` on the hand-built partition, which holds every
// kind of set, element, value and reference: nothing differs beyond the documented
// losses, in either form.

#include "tools/check/RoundTrip.h"

#include "Tessel/Metadata/SimpleElement.h"
#include "Tessel/Types/UTF16String.h"
#include "tests/support/HandBuiltPartition.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace mxfxml::check {
namespace {

using ::testing::IsEmpty;

TEST(RoundTrip, KeepsTheHandBuiltPartitionInBothForms) {
    const std::string darkTarget = "reference to a dark parsed set read back dangling";
    struct Case {
        ReferenceForm form;
        std::map<std::string, std::size_t> losses;
    };
    // Both forms write the reference to the dark parsed group dangling; the nested form
    // names the set that closes the cycle of two sequences by a reference element.
    const Case cases[] = {
        {ReferenceForm::Nested, {{darkTarget, 1}}},
        {ReferenceForm::Flat, {{darkTarget, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form == ReferenceForm::Nested ? "nested" : "flat");
        auto handBuilt = Tessel::TestSupport::buildHandBuiltPartition();
        const RoundTripResult result = checkRoundTrip(*handBuilt.partition, c.form);
        EXPECT_GT(result.documentBytes, 0u);
        EXPECT_THAT(result.findings.differences(), IsEmpty());
        EXPECT_EQ(result.findings.losses(), c.losses);
    }
}

// An empty value, read back as none, gives texts that differ: the documents are then
// compared element by element, and only the documented losses are found.
TEST(RoundTrip, ComparesDifferingTextsElementByElement) {
    for (const ReferenceForm form : {ReferenceForm::Nested, ReferenceForm::Flat}) {
        SCOPED_TRACE(form == ReferenceForm::Nested ? "nested" : "flat");
        auto handBuilt = Tessel::TestSupport::buildHandBuiltPartition();
        for (auto it = handBuilt.identification->begin(); it != handBuilt.identification->end();
             ++it) {
            if ((*it)->name() == L"CompanyName")
                dynamic_cast<Tessel::Metadata::SimpleElement&>(**it).set(
                    std::make_unique<Tessel::Types::UTF16String>(L""));
        }
        const RoundTripResult result = checkRoundTrip(*handBuilt.partition, form);
        EXPECT_THAT(result.findings.differences(), IsEmpty());
        EXPECT_EQ(result.findings.losses(),
                  (std::map<std::string, std::size_t>{
                      {"empty value or reference not read back", 2},
                      {"reference to a dark parsed set read back dangling", 1}}));
    }
}

} // namespace
} // namespace mxfxml::check
