/*
 * Compares small XML documents and checks which deviations count as differences, which as losses
 * and which are accepted. `compare` wraps two fragments in the same document element, parses them
 * and hands both to compareDocuments, which fills the Findings and the IdentifierMapping that the
 * tests inspect. The tests expect InstanceUIDs to be paired rather than equal, other deviations to
 * be reported with a path, empty values to count as losses, and the order of some sets not to
 * matter.
 */
#include "tools/check/DocumentComparison.h"

#include "XMLUtils/DocumentLoader.h"
#include "XMLUtils/Initializer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace mxfxml::check {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

// Wraps `body` in a document element declaring the format's namespaces.
std::string document(const std::string& body) {
    return "<s377m:MetadataSets xmlns:s377m='urn:SMPTE:S377M' xmlns:rp210='urn:SMPTE:RP210'"
           " xmlns:groups='urn:SMPTE:Groups:MXF' xmlns:types='urn:SMPTE:Types:MXF'>" +
           body + "</s377m:MetadataSets>";
}

// The two results of one comparison, returned together because the identifier pairing can be wrong
// even when no difference is listed.
struct Compared {
    Findings findings;
    IdentifierMapping mapping;
};

Compared compare(const std::string& original, const std::string& copy) {
    // The XML library has to be initialised before a parser is created. One parser loads both
    // texts, so the first document must stay valid after the second load; parser and texts are
    // locals that last until the comparison is over.
    Tessel::XMLUtils::Initializer::instance();
    const auto parser = Tessel::XMLUtils::createParser();
    const std::string originalText = document(original);
    const std::string copyText = document(copy);
    const xercesc::DOMDocument* originalDocument =
        Tessel::XMLUtils::loadDocumentFromBuffer(originalText.data(), originalText.size(), *parser);
    const xercesc::DOMDocument* copyDocument =
        Tessel::XMLUtils::loadDocumentFromBuffer(copyText.data(), copyText.size(), *parser);
    Compared compared;
    // The order matters: the original comes first. Swapped, an element absent from the copy would
    // be reported as unexpected instead of missing.
    compareDocuments(*originalDocument, *copyDocument, compared.mapping, compared.findings);
    return compared;
}

// Holds three identifiers in different roles: a1 on the outer set, a2 on a nested set, and a3 only
// as the target of a reference.
const std::string prefaceWithStorage =
    "<s377m:Preface rp210:InstanceUID='a1'><rp210:Version>259</rp210:Version>"
    "<rp210:ContentStorage><s377m:ContentStorage rp210:InstanceUID='a2'/></rp210:ContentStorage>"
    "<rp210:PrimaryPackage><s377m:MaterialPackage_REF types:TargetInstance='a3'/>"
    "</rp210:PrimaryPackage></s377m:Preface>";

TEST(DocumentComparison, PairsInstanceUIDsOneToOne) {
    std::string renamed = prefaceWithStorage;
    for (const auto& [from, to] : {std::pair{"'a1'", "'b1'"}, {"'a2'", "'b2'"}, {"'a3'", "'b3'"}})
        renamed.replace(renamed.find(from), 4, to);
    const Compared compared = compare(prefaceWithStorage, renamed);
    EXPECT_THAT(compared.findings.differences(), IsEmpty());
    EXPECT_EQ(compared.mapping.copyOf(L"a2"), L"b2");
    // b3 appears in the copy only as a reference target, so references must feed the same mapping
    // as the sets' own identifiers.
    EXPECT_EQ(compared.mapping.originalOf(L"b3"), L"a3");
}

