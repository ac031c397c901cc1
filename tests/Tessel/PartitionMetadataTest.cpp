// The partition: creating sets, look-ups, the InstanceUID index, references and the
// serialisation order, mostly on the hand-built partition of tests/support.

#include "Tessel/Metadata/PartitionMetadata.h"

#include "Tessel/Exceptions.h"
#include "Tessel/MetaMetadata/Dictionary.h"
#include "Tessel/Metadata/CollectionReferenceElement.h"
#include "Tessel/Metadata/DarkParsedGroup.h"
#include "Tessel/Metadata/ReferenceElement.h"
#include "Tessel/Metadata/SimpleElement.h"
#include "Tessel/Metadata/Structural/StructuralMetadataKeys.h"
#include "Tessel/Metadata/Structural/StructuralMetadataULs.h"
#include "Tessel/Types/StrongReference.h"
#include "Tessel/Types/UTF16String.h"
#include "Tessel/Types/WeakReference.h"
#include "tests/support/ExceptionMessage.h"
#include "tests/support/HandBuiltPartition.h"

#include <gtest/gtest.h>

#include <optional>

namespace Tessel::Metadata {
namespace {

using TestSupport::buildHandBuiltPartition;
using TestSupport::fixtureInstanceUID;
using TestSupport::HandBuiltPartition;
using TestSupport::thrownMessage;

const Types::UniversalLabel& instanceUIDLabel() {
    return Structural::StructuralMetadataULs::instanceUID();
}

const KLV::Key trackKey(L"06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.3b.00");
const KLV::Key sequenceKey(L"06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.0f.00");
const Types::UniversalLabel trackNameLabel(L"06.0e.2b.34.01.01.01.02.01.07.01.02.01.00.00.00");
const Types::UniversalLabel contentStorageLabel(L"06.0e.2b.34.01.01.01.02.06.01.01.04.02.01.00.00");
const Types::UniversalLabel
    structuralComponentsLabel(L"06.0e.2b.34.01.01.01.02.06.01.01.04.06.09.00.00");

// One check covers both failures: dynamic_cast of a null pointer gives null, so an absent element
// and one of another kind both end in the logic_error. A test with a wrong label thus stops with a
// message and not with a null dereference. The set may be const because findElement still hands
// out an element that can be changed, which the tests below rely on.
template <typename Kind>
Kind& elementOf(const MetadataSet& set, const Types::UniversalLabel& label) {
    auto* element = dynamic_cast<Kind*>(set.findElement(label));
    if (!element)
        throw std::logic_error("no element of the expected kind");
    return *element;
}

// The key with another registry version byte, as files and registers differ there.
KLV::Key withVersionByte(const KLV::Key& key, std::uint8_t version) {
    // The auto makes a copy, so the key passed in stays as it is. Index 7 is the eighth byte: for
    // 06.0e.2b.34.02.53.01.01.0d... it is the 01 just before the 0d.
    auto bytes = key.bytes();
    bytes[7] = version;
    return KLV::Key(bytes);
}

TEST(PartitionMetadataTest, CreatedSetHasOneEmptyElementPerAttributeAndAFreshInstanceUID) {
    PartitionMetadata partition(MetaMetadata::Dictionary::createDefault());
    MetadataSet* first = partition.createMetadataSet(Structural::StructuralMetadataKeys::preface());
    MetadataSet* second =
        partition.createMetadataSet(Structural::StructuralMetadataKeys::preface());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->metaMetadataSet(), nullptr);
    // One element per attribute of the set's description, and none of them counted as invalid
    // although all but one are still empty.
    EXPECT_EQ(first->size(), first->metaMetadataSet()->attributeCount());
    EXPECT_EQ(first->invalidSize(), 0u);
    std::size_t withValue = 0;
    // Counts the elements with a value by adding 1 for each that is not null. The sum has to be 1,
    // since creation fills in the InstanceUID and leaves the rest for the caller.
    for (auto it = first->begin(); it != first->end(); ++it)
        withValue += (*it)->isNull() ? 0 : 1;
    EXPECT_EQ(withValue, 1u) << "only the InstanceUID has a value";
    EXPECT_TRUE(first->hasInstanceUID());
    // Both sets come from the same key in the same partition, so only a newly generated UUID for
    // each can make them differ.
    EXPECT_NE(first->instanceUID(), second->instanceUID());
    EXPECT_EQ(first->key(), Structural::StructuralMetadataKeys::preface());
}

TEST(PartitionMetadataTest, UndescribedKeyCreatesNothing) {
    PartitionMetadata partition(MetaMetadata::Dictionary::createDefault());
    // A key the dictionary does not describe gives a null pointer and no exception, so callers
    // have to check the result. The size check shows that no half-made set is left in the
    // partition.
    EXPECT_EQ(partition.createMetadataSet(TestSupport::darkParsedGroupKey()), nullptr);
    EXPECT_EQ(partition.size(), 0u);
}

TEST(PartitionMetadataTest, SetKeepsTheKeyItWasCreatedWith) {
    PartitionMetadata partition(MetaMetadata::Dictionary::createDefault());
    const KLV::Key older = withVersionByte(trackKey, 0x01);
    MetadataSet* set = partition.createMetadataSet(older);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->key(), older);
    EXPECT_EQ(partition.find(trackKey).size(), 1u);
}

