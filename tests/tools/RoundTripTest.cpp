// The round trip behind `mxfxml check` on the hand-built partition, which holds every
// kind of set, element, value and reference: nothing differs beyond the documented
// losses, in either form.

#include "tools/check/RoundTrip.h"

#include "tests/support/HandBuiltPartition.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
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

} // namespace
} // namespace mxfxml::check
