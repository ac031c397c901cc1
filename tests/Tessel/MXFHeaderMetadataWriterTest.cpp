// Writing header metadata: primer, sets in serialisation order, dark sets, BER octet
// counts, and nothing written when a set cannot be.

#include "MXFPartitionForms.h"
#include "MXFTestFiles.h"
#include "Tessel/DataIO/Memory/MemoryDataSink.h"
#include "Tessel/Exceptions.h"
#include "Tessel/MXF/HeaderMetadataReader.h"
#include "Tessel/MXF/HeaderMetadataWriter.h"
#include "Tessel/MXF/KLVTriplet.h"
#include "Tessel/MXF/PackKeys.h"
#include "Tessel/MXF/PrimerPack.h"
#include "Tessel/MXF/StandardDictionary.h"
#include "Tessel/MetaMetadata/UnknownAttribute.h"
#include "Tessel/Metadata/SimpleElement.h"
#include "Tessel/Types/Unknown.h"
#include "tests/support/HandBuiltPartition.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace Tessel;
using MXFTestFiles::Bytes;
using MXFTestFiles::keyOf;

// The reader throws on a triplet that runs past the end, so a returned list also shows that the
// bytes divide into triplets with nothing left over.
std::vector<MXF::KLVTriplet> tripletsOf(const Bytes& bytes) {
    std::vector<MXF::KLVTriplet> triplets;
    for (std::size_t position = 0; position < bytes.size();) {
        triplets.push_back(
            MXF::readKLVTriplet(bytes.data(), bytes.size(), position, 0, L"header metadata"));
        position += triplets.back().totalSize();
    }
    return triplets;
}

// Gives `set` an unknown element of `size` bytes under the tag 7f00.
void addUnknownBytes(Metadata::MetadataSet& set, std::size_t size) {
    // The written set grows by 4 + size bytes: 2 for the tag, 2 for the length, then the value.
    // The cast to a reference throws if the element is of another kind.
    auto* element = set.createInvalidElement(Metadata::Element::MetaAttributePointer(
        new MetaMetadata::UnknownAttribute(Types::LocalTag(0x7f00), 0)));
    dynamic_cast<Metadata::SimpleElement&>(*element).set(
        std::make_unique<Types::Unknown>(Bytes(size, 0x5a)), false);
}

TEST(HeaderMetadataWriter, WritesThePrimerThenTheSetsInSerialisationOrderThenTheDarkSets) {
    const auto fixture = TestSupport::buildHandBuiltPartition();
    auto& partition = *fixture.partition;
    const auto bytes = MXF::headerMetadataKLV(partition);

    const auto triplets = tripletsOf(bytes);
    // One triplet for the primer and one per set, with no fill between them. Fatal, because the
    // lines below index into the list.
    ASSERT_EQ(triplets.size(), 1 + partition.size() + partition.darkSize());
    ASSERT_TRUE(MXF::isPrimerPackKey(triplets.front().key));
    const auto primer = MXF::decodePrimerPack(triplets[0].value, triplets[0].length, 0);
    EXPECT_EQ(primer.size(), partition.partitionDictionary().size());

    std::vector<Metadata::MetadataSet*> order;
    partition.calculateSerializationOrder(order, true, false);
    // The primer stands at index 0, so set i is found at 1 + i.
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(triplets[1 + i].key, order[i]->key()) << "set " << i;
        EXPECT_EQ(triplets[1 + i].berOctetCount, 4) << "sets made in memory have 4 octets";
    }
    // The fixture's dark set has to come after the sets in the order checked above.
    EXPECT_EQ(triplets.back().key, TestSupport::darkSetKey());

    Metadata::PartitionMetadata again(MXF::standardDictionary());
    MXF::readHeaderMetadata(bytes.data(), bytes.size(), 0, again);
    EXPECT_EQ(MXFPartitionForms::readForms(again), MXFPartitionForms::writtenForms(partition));
}

TEST(HeaderMetadataWriter, ReplacesABEROctetCountThatCannotCodeTheLength) {
    struct Case {
        std::uint8_t given;
        std::size_t valueSize;
        std::uint8_t written;
    };
    // One octet can state a length up to 127; 200 needs two, 0x81 and 0xc8. The longest form has
    // 9: 0x88 and eight octets of length. A count that is replaced becomes the smallest that fits,
    // while a valid 9 stays although 1 would do.
    const std::vector<Case> cases = {
        {0, 10, 1},  // no count at all
        {12, 10, 1}, // more than 9 octets
        {1, 200, 2}, // too few octets for the length
        {9, 10, 9},  // a valid count is kept, however long
    };
    for (const auto& c : cases) {
        Metadata::PartitionMetadata partition(MXF::standardDictionary());
        partition.addDarkMetadataSet(std::make_unique<Metadata::DarkMetadataSet>(
            TestSupport::darkSetKey(), c.given,
            std::make_unique<KLV::Value>(Bytes(c.valueSize, 1).data(), c.valueSize)));
        const auto triplets = tripletsOf(MXF::headerMetadataKLV(partition));
        ASSERT_EQ(triplets.size(), 2u);
        EXPECT_EQ(triplets[1].berOctetCount, c.written) << "given " << unsigned{c.given};
        EXPECT_EQ(triplets[1].length, c.valueSize);
    }

    // A set read with a 1-octet length that has grown past 127 bytes.
    MXFTestFiles::FileBuilder region;
    region.primer({});
    // The value is a single element, 4 bytes of tag and length plus 16 of data. These 20 bytes fit
    // the 1-octet length that the last argument asks for.
    region.klv(keyOf({0x06, 0x0e, 0x2b, 0x34, 0x02, 0x53, 0x01, 0x01, 0x0d, 0x01, 0x01, 0x01, 0x01,
                      0x01, 0x18, 0x00}),
               {0x3c, 0x0a, 0x00, 0x10, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 1);
    Metadata::PartitionMetadata partition(MXF::standardDictionary());
    MXF::readHeaderMetadata(region.bytes().data(), region.bytes().size(), 0, partition);
    addUnknownBytes(**partition.begin(), 200);
    const auto triplets = tripletsOf(MXF::headerMetadataKLV(partition));
    ASSERT_EQ(triplets.size(), 2u);
    // The value now has 20 + 4 + 200 = 224 bytes, more than the 127 that one octet can state, so
    // the length is coded as 0x81 0xe0.
    EXPECT_EQ(triplets[1].berOctetCount, 2);
    EXPECT_EQ(triplets[1].length, 20u + 4 + 200);
}

TEST(HeaderMetadataWriter, WritesNothingWhenASetCannotBeWritten) {
    const auto fixture = TestSupport::buildHandBuiltPartition();
    // An element's length in the set is coded in 2 bytes, which reach up to 65535, so this value
    // is one byte too long.
    addUnknownBytes(*fixture.orphanLocator, 65536);
    DataIO::Memory::MemoryDataSink sink(0, DataIO::Memory::MemoryDataSink::Growth::Grow);
    EXPECT_THROW(MXF::writeHeaderMetadataKLV(sink, *fixture.partition), Exceptions::InvalidLength);
    // Not even the primer may have gone out, so the failure has to show before the first byte
    // reaches the sink.
    EXPECT_EQ(sink.serializedSize(), 0u);
}

} // namespace