TEST(PartitionMetadataTest, FindGivesTheSetsOfAKeyInCreationOrder) {
    const HandBuiltPartition fixture = buildHandBuiltPartition();
    // The expected vector is in creation order, and comparing whole vectors checks the order as
    // well as the members.
    const std::vector<MetadataSet*> tracks = {fixture.timecodeTrack, fixture.materialTrack,
                                              fixture.sourceTrack};
    EXPECT_EQ(fixture.partition->find(trackKey), tracks);
    // Only byte 7 differs here: 01 in trackKey, 0d in the key asked for. The look-up ignores that
    // byte, so the same three tracks come back.
    EXPECT_EQ(fixture.partition->find(withVersionByte(trackKey, 0x0d)), tracks);
    EXPECT_EQ(fixture.partition->find(TestSupport::darkParsedGroupKey()),
              std::vector<MetadataSet*>{fixture.darkParsedGroup});
    // A key that no set of the partition has gives an empty vector, not an error.
    EXPECT_TRUE(fixture.partition->find(TestSupport::darkSetKey()).empty());
}

TEST(PartitionMetadataTest, FindByItemMatchesInstanceUIDsReferencesAndOtherValues) {
    const HandBuiltPartition fixture = buildHandBuiltPartition();
    const PartitionMetadata& partition = *fixture.partition;
    using Sets = std::vector<MetadataSet*>;
    // The same look-up is asked with a plain UUID here and with a weak reference next. Both match
    // an InstanceUID, so what counts is the UUID carried and not the type that carries it.
    EXPECT_EQ(partition.findByItem(instanceUIDLabel(), fixtureInstanceUID(9)),
              Sets{fixture.materialSequence});
    EXPECT_EQ(partition.findByItem(instanceUIDLabel(), Types::WeakReference(fixtureInstanceUID(4))),
              Sets{fixture.materialPackage});
    EXPECT_EQ(partition.findByItem(instanceUIDLabel(), fixtureInstanceUID(22)),
              Sets{fixture.darkParsedGroup})
        << "a dark parsed group is found by the item the primer maps to InstanceUID";
    EXPECT_EQ(partition.findByInstanceUID(fixtureInstanceUID(22)), fixture.darkParsedGroup);
    // No set of the fixture has number 99, which gives an empty result.
    EXPECT_TRUE(partition.findByItem(instanceUIDLabel(), fixtureInstanceUID(99)).empty());
    // An item other than the InstanceUID is matched by value. Two tracks are named V1, and both
    // are returned, the material track first because it was created first.
    EXPECT_EQ(partition.findByItem(trackNameLabel, Types::UTF16String(L"V1")),
              (Sets{fixture.materialTrack, fixture.sourceTrack}));
    // Here the value looked for is itself a reference, so the result is the set that holds the
    // reference (the preface) and not the set it points to.
    EXPECT_EQ(
        partition.findByItem(contentStorageLabel, Types::StrongReference(fixtureInstanceUID(3))),
        Sets{fixture.preface});
}

