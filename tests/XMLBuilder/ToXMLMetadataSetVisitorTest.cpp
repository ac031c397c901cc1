// The set writer: the order of a set's elements, and a set written once per pass.

#include "XMLBuilder/ToXMLMetadataSetVisitor.h"

#include "Tessel/Exceptions.h"
#include "Tessel/MetaMetadata/Dictionary.h"
#include "WriterTestPartition.h"
#include "XMLBuilder/Partition2XML.h"

#include <gtest/gtest.h>

namespace Tessel::XMLBuilder::Testing {
namespace {

TEST(SetWriting, DescribedElementsFollowTheSchemaIndexNotTheSetsOrder) {
    TestPartition partition;
    const auto entry = partition->partitionDictionary().dictionary()->findMetaMetadataSetByTagName(
        L"Identification");
    // A parsed set takes its items as tag and bytes, so the test can fix their order: version,
    // product, company, then an unknown tag.
    Metadata::MetadataSet* identification = partition->createParsedMetadataSet(entry->key(), 4);
    // UTF-16 in big-endian order: 0x00, 0x33 is the character 3. The digits 1 to 3 give the order
    // expected in the output, the reverse of the order in which the items are added.
    const std::uint8_t version[] = {0x00, 0x33};
    const std::uint8_t product[] = {0x00, 0x32};
    const std::uint8_t company[] = {0x00, 0x31};
    identification->addParsedItem(0x3c04, version, 2);
    identification->addParsedItem(0x3c02, product, 2);
    identification->addParsedItem(0x3c01, company, 2);
    const std::uint8_t unknown[] = {0xee};
    identification->addParsedItem(0x7f7e, unknown, 1);
    // root() points into the temporary document, which lives just until this expression ends;
    // outline() has copied the text by then.
    EXPECT_EQ(outline(*root(partition2XML(&partition.partition(), identification, true, false))
                           .getFirstElementChild()),
              L"s377m:Identification(groups:ExtensionElements(groups:DarkElement\"EE\") "
              L"rp210:CompanyName\"1\" rp210:ProductName\"2\" rp210:VersionString\"3\")");
}

TEST(SetWriting, ASetThatLeadsBackToItselfIsWrittenOnce) {
    TestPartition partition;
    Metadata::MetadataSet& preface = partition.create(L"Preface");
    Metadata::MetadataSet& storage = partition.create(L"ContentStorage");
    Metadata::MetadataSet& package = partition.create(L"MaterialPackage");
    refer(preface, L"ContentStorage", storage);
    refer(storage, L"Packages", package);
    // Closes the loop: storage leads to package and package back to storage. The second visit
    // finds the storage already written and leaves PackageMarker empty, which ends the recursion.
    refer(package, L"PackageMarker", storage);
    EXPECT_EQ(outline(*partition2XML(&partition.partition(), true, false)),
              L"s377m:MetadataSets(s377m:Preface(rp210:ContentStorage(s377m:ContentStorage("
              L"rp210:Packages(s377m:MaterialPackage(rp210:PackageMarker()))))))");
}

// A chain of `length` sequences, each the only component of the one before; returns
// the first.
Metadata::MetadataSet& sequenceChain(TestPartition& partition, unsigned int length) {
    // The first set exists before the loop, so counting starts at 1 and a length of 256 gives 256
    // sets joined by 255 references.
    Metadata::MetadataSet& first = partition.create(L"Sequence");
    Metadata::MetadataSet* last = &first;
    for (unsigned int index = 1; index < length; ++index) {
        Metadata::MetadataSet& next = partition.create(L"Sequence");
        refer(*last, L"StructuralComponents", next);
        last = &next;
    }
    return first;
}

TEST(SetWriting, AChainOfStrongReferencesIsWrittenUpToTheNestingLimit) {
    // Both modes follow strong references from set to set, so the limit has to hold in each.
    for (const bool nested : {true, false}) {
        TestPartition partition;
        Metadata::MetadataSet& first =
            sequenceChain(partition, ToXMLMetadataSetVisitor::maximumNestingDepth);
        // The limit is inclusive: a chain of exactly maximumNestingDepth sets still converts.
        EXPECT_NE(partition2XML(&partition.partition(), &first, nested, false), nullptr);
    }
}

TEST(SetWriting, ALongerChainIsRefusedInsteadOfExhaustingTheStack) {
    for (const bool nested : {true, false}) {
        TestPartition partition;
        // One set more than the limit, 257 in all, is enough to be refused.
        Metadata::MetadataSet& first =
            sequenceChain(partition, ToXMLMetadataSetVisitor::maximumNestingDepth + 1);
        try {
            partition2XML(&partition.partition(), &first, nested, false);
            ADD_FAILURE() << "no exception";
        } catch (const Exceptions::InvalidFormat& failure) {
            // rfind with position 0 matches only at the start, so a result of 0 means that the
            // message begins with this text. The InstanceUID that follows is left open.
            EXPECT_EQ(
                std::wstring(failure.message())
                    .rfind(L"strong references lead more than 256 sets deep, at the set "
                           L"06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.0f.00 with InstanceUID ",
                           0),
                0u);
        }
    }
}

} // namespace
} // namespace Tessel::XMLBuilder::Testing