TEST(DocumentComparison, ReportsEachDifferenceWithItsPlace) {
    struct Case {
        std::string original;
        std::string copy;
        std::string difference;
    };
    // In the first row a1 is paired with b1, so b1 cannot also stand for a2 and the second Preface
    // is reported. Positions in a path start at 1. A missing element is reported under its own
    // path, an unexpected one under its parent's. A different element name ends the comparison of
    // that level, so it yields one entry and not a chain of follow-ups.
    const Case cases[] = {
        {"<s377m:Preface rp210:InstanceUID='a1'/><s377m:Preface rp210:InstanceUID='a2'/>",
         "<s377m:Preface rp210:InstanceUID='b1'/><s377m:Preface rp210:InstanceUID='b1'/>",
         "/s377m:MetadataSets/s377m:Preface[2]/@rp210:InstanceUID: b1 for a2, which is already "
         "paired otherwise"},
        {"<s377m:Preface><rp210:Version>259</rp210:Version></s377m:Preface>",
         "<s377m:Preface><rp210:Version>258</rp210:Version></s377m:Preface>",
         "/s377m:MetadataSets/s377m:Preface[1]/rp210:Version[1]: text \"258\" instead of \"259\""},
        {"<s377m:Preface><rp210:Version>259</rp210:Version></s377m:Preface>", "<s377m:Preface/>",
         "/s377m:MetadataSets/s377m:Preface[1]/rp210:Version[1]: missing"},
        {"<s377m:Preface/>", "<s377m:Preface><rp210:Version>259</rp210:Version></s377m:Preface>",
         "/s377m:MetadataSets/s377m:Preface[1]: unexpected element rp210:Version"},
        {"<s377m:Preface groups:Key='06.0e'/>", "<s377m:Preface groups:Key='06.0f'/>",
         "/s377m:MetadataSets/s377m:Preface[1]/@groups:Key: \"06.0f\" instead of \"06.0e\""},
        {"<s377m:Preface groups:Key='06.0e'/>", "<s377m:Preface/>",
         "/s377m:MetadataSets/s377m:Preface[1]/@groups:Key: missing"},
        {"<s377m:Preface rp210:InstanceUID='a1'/>",
         "<s377m:Identification rp210:InstanceUID='b1'/>",
         "/s377m:MetadataSets/s377m:Preface[1]: element s377m:Identification instead; the rest "
         "of this level is not compared"},
        {"<groups:FloatingDarkMetadata/>", "", "/s377m:MetadataSets: floating group missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.original);
        // ElementsAre with one entry also demands that no further difference is reported for the
        // case.
        EXPECT_THAT(compare(c.original, c.copy).findings.differences(), ElementsAre(c.difference));
    }
}

TEST(DocumentComparison, CountsEmptyValuesNotReadBackAsLosses) {
    // Name is empty and Initial holds only a space; both are absent from the copy, which gives the
    // count of 2 under one text. Version stands between them and must still be matched with its
    // counterpart, so a skipped element may not shift the rest.
    const Compared compared =
        compare("<s377m:Preface><rp210:Name/><rp210:Version>259</rp210:Version>"
                "<rp210:Initial> </rp210:Initial></s377m:Preface>",
                "<s377m:Preface><rp210:Version>259</rp210:Version></s377m:Preface>");
    EXPECT_THAT(compared.findings.differences(), IsEmpty());
    EXPECT_THAT(compared.findings.losses(),
                ElementsAre(Pair("empty value or reference not read back", 2)));
}

TEST(DocumentComparison, TakesDarkSetsAndTheFloatingGroupInTheirOwnOrder) {
    const std::string darkSet = "<groups:DarkMetadata groups:Key='06' groups:BEROctetCount='4'>"
                                "0A</groups:DarkMetadata>";
    const std::string brokenSet = "<s377m:Sequence rp210:InstanceUID='a9'/>";
    // The group holds dark, Sequence, dark in the original and dark, dark, Sequence in the copy,
    // and it has also moved from before the Track to the end. Neither is a difference, because
    // dark sets are matched with dark sets, other sets with other sets, and the group apart from
    // its siblings.
    const Compared compared =
        compare("<s377m:Preface/><groups:FloatingDarkMetadata>" + darkSet + brokenSet + darkSet +
                    "</groups:FloatingDarkMetadata><s377m:Track/>",
                "<s377m:Preface/><s377m:Track/><groups:FloatingDarkMetadata>" + darkSet + darkSet +
                    brokenSet + "</groups:FloatingDarkMetadata>");
    EXPECT_THAT(compared.findings.differences(), IsEmpty());
}

} // namespace
} // namespace mxfxml::check
