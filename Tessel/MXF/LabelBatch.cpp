/*
 * Converts between a list of labels and its coded batch. Decoding checks the header, the item size
 * and the total size before it reads a label, so the loop never runs past the value. Writing emits
 * the layout that labelBatchSize measures, for callers that size a buffer first.
 */
#include "Tessel/MXF/LabelBatch.h"

#include "Tessel/DataIO/BigEndian.h"
#include "Tessel/DataIO/Memory/MemoryDataSource.h"
#include "Tessel/Exceptions.h"

namespace Tessel::MXF {

namespace {

constexpr std::size_t batchHeaderSize = 8;

} // namespace

std::vector<KLV::Key> decodeLabelBatch(const std::uint8_t* bytes, std::size_t length,
                                       std::uint64_t offset, const std::wstring& what) {
    if (length < batchHeaderSize)
        TESSEL_THROW(Exceptions::InvalidLength, what << L" at offset " << offset
                                                     << L": a batch header needs 8 bytes, only "
                                                     << length << L" remain");
    DataIO::Memory::MemoryDataSource source(bytes, length);
    const auto count = DataIO::readBigEndian<std::uint32_t>(source);
    const auto itemSize = DataIO::readBigEndian<std::uint32_t>(source);
    // This comes before the item size check so that an empty batch passes with whatever item size
    // it states.
    if (count == 0)
        return {};
    if (itemSize != KLV::Key::serializedSize())
        TESSEL_THROW(Exceptions::InvalidFormat, what << L" at offset " << offset << L": items of "
                                                     << itemSize << L" bytes, a label has 16");
    // The product needs 64 bits: 0x10000000 labels of 16 bytes make 2^32, which would wrap to 0 in
    // 32 bits and pass the check.
    const std::uint64_t needed = std::uint64_t{count} * itemSize;
    // This also guards the reserve below, since a count the value cannot hold is rejected before
    // memory is requested for it.
    if (needed > source.remaining())
        TESSEL_THROW(Exceptions::InvalidLength,
                     what << L" at offset " << offset << L": " << count << L" labels need "
                          << needed << L" bytes, only " << source.remaining() << L" remain");
    std::vector<KLV::Key> labels;
    labels.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i)
        labels.push_back(KLV::Key::read(source));
    return labels;
}

// Two labels take 8 + 2 × 16 = 40 bytes; an empty list still takes the 8 header bytes.
std::size_t labelBatchSize(const std::vector<KLV::Key>& labels) noexcept {
    return batchHeaderSize + labels.size() * KLV::Key::serializedSize();
}

void writeLabelBatch(DataIO::DataSink& sink, const std::vector<KLV::Key>& labels) {
    // The count is stored in 32 bits, so the list must not hold more labels than that can express.
    DataIO::writeBigEndian(sink, static_cast<std::uint32_t>(labels.size()));
    DataIO::writeBigEndian(sink, static_cast<std::uint32_t>(KLV::Key::serializedSize()));
    for (const auto& label : labels)
        label.write(sink);
}

} // namespace Tessel::MXF
