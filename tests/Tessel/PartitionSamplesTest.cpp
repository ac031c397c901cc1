// The partition model on the header metadata of real files: the InstanceUID index,
// the serialisation order and the local-set form hold for every set read.

#include "MXFSamples.h"
#include "Tessel/DataIO/Memory/MemoryDataSink.h"
#include "Tessel/MXF/PartitionReader.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Metadata/Structural/StructuralMetadataKeys.h"
#include "Tessel/Metadata/Structural/StructuralMetadataULs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace {

using namespace Tessel;

class PartitionSamples : public ::testing::TestWithParam<MXFSamples::Sample> {};

TEST_P(PartitionSamples, EverySetIsIndexedOrderedOnceAndSerializable) {
    const auto read = MXF::readPartitionMetadataFromFile(MXFSamples::path(GetParam()));
    const Metadata::PartitionMetadata& partition = *read.metadata;
    // Guards the checks that follow: on an empty partition the loop would pass without looking at
    // anything, and order.front() would have no element to return.
    ASSERT_GT(partition.size(), 0u);

    for (auto it = partition.begin(); it != partition.end(); ++it) {
        const Metadata::MetadataSet* set = *it;
        // A set without an InstanceUID cannot be found by one, so it is passed over here but still
        // has to appear in the order below.
        if (!set->hasInstanceUID())
            continue;
        const auto found = partition.findByItem(
            Metadata::Structural::StructuralMetadataULs::instanceUID(), set->instanceUID());
        // The set only has to be among those found, since several sets of a file may share an
        // InstanceUID.
        EXPECT_NE(std::find(found.begin(), found.end(), set), found.end())
            << "set " << set->creationIndex() << " is not found by its InstanceUID";
    }

    std::vector<Metadata::MetadataSet*> order;
    const std::uint32_t tail = partition.calculateSerializationOrder(order, true, false);
    ASSERT_EQ(order.size(), partition.size());
    // The tail has to be shorter than the whole order, so at least one set was reached and not
    // merely appended.
    EXPECT_LT(tail, order.size());
    EXPECT_EQ(order.front()->key(), Metadata::Structural::StructuralMetadataKeys::preface());
    // Equal sizes, and no pointer twice in the std::set, together mean that each set of the
    // partition is written exactly once.
    EXPECT_EQ(std::set<Metadata::MetadataSet*>(order.begin(), order.end()).size(), order.size());

    for (const auto* set : order) {
        // The sink is made with the announced size, and the set then has to write exactly that
        // many bytes. The same flag goes to both calls, as the two sizes could differ otherwise.
        DataIO::Memory::MemoryDataSink sink(set->serializedSize(true));
        set->serialize(sink, partition.partitionDictionary(), true);
        EXPECT_EQ(sink.serializedSize(), set->serializedSize(true));
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, PartitionSamples, ::testing::ValuesIn(MXFSamples::all()),
                         [](const auto& info) { return MXFSamples::testName(info.param.name); });

} // namespace
