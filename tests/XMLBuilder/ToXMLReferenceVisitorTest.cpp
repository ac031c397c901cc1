// What a reference property holds in each mode, and where its target set goes:
// nested, beside the referring set, into the floating group, or nowhere.

#include "XMLBuilder/ToXMLReferenceVisitor.h"

#include "Tessel/Factories/UID.h"
#include "Tessel/Metadata/CollectionReferenceElement.h"
#include "Tessel/Types/UUID.h"
#include "WriterTestPartition.h"
#include "XMLBuilder/Partition2XML.h"

#include <gtest/gtest.h>

namespace Tessel::XMLBuilder::Testing {
namespace {

// Builds small partitions by hand, writes them with partition2XML and compares the one-line
// outline of the result with the text expected for the mode. A case carries the two switches,
// nested and structuralOnly, and its expected outline; the parameterised suites run one test body
// over a table of such cases, and the plain tests set the modes themselves. An outline shows no
// attributes or namespace URIs, so tests that depend on them walk down from the root to the first
// entry of the first property of the first set and look at that element itself.
struct ModeCase {
    const char* name;
    bool nested;
    bool structuralOnly;
    std::wstring expected;
};

// The name becomes the suffix of the test's name, so within one suite the names must differ and
// hold only letters, digits and underscores, as GoogleTest demands.
std::string caseName(const testing::TestParamInfo<ModeCase>& info) {
    return info.param.name;
}

// The document is a temporary that lives until the end of the full expression. That is long enough
// because outline returns a string of its own and keeps no node.
std::wstring written(TestPartition& partition, const ModeCase& mode) {
    return outline(*partition2XML(&partition.partition(), mode.nested, mode.structuralOnly));
}

class ReferenceToContentStorage : public testing::TestWithParam<ModeCase> {};

TEST_P(ReferenceToContentStorage, NestsOrNamesTheTarget) {
    TestPartition partition;
    Metadata::MetadataSet& preface = partition.create(L"Preface");
    Metadata::MetadataSet& storage = partition.create(L"ContentStorage");
    refer(preface, L"ContentStorage", storage);
    // Kept in a local variable, unlike in written(), because the reference element examined below
    // is a node of this document.
    const auto document = partition2XML(&partition.partition(), GetParam().nested, false);
    EXPECT_EQ(outline(*document), GetParam().expected);
    // Only the flat document has a reference element here. Nested, the same place holds the
    // ContentStorage set itself, which is not a reference and so is not checked for a target.
    if (!GetParam().nested) {
        const xercesc::DOMElement* reference =
            root(document).getFirstElementChild()->getFirstElementChild()->getFirstElementChild();
        EXPECT_EQ(attribute(*reference, L"types:TargetInstance"), storage.instanceUID().toString());
        EXPECT_EQ(text(reference->getNamespaceURI()), L"urn:SMPTE:S377M");
    }
}

// Flat, the target becomes the second child of the document element, a sibling of the Preface that
// refers to it.
INSTANTIATE_TEST_SUITE_P(
    BothModes, ReferenceToContentStorage,
    testing::Values(ModeCase{"Nested", true, false,
                             L"s377m:MetadataSets(s377m:Preface(rp210:ContentStorage("
                             L"s377m:ContentStorage())))"},
                    ModeCase{"Flat", false, false,
                             L"s377m:MetadataSets(s377m:Preface(rp210:ContentStorage("
                             L"s377m:ContentStorage_REF())) s377m:ContentStorage())"}),
    caseName);

class SetReferencedTwice : public testing::TestWithParam<ModeCase> {};

// Nested, the second entry names the set written at the first, so that the array keeps
// both entries.
TEST_P(SetReferencedTwice, IsWrittenOnceAtTheFirstPlace) {
    TestPartition partition;
    Metadata::MetadataSet& preface = partition.create(L"Preface");
    Metadata::MetadataSet& identification = partition.create(L"Identification");
    // For an array refer appends, so the two calls leave two entries with the same target and not
    // one entry set twice.
    refer(preface, L"Identifications", identification);
    refer(preface, L"Identifications", identification);
    EXPECT_EQ(written(partition, GetParam()), GetParam().expected);
}

// Flat, both entries are references and the set still appears once beside the Preface: two
// entries, one Identification element.
INSTANTIATE_TEST_SUITE_P(
    BothModes, SetReferencedTwice,
    testing::Values(ModeCase{"Nested", true, false,
                             L"s377m:MetadataSets(s377m:Preface(rp210:Identifications("
                             L"s377m:Identification() s377m:Identification_REF())))"},
                    ModeCase{"Flat", false, false,
                             L"s377m:MetadataSets(s377m:Preface(rp210:Identifications("
                             L"s377m:Identification_REF() s377m:Identification_REF())) "
                             L"s377m:Identification())"}),
    caseName);

class DanglingReference : public testing::TestWithParam<ModeCase> {};

TEST_P(DanglingReference, NamesTheMissingTargetInEachEntry) {
    TestPartition partition;
    Metadata::MetadataSet& preface = partition.create(L"Preface");
    // No set is given this UID, so looking up the target finds nothing. The calls below have to
    // use referUnverified, since refer wants an existing set.
    const Types::UUID missing = Factories::UID::generateUUID();
    referUnverified(preface, L"ContentStorage", missing);
    // The same missing UID appears in a single reference and in an array, followed by a different
    // missing one. An entry is thus neither dropped nor merged for repeating a target: one
    // dangling element in ContentStorage, two in Identifications.
    referUnverified(preface, L"Identifications", missing);
    referUnverified(preface, L"Identifications", Factories::UID::generateUUID());
    const auto document = partition2XML(&partition.partition(), GetParam().nested, false);
    EXPECT_EQ(outline(*document), GetParam().expected);
    const xercesc::DOMElement* dangling =
        root(document).getFirstElementChild()->getFirstElementChild()->getFirstElementChild();
    EXPECT_EQ(text(dangling->getNamespaceURI()), L"urn:SMPTE:S377M");
    // The element's name no longer tells what was meant, so the UID in the attribute is what
    // remains of the link.
    EXPECT_EQ(attribute(*dangling, L"types:TargetInstance"), missing.toString());
}

// One text serves both modes: without a target there is nothing to nest and nothing to put beside
// the Preface.
const std::wstring danglingDocument =
    L"s377m:MetadataSets(s377m:Preface(rp210:ContentStorage(s377m:Dangling_REF()) "
    L"rp210:Identifications(s377m:Dangling_REF() s377m:Dangling_REF())))";

INSTANTIATE_TEST_SUITE_P(BothModes, DanglingReference,
                         testing::Values(ModeCase{"Nested", true, false, danglingDocument},
                                         ModeCase{"Flat", false, false, danglingDocument}),
                         caseName);

TEST(SharedInstanceUID, FlatModeNamesTheReferenceAfterSeveralSets) {
    TestPartition partition;
    Metadata::MetadataSet& preface = partition.create(L"Preface");
    Metadata::MetadataSet& first = partition.create(L"Identification");
    Metadata::MetadataSet& second = partition.create(L"Identification");
    // Gives the second set the UID of the first, so that one UID now leads to two sets. The
    // reference made next is therefore ambiguous although it was made to the first.
    setValue(second, L"InstanceUID", std::make_unique<Types::UUID>(first.instanceUID()));
    refer(preface, L"Identifications", first);

    const auto flat = partition2XML(&partition.partition(), false, false);
    const xercesc::DOMElement* reference =
        root(flat).getFirstElementChild()->getFirstElementChild()->getFirstElementChild();
    // With several sets to choose from, the reference is not named after a set. The name has no
    // prefix, yet the element is still in the namespace of the other references.
    EXPECT_EQ(text(reference->getNodeName()), L"MULTIPLE_METADATASETS_REF");
    EXPECT_EQ(reference->getPrefix(), nullptr);
    EXPECT_EQ(text(reference->getNamespaceURI()), L"urn:SMPTE:S377M");

    const auto nested = partition2XML(&partition.partition(), true, false);
    const xercesc::DOMElement* target =
        root(nested).getFirstElementChild()->getFirstElementChild()->getFirstElementChild();
    // Both sets have this name, so the check shows that a set and not a reference is nested, but
    // not which of the two it is.
    EXPECT_EQ(text(target->getNodeName()), L"s377m:Identification");
}

class DescriptiveTarget : public testing::TestWithParam<ModeCase> {};

TEST_P(DescriptiveTarget, IsFollowedUnlessStructuralOnly) {
    TestPartition partition;
    Metadata::MetadataSet& segment = partition.create(L"DMSegment");
    Metadata::MetadataSet& framework = partition.create(L"ProductionFramework");
    refer(segment, L"DMFramework", framework);
    // The segment is passed as the start set, as this partition has no Preface to begin from.
    const auto document = partition2XML(&partition.partition(), &segment, GetParam().nested,
                                        GetParam().structuralOnly);
    // Compares the start set alone; what follows it in the document differs by mode and is checked
    // next.
    EXPECT_EQ(outline(*root(document).getFirstElementChild()), GetParam().expected);
    // Without a Preface every set is also a broken link set, written in the floating
    // group after whatever the main pass put beside the start set.
    const bool besideTheStartSet = !GetParam().nested && !GetParam().structuralOnly;
    EXPECT_EQ(text(root(document).getFirstElementChild()->getNextElementSibling()->getNodeName()),
              besideTheStartSet ? L"s380m:ProductionFramework" : L"groups:FloatingDarkMetadata");
}

// With structuralOnly the modes differ in more than the target's place: nested, the whole
// DMFramework property is left out, while flat it stays with its reference and only the target is
// not written beside the segment.
INSTANTIATE_TEST_SUITE_P(
    EachMode, DescriptiveTarget,
    testing::Values(
        ModeCase{"Nested", true, false,
                 L"s377m:DMSegment(rp210:DMFramework(s380m:ProductionFramework()))"},
        ModeCase{"NestedStructuralOnly", true, true, L"s377m:DMSegment()"},
        ModeCase{"Flat", false, false,
                 L"s377m:DMSegment(rp210:DMFramework(s380m:ProductionFramework_REF()))"},
        ModeCase{"FlatStructuralOnly", false, true,
                 L"s377m:DMSegment(rp210:DMFramework(s380m:ProductionFramework_REF()))"}),
    caseName);

// The dark group's single item as hexadecimal digits: the tag 3C0A, the length 0010, which is 16,
// and then the sixteen bytes of the UID added in the test below.
const std::wstring darkGroupText = L"3C0A00100123456789ABCDEFFEDCBA9876543210";

class DarkParsedTarget : public testing::TestWithParam<ModeCase> {};

TEST_P(DarkParsedTarget, GoesToTheFloatingGroup) {
    TestPartition partition;
    Metadata::MetadataSet& preface = partition.create(L"Preface");
    Metadata::MetadataSet* group = partition->createParsedMetadataSet(
        KLV::Key(L"06.0e.2b.34.02.53.01.01.0d.01.01.01.7f.7f.7f.00"), 4);
    const Types::UUID uid(L"01.23.45.67.89.ab.cd.ef.fe.dc.ba.98.76.54.32.10");
    group->addParsedItem(0x3c0a, uid.bytes().data(), 16);
    refer(preface, L"ContentStorage", *group);
    refer(preface, L"Identifications", *group);
    EXPECT_EQ(written(partition, GetParam()), GetParam().expected);
}

// Nested, the first property that refers to the group is left empty, the second holds a dangling
// reference and the group is written once. Flat, both properties hold a dangling reference and the
// group appears twice in the floating group.
INSTANTIATE_TEST_SUITE_P(
    BothModes, DarkParsedTarget,
    testing::Values(
        ModeCase{"Nested", true, false,
                 L"s377m:MetadataSets(s377m:Preface(rp210:ContentStorage() "
                 L"rp210:Identifications(s377m:Dangling_REF())) groups:FloatingDarkMetadata("
                 L"groups:DarkMetadata\"" +
                     darkGroupText + L"\"))"},
        ModeCase{"Flat", false, false,
                 L"s377m:MetadataSets(s377m:Preface(rp210:ContentStorage(s377m:Dangling_REF()) "
                 L"rp210:Identifications(s377m:Dangling_REF())) groups:FloatingDarkMetadata("
                 L"groups:DarkMetadata\"" +
                     darkGroupText + L"\" groups:DarkMetadata\"" + darkGroupText + L"\"))"}),
    caseName);

TEST(WeakReference, NeverWritesItsTarget) {
    TestPartition partition;
    Metadata::MetadataSet& preface = partition.create(L"Preface");
    Metadata::MetadataSet& package = partition.create(L"MaterialPackage");
    refer(preface, L"PrimaryPackage", package);
    // The expected text is the same for both modes: even nested, the property holds just a
    // reference. No strong reference leads to the package, so it ends up in the floating group.
    for (bool nested : {true, false}) {
        EXPECT_EQ(outline(*partition2XML(&partition.partition(), nested, false)),
                  L"s377m:MetadataSets(s377m:Preface(rp210:PrimaryPackage("
                  L"s377m:MaterialPackage_REF())) groups:FloatingDarkMetadata("
                  L"s377m:MaterialPackage()))");
    }
}

TEST(EmptyReferenceCollection, IsWrittenEmptyWhenRequired) {
    TestPartition partition;
    Metadata::MetadataSet& preface = partition.create(L"Preface");
    Metadata::MetadataSet& identification = partition.create(L"Identification");
    // Adding an entry and removing it again leaves the property present with no entries, which is
    // a different case from a property that was never set.
    refer(preface, L"Identifications", identification);
    dynamic_cast<Metadata::CollectionReferenceElement&>(element(preface, L"Identifications"))
        .remove(0);
    // The property is written as an empty element, and the Identification, now without a reference
    // to it, moves to the floating group.
    EXPECT_EQ(outline(*partition2XML(&partition.partition(), true, false)),
              L"s377m:MetadataSets(s377m:Preface(rp210:Identifications()) "
              L"groups:FloatingDarkMetadata(s377m:Identification()))");
}

} // namespace
} // namespace Tessel::XMLBuilder::Testing
