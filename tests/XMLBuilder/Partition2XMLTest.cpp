// The writer's entry points and its phases: document assembly, namespace
// declarations, dark sets, the sets no strong reference reaches, and the lock.

#include "XMLBuilder/Partition2XML.h"

#include "Tessel/KLV/Value.h"
#include "Tessel/Metadata/DarkMetadataSet.h"
#include "Tessel/Types/UTF16String.h"
#include "WriterTestPartition.h"
#include "XMLUtils/Serialization.h"

#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMNamedNodeMap.hpp>

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <utility>

namespace Tessel::XMLBuilder::Testing {
namespace {

using Declarations = std::set<std::pair<std::wstring, std::wstring>>;

// The attributes of the document element: (qualified name, value). The DOM keeps
// attributes ordered by name, so their order is not the writer's to choose.
Declarations rootAttributes(const std::unique_ptr<xercesc::DOMNode>& document) {
    // The result takes in every attribute of the root, not just the xmlns ones, so a test that
    // compares it for equality also proves that the root carries nothing else.
    Declarations result;
    const xercesc::DOMNamedNodeMap* attributes = root(document).getAttributes();
    for (XMLSize_t index = 0; index < attributes->getLength(); ++index) {
        const xercesc::DOMNode* each = attributes->item(index);
        result.emplace(text(each->getNodeName()), text(each->getNodeValue()));
    }
    return result;
}

std::u16string serialized(const std::unique_ptr<xercesc::DOMNode>& document) {
    std::u16string output;
    // The encoding has to be the one the tests pass to the serialising forms of partition2XML,
    // since the two texts are compared whole.
    XMLUtils::domToBuffer(*document, output, XMLUtils::EncodingType::UTF8);
    return output;
}

// No definition goes with this key, so whatever carries it is written as dark metadata. The writer
// puts the key into groups:Key in this same dotted form.
const std::wstring unknownKey = L"06.0e.2b.34.02.53.01.01.0d.01.01.01.7f.7f.7f.00";

// The calls cover a null partition in both forms, a partition that holds a set but no Preface, and
// a null start set. In each case the result is a null pointer, so callers must test it before use.
TEST(WriterEntry, GivesNoDocumentWithoutPartitionPrefaceOrStart) {
    EXPECT_EQ(partition2XML(nullptr, true, false), nullptr);
    EXPECT_EQ(partition2XML(nullptr, nullptr, true, false), nullptr);
    TestPartition partition;
    partition.create(L"ContentStorage");
    EXPECT_EQ(partition2XML(&partition.partition(), true, false), nullptr);
    EXPECT_EQ(partition2XML(&partition.partition(), nullptr, false, false), nullptr);
}

TEST(WriterEntry, SerialisingFormsLeaveTheOutputAloneWhenThereIsNoDocument) {
    // One string goes through all three calls, so a single check at the end catches any of them
    // that clears it, writes to it or adds to it. The partition created below is empty and
    // therefore has no Preface to start from.
    std::u16string output = u"untouched";
    partition2XML(nullptr, true, false, XMLUtils::EncodingType::UTF8, output);
    TestPartition partition;
    partition2XML(&partition.partition(), true, false, XMLUtils::EncodingType::UTF16, output);
    partition2XML(&partition.partition(), nullptr, true, false, XMLUtils::EncodingType::UTF8,
                  output);
    EXPECT_EQ(output, u"untouched");
}

// The smallest partition that gives a document. A set with no properties still produces an element
// with its InstanceUID attribute, and that attribute is why rp210 is declared although no property
// element uses it.
TEST(WriterEntry, APrefaceAloneGivesTheRootAndOneEmptyPrefaceElement) {
    TestPartition partition;
    const Metadata::MetadataSet& preface = partition.create(L"Preface");
    const auto document = partition2XML(&partition.partition(), true, false);
    ASSERT_NE(document, nullptr);
    const xercesc::DOMElement& metadataSets = root(document);
    EXPECT_EQ(text(metadataSets.getNamespaceURI()), L"urn:SMPTE:S377M");
    EXPECT_EQ(text(metadataSets.getPrefix()), L"s377m");
    EXPECT_EQ(text(metadataSets.getLocalName()), L"MetadataSets");
    // An outline puts an element's children in parentheses after its qualified name, and its text,
    // if any, in quotes. Attributes are not shown and have to be checked separately.
    EXPECT_EQ(outline(*document), L"s377m:MetadataSets(s377m:Preface())");
    EXPECT_EQ(rootAttributes(document), (Declarations{{L"xmlns:s377m", L"urn:SMPTE:S377M"},
                                                      {L"xmlns:rp210", L"urn:SMPTE:RP210"}}));
    // The writer puts out the InstanceUID the set already has.
    EXPECT_EQ(attribute(*metadataSets.getFirstElementChild(), L"rp210:InstanceUID"),
              preface.instanceUID().toString());
}

TEST(WriterEntry, TheSerialisedFormsGiveTheDocumentsText) {
    TestPartition partition;
    Metadata::MetadataSet& preface = partition.create(L"Preface");
    std::u16string text;
    partition2XML(&partition.partition(), true, false, XMLUtils::EncodingType::UTF8, text);
    // Each call builds its document anew, so equal texts also show that the output depends only on
    // the partition and the arguments.
    EXPECT_EQ(text, serialized(partition2XML(&partition.partition(), true, false)));
    std::u16string fromStart;
    // Naming the Preface as the start must give the same text as the form that finds the Preface
    // by itself.
    partition2XML(&partition.partition(), &preface, true, false, XMLUtils::EncodingType::UTF8,
                  fromStart);
    EXPECT_EQ(fromStart, text);
}

// The sets that no strong reference reaches are worked out from the partition, not from what has
// been written, so the choice of start does not change them.
TEST(WriterEntry, TheStartFormWritesTheNamedSetFirst) {
    TestPartition partition;
    partition.create(L"Preface");
    Metadata::MetadataSet& storage = partition.create(L"ContentStorage");
    const auto document = partition2XML(&partition.partition(), &storage, true, false);
    ASSERT_NE(document, nullptr);
    // The Preface heads the serialisation order, so it is no broken link set; the
    // ContentStorage, which nothing references, is one and is written again.
    EXPECT_EQ(outline(*document), L"s377m:MetadataSets(s377m:ContentStorage() "
                                  L"groups:FloatingDarkMetadata(s377m:ContentStorage()))");
}

// A bare Preface needs two declarations; the reference, the string value and the dark set added
// here bring the total to five. The references are written flat, so Identification becomes a
// sibling of the Preface and the Preface holds only a _REF element.
TEST(WriterEntry, DeclaresEveryNamespaceItUsedOnceOnTheRoot) {
    TestPartition partition;
    Metadata::MetadataSet& preface = partition.create(L"Preface");
    Metadata::MetadataSet& identification = partition.create(L"Identification");
    refer(preface, L"Identifications", identification);
    setValue(identification, L"CompanyName", std::make_unique<Types::UTF16String>(L"Tessel"));
    partition->addDarkMetadataSet(
        std::make_unique<Metadata::DarkMetadataSet>(KLV::Key(unknownKey), 4, nullptr));
    const auto document = partition2XML(&partition.partition(), false, false);
    EXPECT_EQ(rootAttributes(document),
              (Declarations{{L"xmlns:s377m", L"urn:SMPTE:S377M"},
                            {L"xmlns:groups", L"urn:SMPTE:Groups:MXF"},
                            {L"xmlns:rp210", L"urn:SMPTE:RP210"},
                            {L"xmlns:s422mTypes", L"urn:SMPTE:S422MTypes:MXF"},
                            {L"xmlns:types", L"urn:SMPTE:Types:MXF"}}));
}

// Both dark sets share one key, so the order is checked by their octet counts, 4 and then 1. The
// bytes 0x0a and 0xff become 0AFF, two upper-case digits each with the leading zero kept.
TEST(WriterDarkSets, GoIntoOneFloatingGroupInThePartitionsOrder) {
    TestPartition partition;
    partition.create(L"Preface");
    const std::uint8_t bytes[] = {0x0a, 0xff};
    partition->addDarkMetadataSet(std::make_unique<Metadata::DarkMetadataSet>(
        KLV::Key(unknownKey), 4, std::make_unique<KLV::Value>(bytes, 2)));
    partition->addDarkMetadataSet(
        std::make_unique<Metadata::DarkMetadataSet>(KLV::Key(unknownKey), 1, nullptr));
    const auto document = partition2XML(&partition.partition(), true, false);
    EXPECT_EQ(outline(*document), L"s377m:MetadataSets(s377m:Preface() groups:FloatingDarkMetadata("
                                  L"groups:DarkMetadata\"0AFF\" groups:DarkMetadata()))");
    const xercesc::DOMElement* group = child(root(document), L"groups:FloatingDarkMetadata");
    ASSERT_NE(group, nullptr);
    const auto darkSets = children(*group);
    EXPECT_EQ(attribute(*darkSets[0], L"groups:Key"), unknownKey);
    EXPECT_EQ(attribute(*darkSets[0], L"groups:BEROctetCount"), L"4");
    EXPECT_EQ(attribute(*darkSets[1], L"groups:BEROctetCount"), L"1");
    // A dark set without a value gets no text node at all, not an empty one.
    EXPECT_EQ(darkSets[1]->getFirstChild(), nullptr);
}

TEST(WriterDarkSets, AnUnreferencedDarkParsedGroupIsWrittenAsADarkSet) {
    TestPartition partition;
    partition.create(L"Preface");
    // This set is made from a key with no definition, so its items cannot be written as
    // properties. The writer has to turn the group back into bytes and show them as it shows any
    // dark set.
    Metadata::MetadataSet* group = partition->createParsedMetadataSet(KLV::Key(unknownKey), 2);
    const std::uint8_t item[] = {0x00, 0x1f};
    group->addParsedItem(0x8001, item, 2);
    const auto document = partition2XML(&partition.partition(), true, false);
    const xercesc::DOMElement* floating = child(root(document), L"groups:FloatingDarkMetadata");
    ASSERT_NE(floating, nullptr);
    const xercesc::DOMElement* darkSet = floating->getFirstElementChild();
    // The bytes are the item's tag, its length and its data run together: 0x8001 gives 8001, the
    // size 2 gives 0002 and the two bytes give 001F.
    EXPECT_EQ(outline(*darkSet), L"groups:DarkMetadata\"80010002001F\"");
}

// The expected outline depends on nested: when true, a referenced set is written inside the
// property that refers to it; when false, the property holds a _REF element and the set is written
// on its own.
struct BrokenLinkCase {
    const char* name;
    bool nested;
    std::wstring expected;
};

class WriterBrokenLinks : public testing::TestWithParam<BrokenLinkCase> {};

// The Preface refers to neither set, while the Sequence refers to the SourceClip. Only the
// Sequence is therefore a starting point for the floating group, and the clip comes along through
// it.
TEST_P(WriterBrokenLinks, AreWrittenIntoTheFloatingGroupWithWhatTheyReach) {
    TestPartition partition;
    partition.create(L"Preface");
    Metadata::MetadataSet& sequence = partition.create(L"Sequence");
    Metadata::MetadataSet& clip = partition.create(L"SourceClip");
    refer(sequence, L"StructuralComponents", clip);
    const auto document = partition2XML(&partition.partition(), GetParam().nested, false);
    EXPECT_EQ(outline(*document), GetParam().expected);
}

// In both modes the clip is written once. Flat mode places it after the Sequence but still within
// the floating group, so sets reached from a broken link do not end up among the children of the
// root.
INSTANTIATE_TEST_SUITE_P(
    BothModes, WriterBrokenLinks,
    testing::Values(
        BrokenLinkCase{"Nested", true,
                       L"s377m:MetadataSets(s377m:Preface() groups:FloatingDarkMetadata("
                       L"s377m:Sequence(rp210:StructuralComponents(s377m:SourceClip()))))"},
        BrokenLinkCase{"Flat", false,
                       L"s377m:MetadataSets(s377m:Preface() groups:FloatingDarkMetadata("
                       L"s377m:Sequence(rp210:StructuralComponents(s377m:SourceClip_REF())) "
                       L"s377m:SourceClip()))"}),
    [](const testing::TestParamInfo<BrokenLinkCase>& info) { return info.param.name; });

// The first Preface created starts the document and the second, which nothing refers to, is a
// broken link. Both refer to the same Identification, and writing the floating group does not skip
// sets the main part already holds, so one InstanceUID can occur twice in a document.
TEST(WriterBrokenLinks, ASetReachedFromBothSidesIsWrittenTwice) {
    TestPartition partition;
    Metadata::MetadataSet& preface = partition.create(L"Preface");
    Metadata::MetadataSet& identification = partition.create(L"Identification");
    refer(preface, L"Identifications", identification);
    Metadata::MetadataSet& otherPreface = partition.create(L"Preface");
    refer(otherPreface, L"Identifications", identification);
    const auto document = partition2XML(&partition.partition(), true, false);
    EXPECT_EQ(outline(*document),
              L"s377m:MetadataSets(s377m:Preface(rp210:Identifications(s377m:Identification())) "
              L"groups:FloatingDarkMetadata(s377m:Preface(rp210:Identifications("
              L"s377m:Identification()))))");
}

// Two hundred referenced sets per partition make each run long enough for the threads to overlap.
// One thread writes flat and the other nested, so settings or namespace declarations leaking from
// one run into the other would change the text.
TEST(WriterThreads, TwoThreadsGiveTheDocumentsOfOneAfterTheOther) {
    TestPartition first;
    Metadata::MetadataSet& preface = first.create(L"Preface");
    for (int index = 0; index < 200; ++index) {
        Metadata::MetadataSet& identification = first.create(L"Identification");
        refer(preface, L"Identifications", identification);
        setValue(identification, L"CompanyName",
                 std::make_unique<Types::UTF16String>(L"company " + std::to_wstring(index)));
    }
    TestPartition second;
    Metadata::MetadataSet& otherPreface = second.create(L"Preface");
    for (int index = 0; index < 200; ++index)
        refer(otherPreface, L"Identifications", second.create(L"Identification"));

    // Both expected texts are made before any thread starts, so they come from undisturbed runs.
    const std::u16string expectedFirst =
        serialized(partition2XML(&first.partition(), false, false));
    const std::u16string expectedSecond =
        serialized(partition2XML(&second.partition(), true, false));
    // Each thread has its own partition and its own string, so the only state the two can share is
    // the writer's.
    std::u16string actualFirst;
    std::u16string actualSecond;
    std::thread one([&] {
        // The string is used again in every round and must equal a single document at the end, so
        // each call has to replace what the string held, not add to it.
        for (int round = 0; round < 10; ++round)
            partition2XML(&first.partition(), false, false, XMLUtils::EncodingType::UTF8,
                          actualFirst);
    });
    std::thread two([&] {
        for (int round = 0; round < 10; ++round)
            partition2XML(&second.partition(), true, false, XMLUtils::EncodingType::UTF8,
                          actualSecond);
    });
    // Both joins must come before the comparisons, which read strings the threads write. They must
    // also come before the end of the test, because the lambdas hold the partitions and strings by
    // reference and a thread destroyed while still joinable ends the program.
    one.join();
    two.join();
    EXPECT_EQ(actualFirst, expectedFirst);
    EXPECT_EQ(actualSecond, expectedSecond);
}

} // namespace
} // namespace Tessel::XMLBuilder::Testing
