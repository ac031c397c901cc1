// The set writer: the order of a set's elements, and a set written once per pass.

#include "XMLBuilder/ToXMLMetadataSetVisitor.h"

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
    Metadata::MetadataSet* identification = partition->createParsedMetadataSet(entry->key(), 4);
    const std::uint8_t version[] = {0x00, 0x33};
    const std::uint8_t product[] = {0x00, 0x32};
    const std::uint8_t company[] = {0x00, 0x31};
    identification->addParsedItem(0x3c04, version, 2);
    identification->addParsedItem(0x3c02, product, 2);
    identification->addParsedItem(0x3c01, company, 2);
    const std::uint8_t unknown[] = {0xee};
    identification->addParsedItem(0x7f7e, unknown, 1);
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
    refer(package, L"PackageMarker", storage);
    EXPECT_EQ(outline(*partition2XML(&partition.partition(), true, false)),
              L"s377m:MetadataSets(s377m:Preface(rp210:ContentStorage(s377m:ContentStorage("
              L"rp210:Packages(s377m:MaterialPackage(rp210:PackageMarker()))))))");
}

} // namespace
} // namespace Tessel::XMLBuilder::Testing