TEST(PartitionMetadataTest, IndexFollowsANewInstanceUID) {
    const HandBuiltPartition fixture = buildHandBuiltPartition();
    PartitionMetadata& partition = *fixture.partition;
    const Types::UUID renamed(L"01.02.03.04.05.06.07.08.09.0a.0b.0c.0d.0e.0f.10");
    // The value is changed through the element and not through the partition, so the change has to
    // reach the partition's index from there. Without that, the next look-ups would still find the
    // set under its old UUID and miss it under the new one.
    elementOf<SimpleElement>(*fixture.contentStorage, instanceUIDLabel())
        .set(std::make_unique<Types::UUID>(renamed), false);

    EXPECT_EQ(fixture.contentStorage->instanceUID(), renamed);
    EXPECT_EQ(partition.findByInstanceUID(renamed), fixture.contentStorage);
    // The old entry has to go as well as the new one appear. Number 3 was the content storage's
    // UUID in the fixture, and no other set has it.
    EXPECT_EQ(partition.findByInstanceUID(fixtureInstanceUID(3)), nullptr);
    // The preface's element was not touched, yet its value shows the new UUID: once resolved, a
    // reference takes the UUID from its target, so renaming a set does not break the references to
    // it.
    const auto& reference = elementOf<ReferenceElement>(*fixture.preface, contentStorageLabel);
    EXPECT_EQ(reference.value()->target(), renamed) << "a resolved reference follows its target";
    EXPECT_EQ(reference.target(), fixture.contentStorage);

    // Clearing the element leaves the set in the partition but without an InstanceUID, and its
    // index entry has to be removed with it.
    elementOf<SimpleElement>(*fixture.contentStorage, instanceUIDLabel()).clear();
    EXPECT_FALSE(fixture.contentStorage->hasInstanceUID());
    EXPECT_EQ(partition.findByInstanceUID(renamed), nullptr);
}

TEST(PartitionMetadataTest, SetsSharingAnInstanceUIDAreAllFoundInCreationOrder) {
    const HandBuiltPartition fixture = buildHandBuiltPartition();
    // Gives the orphan locator the UUID the locator already has. Duplicates are accepted, and the
    // index has to keep both sets under the one UUID.
    elementOf<SimpleElement>(*fixture.orphanLocator, instanceUIDLabel())
        .set(std::make_unique<Types::UUID>(fixtureInstanceUID(20)), false);
    EXPECT_EQ(fixture.partition->findByItem(instanceUIDLabel(), fixtureInstanceUID(20)),
              (std::vector<MetadataSet*>{fixture.locator, fixture.orphanLocator}));
    // With several holders, the single look-up returns the one created first, and
    // countByInstanceUID tells a caller that there are more.
    EXPECT_EQ(fixture.partition->findByInstanceUID(fixtureInstanceUID(20)), fixture.locator);
    EXPECT_EQ(fixture.partition->countByInstanceUID(fixtureInstanceUID(20)), 2u);
    EXPECT_EQ(fixture.partition->countByInstanceUID(fixtureInstanceUID(3)), 1u);
}

