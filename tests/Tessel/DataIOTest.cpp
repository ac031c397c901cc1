// Memory data sinks and sources, and big-endian integer coding over them.

#include "Tessel/DataIO/BigEndian.h"
#include "Tessel/DataIO/Memory/MemoryDataSink.h"
#include "Tessel/DataIO/Memory/MemoryDataSource.h"
#include "Tessel/Exceptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Tessel;
using DataIO::Memory::MemoryDataSink;
using DataIO::Memory::MemoryDataSource;

// Walks through five bytes: reading 2 and skipping 1 leaves the position at 3 with 2 remaining.
TEST(MemoryDataSource, ReadsAndSkipsWithinBounds) {
    const std::uint8_t bytes[] = {1, 2, 3, 4, 5};
    MemoryDataSource source(bytes, sizeof bytes);
    std::uint8_t out[2] = {};
    source.read(out, 2);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 2);
    source.skip(1);
    EXPECT_EQ(source.position(), 3u);
    EXPECT_EQ(source.remaining(), 2u);
    // current() points at the next unread byte, here the fourth, and does not move the position.
    EXPECT_EQ(*source.current(), 4);
    source.read(out, 2);
    EXPECT_EQ(source.remaining(), 0u);
    // At the end, a read or skip of zero bytes is still allowed and must not throw.
    source.read(out, 0);
    source.skip(0);
}

TEST(MemoryDataSource, RefusesToPassTheEndAndConsumesNothing) {
    const std::uint8_t bytes[] = {1, 2, 3};
    MemoryDataSource source(bytes, sizeof bytes);
    source.skip(1);
    std::uint8_t out[3] = {};
    try {
        source.read(out, 3);
        FAIL();
    } catch (const Exceptions::InvalidLength& e) {
        // The message is compared word for word, so its wording, the count, the offset and the
        // remainder are fixed by this test.
        EXPECT_EQ(e.message(), L"cannot read 3 bytes at offset 1: only 2 remain");
    }
    try {
        // The largest count guards against a bounds check that adds: 1 + UINT64_MAX wraps round to
        // 0 and would seem to fit.
        source.skip(UINT64_MAX);
        FAIL();
    } catch (const Exceptions::InvalidLength& e) {
        EXPECT_EQ(e.message(),
                  L"cannot skip 18446744073709551615 bytes at offset 1: only 2 remain");
    }
    // Both refused calls leave the source where the first skip put it.
    EXPECT_EQ(source.position(), 1u);
    EXPECT_EQ(source.remaining(), 2u);
}

// A null pointer is accepted with length zero; asking for even one byte is refused by length.
TEST(MemoryDataSource, EmptySourceOverNull) {
    MemoryDataSource source(nullptr, 0);
    EXPECT_EQ(source.remaining(), 0u);
    std::uint8_t out = 0;
    EXPECT_THROW(source.read(&out, 1), Exceptions::InvalidLength);
}

TEST(MemoryDataSink, FixedSinkRefusesWhatDoesNotFitAndKeepsItsBytes) {
    MemoryDataSink sink(4);
    // Before the first write there is no buffer to point at, although the capacity is 4.
    EXPECT_EQ(sink.rawBuffer(), nullptr);
    const std::uint8_t bytes[] = {9, 8, 7};
    sink.write(bytes, 3);
    try {
        // 3 bytes held plus 2 makes 5, one more than the limit of 4.
        sink.write(bytes, 2);
        FAIL();
    } catch (const Exceptions::InvalidLength& e) {
        EXPECT_EQ(e.message(), L"cannot write 2 bytes at offset 3: the sink holds at most 4 bytes");
    }
    // One byte still fits, which shows that the refused write stored no part of its two bytes.
    sink.write(bytes, 1);
    EXPECT_EQ(sink.serializedSize(), 4u);
    EXPECT_EQ(sink.capacity(), 4u);
    EXPECT_EQ(sink.bytes(), (std::vector<std::uint8_t>{9, 8, 7, 9}));
    EXPECT_EQ(sink.rawBuffer()[3], 9);
}

TEST(MemoryDataSink, GrowingSinkTakesEverything) {
    MemoryDataSink sink(1, MemoryDataSink::Growth::Grow);
    std::vector<std::uint8_t> bytes(1000, 0x5A);
    sink.write(bytes.data(), bytes.size());
    // Growth may reserve more than was asked for, so only a lower limit is checked.
    EXPECT_GE(sink.capacity(), 1000u);
    // release() hands over the bytes and leaves the sink empty.
    EXPECT_EQ(sink.release(), bytes);
    EXPECT_EQ(sink.serializedSize(), 0u);
}

TEST(BigEndian, WritesMostSignificantByteFirstAndReadsItBack) {
    // The sink is fixed at exactly the bytes written: 2 + 4 + 8 + 1 = 15.
    MemoryDataSink sink(15);
    DataIO::writeBigEndian<std::uint16_t>(sink, 0x0102);
    // Negative values are written in two's complement: -2 in 32 bits is FF FF FF FE, and -128 in 8
    // bits is 80.
    DataIO::writeBigEndian<std::int32_t>(sink, -2);
    DataIO::writeBigEndian<std::uint64_t>(sink, 0x0102030405060708ull);
    DataIO::writeBigEndian<std::int8_t>(sink, -128);
    EXPECT_EQ(sink.bytes(), (std::vector<std::uint8_t>{1, 2, 0xFF, 0xFF, 0xFF, 0xFE, 1, 2, 3, 4, 5,
                                                       6, 7, 8, 0x80}));
    // Values carry no type or length, so they must be read in the order and widths they were
    // written in.
    MemoryDataSource source(sink.rawBuffer(), sink.serializedSize());
    EXPECT_EQ(DataIO::readBigEndian<std::uint16_t>(source), 0x0102);
    EXPECT_EQ(DataIO::readBigEndian<std::int32_t>(source), -2);
    EXPECT_EQ(DataIO::readBigEndian<std::uint64_t>(source), 0x0102030405060708ull);
    EXPECT_EQ(DataIO::readBigEndian<std::int8_t>(source), -128);
    // All 15 bytes are consumed by now, so a single further byte must throw.
    EXPECT_THROW(DataIO::readBigEndian<std::uint8_t>(source), Exceptions::InvalidLength);
}

} // namespace
