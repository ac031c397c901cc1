/*
 * Decodes the key and length of a KLV triplet and checks them against the bytes left in its
 * region. decodeKLVHeader does the checking and can work from just the first bytes of a triplet,
 * so it leaves the value pointer null; readKLVTriplet has the whole region in memory and adds that
 * pointer.
 */
#include "Tessel/MXF/KLVTriplet.h"

#include "Tessel/Exceptions.h"
#include "Tessel/KLV/BER.h"
#include "Tessel/MXF/OffsetContext.h"

#include <algorithm>

namespace Tessel::MXF {

KLVTriplet decodeKLVHeader(const std::uint8_t* bytes, std::size_t available,
                           std::uint64_t remaining, std::uint64_t offset,
                           const wchar_t* regionName) {
    TESSEL_ASSERT(available <= remaining);
    KLVTriplet triplet;
    triplet.offset = offset;
    // A short region and a short buffer are both refused here, before the key is copied and before
    // the subtraction below could wrap.
    if (remaining < KLV::Key::serializedSize() || available < KLV::Key::serializedSize())
        TESSEL_THROW(Exceptions::InvalidLength, L"truncated KLV at offset "
                                                    << triplet.offset
                                                    << L": a key needs 16 bytes, only " << remaining
                                                    << L" remain in the " << regionName);
    KLV::Key::Bytes keyBytes;
    std::copy_n(bytes, keyBytes.size(), keyBytes.begin());
    triplet.key = KLV::Key(keyBytes);

    const std::size_t lengthPosition = KLV::Key::serializedSize();
    const auto length = withOffsetContext(triplet.offset, L"KLV", [&] {
        return KLV::decodeBERLength(bytes + lengthPosition, available - lengthPosition);
    });
    triplet.berOctetCount = length.octetCount;
    // The length bytes came out of `available`, which is no larger than `remaining`, so this
    // cannot go below 0. With 30 bytes remaining and a one-byte length, a value may have up to 13
    // bytes.
    const std::uint64_t valueRemaining = remaining - lengthPosition - length.octetCount;
    if (length.value > valueRemaining)
        TESSEL_THROW(Exceptions::InvalidLength,
                     L"KLV at offset " << triplet.offset << L": a value of " << length.value
                                       << L" bytes runs past the end of the " << regionName << L" ("
                                       << valueRemaining << L" bytes remain)");
    triplet.length = static_cast<std::size_t>(length.value);
    return triplet;
}

KLVTriplet readKLVTriplet(const std::uint8_t* bytes, std::size_t size, std::size_t position,
                          std::uint64_t regionOffset, const wchar_t* regionName) {
    TESSEL_ASSERT(position <= size);
    auto triplet = decodeKLVHeader(bytes + position, size - position, size - position,
                                   regionOffset + position, regionName);
    // The header decoder has already shown that `length` bytes from here on lie inside the region.
    triplet.value = bytes + position + KLV::Key::serializedSize() + triplet.berOctetCount;
    return triplet;
}

} // namespace Tessel::MXF