TEST(PartitionMetadataTest, SharedInstanceUIDKeepsCreationOrderWhateverTheOrderOfChanges) {
    PartitionMetadata partition(MetaMetadata::Dictionary::createDefault());
    std::vector<MetadataSet*> sets;
    sets.reserve(4);
    for (int i = 0; i < 4; ++i)
        sets.push_back(partition.createMetadataSet(sequenceKey));
    const Types::UUID shared(L"05.05.05.05.05.05.05.05.05.05.05.05.05.05.05.05");
    // The sets take the shared UUID in the order 2, 3, 0, 1, so an index that just appended each
    // newcomer would return them in that order. The result has to be 0, 1, 2, 3, the order of
    // creation.
    for (const std::size_t i : {2, 3, 0, 1})
        elementOf<SimpleElement>(*sets[i], instanceUIDLabel())
            .set(std::make_unique<Types::UUID>(shared), false);
    EXPECT_EQ(partition.findByItem(instanceUIDLabel(), shared), sets);

    // Takes out the first set and one from the middle. Sets 1 and 3 have to remain in order, and
    // the single look-up moves on from set 0 to set 1.
    elementOf<SimpleElement>(*sets[0], instanceUIDLabel()).clear();
    elementOf<SimpleElement>(*sets[2], instanceUIDLabel()).clear();
    EXPECT_EQ(partition.findByItem(instanceUIDLabel(), shared),
              (std::vector<MetadataSet*>{sets[1], sets[3]}));
    EXPECT_EQ(partition.findByInstanceUID(shared), sets[1]);
    EXPECT_EQ(partition.countByInstanceUID(shared), 2u);
    // Removing the last holders has to leave no entry behind: the look-up gives null and the count
    // 0.
    elementOf<SimpleElement>(*sets[1], instanceUIDLabel()).clear();
    elementOf<SimpleElement>(*sets[3], instanceUIDLabel()).clear();
    EXPECT_EQ(partition.findByInstanceUID(shared), nullptr);
    EXPECT_EQ(partition.countByInstanceUID(shared), 0u);
}

// Many sets moved at random between InstanceUIDs of a small pool (so that slots are
// shared, emptied and refilled while others sit in their probe runs), checked after
// every change against a plain model of which set holds which UUID.
TEST(PartitionMetadataTest, IndexAgreesWithEveryInstanceUIDThroughManyChanges) {
    // 300 sets share a pool of 40 UUIDs, so a UUID has several holders at a time, about five or
    // six on average once the changes have spread.
    PartitionMetadata partition(MetaMetadata::Dictionary::createDefault());
    std::vector<MetadataSet*> sets;
    sets.reserve(300);
    for (int i = 0; i < 300; ++i)
        sets.push_back(partition.createMetadataSet(sequenceKey));
    std::vector<Types::UUID> pool;
    // The counter is put in the first and the last byte, which makes the 40 UUIDs distinct while
    // the 14 bytes between them are equal.
    for (std::uint8_t i = 0; i < 40; ++i)
        pool.push_back(
            Types::UUID(Types::UUID::Bytes{i, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, i}));
    // The model: for each set, the position in the pool of the UUID it holds, or nothing. It
    // starts empty because the InstanceUIDs given at creation are fresh ones from outside the
    // pool.
    std::vector<std::optional<std::size_t>> holds(sets.size());
    std::uint32_t state = 12345;
    const auto next = [&](std::uint32_t bound) {
        // A generator with a fixed start value, so a failure at some step comes back at the same
        // step in the next run. Unsigned overflow wraps by definition and is part of the
        // calculation.
        state = state * 1664525u + 1013904223u;
        // The low eight bits are dropped because in a generator modulo a power of two they repeat
        // after short cycles, which would show in small bounds such as 4.
        return (state >> 8) % bound;
    };
    for (int step = 0; step < 6000; ++step) {
        const std::size_t which = next(static_cast<std::uint32_t>(sets.size()));
        auto& instanceUID = elementOf<SimpleElement>(*sets[which], instanceUIDLabel());
        // About one change in four clears the InstanceUID. The set may already be without one, so
        // clearing twice is covered too.
        if (next(4) == 0) {
            instanceUID.clear();
            holds[which].reset();
        } else {
            // The model is updated first and then gives the UUID for the element, so both sides
            // get the same pool entry.
            holds[which] = next(static_cast<std::uint32_t>(pool.size()));
            instanceUID.set(std::make_unique<Types::UUID>(pool[*holds[which]]), false);
        }
        // The UUID to check is drawn separately from the one just changed. That way damage done to
        // the entries of other UUIDs is noticed as well.
        const std::size_t checked = next(static_cast<std::uint32_t>(pool.size()));
        std::vector<MetadataSet*> expected;
        // Walking the sets by position gives the expected result in creation order. An empty
        // optional compares unequal to any number, so sets without a UUID drop out.
        for (std::size_t i = 0; i < sets.size(); ++i)
            if (holds[i] == checked)
                expected.push_back(sets[i]);
        // ASSERT and not EXPECT: after a first disagreement the later steps would only repeat it,
        // so the test ends there and names the step.
        ASSERT_EQ(partition.findByItem(instanceUIDLabel(), pool[checked]), expected)
            << "step " << step;
        ASSERT_EQ(partition.countByInstanceUID(pool[checked]), expected.size());
    }
}

