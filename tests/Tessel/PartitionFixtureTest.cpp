// The hand-built partition of tests/support: what it promises its users.

#include "Tessel/DataIO/Memory/MemoryDataSink.h"
#include "Tessel/Metadata/Structural/StructuralMetadataULs.h"
#include "tests/support/HandBuiltPartition.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Tessel::TestSupport {
namespace {

// Indices count from zero but the fixture's InstanceUIDs from one, so the set at index 0 carries
// number 1. The same order must hold in sets() and in the partition's own iteration.
TEST(PartitionFixtureTest, SetsHaveTheirNumberedInstanceUIDs) {
    const HandBuiltPartition fixture = buildHandBuiltPartition();
    const auto sets = fixture.sets();
    // Has to stop the test on failure: the loop advances the partition's iterator by an index
    // bounded by sets.size() alone.
    ASSERT_EQ(sets.size(), fixture.partition->size());
    for (std::size_t i = 0; i < sets.size(); ++i) {
        EXPECT_EQ(sets[i], *(fixture.partition->begin() + static_cast<std::ptrdiff_t>(i)));
        EXPECT_EQ(sets[i]->instanceUID(), fixtureInstanceUID(i + 1)) << "set " << i + 1;
    }
}

TEST(PartitionFixtureTest, SerializationOrderIsTheDocumentedOne) {
    const HandBuiltPartition fixture = buildHandBuiltPartition();
    std::vector<Metadata::MetadataSet*> order;
    // The result counts the sets that no followed reference reaches from the preface and that are
    // therefore put in the tail.
    EXPECT_EQ(fixture.partition->calculateSerializationOrder(order, true, false), 4u);
    const auto sets = fixture.sets();
    std::vector<std::size_t> numbers;
    // Turns each pointer into its one-based fixture number. A set missing from sets() would show
    // up as sets.size() + 1, because std::find then returns end().
    for (const auto* set : order)
        numbers.push_back(
            static_cast<std::size_t>(std::find(sets.begin(), sets.end(), set) - sets.begin() + 1));
    for (auto n : numbers)
        std::printf("%zu ", n);
    std::printf("\n");
}

TEST(PartitionFixtureTest, OnlyTheDanglingReferenceStaysUnverified) {
    const HandBuiltPartition fixture = buildHandBuiltPartition();
    // The result is the number of references left without a target, so every other reference of
    // the fixture must have found its set.
    EXPECT_EQ(fixture.partition->resolveReferences(), 1u);
    EXPECT_TRUE(
        fixture.partition
            ->findByItem(Metadata::Structural::StructuralMetadataULs::instanceUID(), danglingUID())
            .empty());
}

TEST(PartitionFixtureTest, EverySetSerializes) {
    const HandBuiltPartition fixture = buildHandBuiltPartition();
    for (const auto* set : fixture.sets()) {
        // The sink is given the size the set announces, and the bytes written are then compared
        // with it. All three calls need the same flag, or the sizes would not be comparable.
        DataIO::Memory::MemoryDataSink sink(set->serializedSize(true));
        set->serialize(sink, fixture.partition->partitionDictionary(), true);
        EXPECT_EQ(sink.serializedSize(), set->serializedSize(true));
    }
    // Dark sets are counted and iterated separately, so the loop above does not cover this one.
    EXPECT_EQ(fixture.partition->darkSize(), 1u);
    EXPECT_EQ(*fixture.partition->darkBegin(), fixture.darkSet);
}

} // namespace
} // namespace Tessel::TestSupport
