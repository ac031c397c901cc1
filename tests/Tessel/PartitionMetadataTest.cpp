// Partition model: creating sets, InstanceUID look-ups, references.

#include "Tessel/Metadata/PartitionMetadata.h"

#include "Tessel/MetaMetadata/Dictionary.h"
#include "Tessel/Metadata/ReferenceElement.h"
#include "Tessel/Metadata/SimpleElement.h"
#include "Tessel/Metadata/Structural/StructuralMetadataKeys.h"
#include "Tessel/Metadata/Structural/StructuralMetadataULs.h"
#include "Tessel/Types/UUID.h"

#include <gtest/gtest.h>

namespace Tessel::Metadata {
namespace {

const KLV::Key contentStorageKey(KLV::Key::Bytes{0x06, 0x0e, 0x2b, 0x34, 0x02, 0x53, 0x01, 0x01,
                                                 0x0d, 0x01, 0x01, 0x01, 0x01, 0x01, 0x18, 0x00});

TEST(PartitionMetadataTest, CreatedSetHasElementsAndIndexedInstanceUID) {
    PartitionMetadata partition(MetaMetadata::Dictionary::createDefault());
    MetadataSet* preface =
        partition.createMetadataSet(Structural::StructuralMetadataKeys::preface());
    ASSERT_NE(preface, nullptr);
    ASSERT_NE(preface->metaMetadataSet(), nullptr);
    EXPECT_EQ(preface->size(), preface->metaMetadataSet()->attributeCount());
    EXPECT_TRUE(preface->hasInstanceUID());
    const auto found = partition.findByItem(Structural::StructuralMetadataULs::instanceUID(),
                                            preface->instanceUID());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front(), preface);
}

TEST(PartitionMetadataTest, ResolvedReferenceFollowsNewInstanceUID) {
    PartitionMetadata partition(MetaMetadata::Dictionary::createDefault());
    MetadataSet* preface =
        partition.createMetadataSet(Structural::StructuralMetadataKeys::preface());
    MetadataSet* storage = partition.createMetadataSet(contentStorageKey);
    ASSERT_NE(storage, nullptr);
    auto* reference = dynamic_cast<ReferenceElement*>(preface->findElement(
        Types::UniversalLabel(L"06.0e.2b.34.01.01.01.02.06.01.01.04.02.01.00.00")));
    ASSERT_NE(reference, nullptr);
    reference->set(storage);

    const Types::UUID renamed(L"01.02.03.04.05.06.07.08.09.0a.0b.0c.0d.0e.0f.10");
    auto* uid = dynamic_cast<SimpleElement*>(
        storage->findElement(Structural::StructuralMetadataULs::instanceUID()));
    ASSERT_NE(uid, nullptr);
    uid->set(std::make_unique<Types::UUID>(renamed), false);

    EXPECT_EQ(reference->value()->target(), renamed);
    const auto found =
        partition.findByItem(Structural::StructuralMetadataULs::instanceUID(), renamed);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front(), storage);

    std::vector<MetadataSet*> order;
    EXPECT_EQ(partition.calculateSerializationOrder(order, true, false), 0u);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], preface);
    EXPECT_EQ(order[1], storage);
}

} // namespace
} // namespace Tessel::Metadata