TEST(PartitionMetadataTest, UnverifiedReferenceIsResolvedOnceItsTargetTakesTheUUID) {
    PartitionMetadata partition(MetaMetadata::Dictionary::createDefault());
    MetadataSet* preface =
        partition.createMetadataSet(Structural::StructuralMetadataKeys::preface());
    auto& reference = elementOf<ReferenceElement>(*preface, contentStorageLabel);
    const Types::UUID later(L"0f.0e.0d.0c.0b.0a.09.08.07.06.05.04.03.02.01.00");
    // An unverified reference carries only the UUID. No set has that UUID yet, so target() stays
    // null and nothing is thrown.
    reference.setUnverifiedReference(std::make_unique<Types::StrongReference>(later));
    EXPECT_EQ(reference.target(), nullptr);
    // The result is the number of references still unresolved: 1 now, and 0 further down once the
    // target exists.
    EXPECT_EQ(partition.resolveReferences(), 1u);

    // As the XML reader does: the target is read after the reference and takes its UUID.
    MetadataSet* storage =
        partition.createMetadataSet(KLV::Key(L"06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.18.00"));
    // The storage was created with a fresh InstanceUID, which is replaced here by the UUID the
    // reference has been waiting for.
    elementOf<SimpleElement>(*storage, instanceUIDLabel())
        .set(std::make_unique<Types::UUID>(later), false);
    // The reference's own value serves as the search value, and it finds the storage through the
    // index before anything has been resolved.
    EXPECT_EQ(partition.findByItem(instanceUIDLabel(), *reference.value()),
              std::vector<MetadataSet*>{storage});
    std::vector<MetadataSet*> order;
    // The result 0 means that no set had to be put in the tail, so the storage was reached from
    // the preface although the reference is still unresolved.
    EXPECT_EQ(partition.calculateSerializationOrder(order, true, false), 0u)
        << "the order follows an unverified reference the index knows";
    // Only this second pass ties the element to the set, after which target() returns the storage.
    EXPECT_EQ(partition.resolveReferences(), 0u);
    EXPECT_EQ(reference.target(), storage);
}

TEST(PartitionMetadataTest, ReferenceElementsRefuseWrongTargets) {
    const HandBuiltPartition fixture = buildHandBuiltPartition();
    // A second partition made by the same builder. Its content storage matches the first one in
    // kind, so the refusal below has to come from the partition it belongs to.
    const HandBuiltPartition other = buildHandBuiltPartition();
    auto& single = elementOf<ReferenceElement>(*fixture.preface, contentStorageLabel);
    auto& collection =
        elementOf<CollectionReferenceElement>(*fixture.materialSequence, structuralComponentsLabel);

    EXPECT_EQ(thrownMessage<Exceptions::Assertion>([&] { single.set(nullptr); }), L"target != 0");
    EXPECT_EQ(thrownMessage<Exceptions::InvalidFormat>([&] { single.set(other.contentStorage); }),
              L"ContentStorage: the target set belongs to another partition");
    // The UUID is the right one, number 3 being the content storage, so the type of the reference
    // alone is the reason for the refusal.
    EXPECT_EQ(thrownMessage<Exceptions::InvalidFormat>([&] {
                  single.setUnverifiedReference(
                      std::make_unique<Types::WeakReference>(fixtureInstanceUID(3)));
              }),
              L"ContentStorage: a WeakReference cannot be given to an element of type "
              L"StrongReference");
    // The checks run before anything is stored: after three refused calls the element still points
    // to its first target.
    EXPECT_EQ(single.target(), fixture.contentStorage) << "a refused value changes nothing";
    EXPECT_EQ(thrownMessage<Exceptions::Assertion>(
                  [&] { collection.appendUnverifiedReference(nullptr); }),
              L"reference");
    // Positions start at 0, so in a collection of one item position 1 is already past the end.
    EXPECT_EQ(thrownMessage<Exceptions::InvalidLength>([&] { collection.remove(1); }),
              L"StructuralComponents: no item at position 1 of 1");
    EXPECT_EQ(collection.size(), 1u);
}

TEST(PartitionMetadataTest, EmptiedReferenceCollectionStaysPresent) {
    const HandBuiltPartition fixture = buildHandBuiltPartition();
    auto& collection =
        elementOf<CollectionReferenceElement>(*fixture.materialSequence, structuralComponentsLabel);
    // The fixture's sequence has one component, and this makes two. Removing position 0 twice
    // empties the collection, because the second item moves up after the first removal.
    collection.appendUnverifiedReference(std::make_unique<Types::StrongReference>(Types::UUID()));
    collection.remove(0);
    collection.remove(0);
    // Empty and absent are different states: after the last item is removed the element is still
    // present with a value of 8 bytes, and only clear() makes it null.
    EXPECT_FALSE(collection.isNull());
    EXPECT_EQ(collection.size(), 0u);
    EXPECT_EQ(collection.valueSize(), 8u) << "count and item size only";
    collection.clear();
    EXPECT_TRUE(collection.isNull());
}

TEST(PartitionMetadataTest, SerializationOrderWithoutTailOrWithoutPreface) {
    const HandBuiltPartition fixture = buildHandBuiltPartition();
    // The vector starts with a set in it to show that the call replaces the content and does not
    // add to it.
    std::vector<MetadataSet*> order = {fixture.cycleFiller};
    // With the second argument false the sets that cannot be reached from the preface are left
    // out, so the tail count is 0 and the 22 sets are those reached, the preface first.
    EXPECT_EQ(fixture.partition->calculateSerializationOrder(order, false, false), 0u);
    ASSERT_EQ(order.size(), 22u);
    EXPECT_EQ(order.front(), fixture.preface);

    PartitionMetadata noPreface(MetaMetadata::Dictionary::createDefault());
    MetadataSet* a = noPreface.createMetadataSet(sequenceKey);
    MetadataSet* b = noPreface.createMetadataSet(sequenceKey);
    // Without a preface there is no starting point, so both sets count as tail and follow in
    // creation order.
    EXPECT_EQ(noPreface.calculateSerializationOrder(order, true, false), 2u);
    EXPECT_EQ(order, (std::vector<MetadataSet*>{a, b}));

    PartitionMetadata empty(MetaMetadata::Dictionary::createDefault());
    // An empty partition still has to clear the vector, which holds a and b from the call before.
    EXPECT_EQ(empty.calculateSerializationOrder(order, true, false), 0u);
    EXPECT_TRUE(order.empty());
}

TEST(PartitionMetadataTest, WeakReferencesAreFollowedOnlyWhenAsked) {
    PartitionMetadata partition(MetaMetadata::Dictionary::createDefault());
    MetadataSet* preface =
        partition.createMetadataSet(Structural::StructuralMetadataKeys::preface());
    MetadataSet* package =
        partition.createMetadataSet(KLV::Key(L"06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.36.00"));
    // The only link between the two sets, and a weak one: nothing else leads from the preface to
    // the package.
    elementOf<ReferenceElement>(
        *preface, Types::UniversalLabel(L"06.0e.2b.34.01.01.01.04.06.01.01.04.01.08.00.00"))
        .set(package);
    std::vector<MetadataSet*> order;
    // Weak references are not followed here, so the package is unreached and makes a tail of 1.
    // With the third argument true it is reached and the tail is 0. The order is the same both
    // times, so only the count tells the cases apart.
    EXPECT_EQ(partition.calculateSerializationOrder(order, true, false), 1u);
    EXPECT_EQ(partition.calculateSerializationOrder(order, true, true), 0u);
    EXPECT_EQ(order, (std::vector<MetadataSet*>{preface, package}));
}

TEST(PartitionMetadataTest, LongStrongReferenceChainNeedsNoRecursion) {
    PartitionMetadata partition(MetaMetadata::Dictionary::createDefault());
    partition.createMetadataSet(Structural::StructuralMetadataKeys::preface());
    MetadataSet* previous = nullptr;
    // Deep enough that a walk using one call frame per set could run out of stack. The order
    // therefore has to be worked out with a list of its own.
    constexpr std::size_t depth = 100000;
    MetadataSet* first = nullptr;
    for (std::size_t i = 0; i < depth; ++i) {
        // Each new set is appended to the one before it, which gives a single chain: set 0 refers
        // to set 1, and so on up to set 99999.
        MetadataSet* set = partition.createMetadataSet(sequenceKey);
        if (previous)
            elementOf<CollectionReferenceElement>(*previous, structuralComponentsLabel).append(set);
        else
            first = set;
        previous = set;
    }
    // The preface was created first, so begin() points to it. Hooking the first set to it makes
    // the whole chain reachable.
    elementOf<CollectionReferenceElement>(
        **partition.begin(),
        Types::UniversalLabel(L"06.0e.2b.34.01.01.01.0c.06.01.01.04.02.0e.00.00"))
        .append(first);
    std::vector<MetadataSet*> order;
    EXPECT_EQ(partition.calculateSerializationOrder(order, true, false), 0u);
    // 100000 chained sets and the preface make 100001. The last set of the chain comes last, as
    // each set follows the one that refers to it.
    EXPECT_EQ(order.size(), depth + 1);
    EXPECT_EQ(order.back(), previous);
}

TEST(PartitionMetadataTest, DarkSetsKeepTheirOrder) {
    PartitionMetadata partition(MetaMetadata::Dictionary::createDefault());
    // A dark set may come without a value: null is accepted here and given back as null below,
    // whereas a null set is refused at the end of the test.
    partition.addDarkMetadataSet(
        std::make_unique<DarkMetadataSet>(TestSupport::darkSetKey(), 4, nullptr));
    partition.addDarkMetadataSet(std::make_unique<DarkMetadataSet>(
        TestSupport::darkParsedGroupKey(), 1,
        std::make_unique<KLV::Value>(std::vector<std::uint8_t>{1, 2})));
    ASSERT_EQ(partition.darkSize(), 2u);
    EXPECT_EQ((*partition.darkBegin())->key(), TestSupport::darkSetKey());
    EXPECT_EQ((*partition.darkBegin())->value(), nullptr);
    // The second set keeps its own BER length of 1 beside the 4 of the first, so the length is
    // stored for each set.
    EXPECT_EQ((*(partition.darkBegin() + 1))->berLength(), 1u);
    EXPECT_EQ(thrownMessage<Exceptions::Assertion>([&] { partition.addDarkMetadataSet(nullptr); }),
              L"set");
}

} // namespace
} // namespace Tessel::Metadata
