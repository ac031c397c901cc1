/*
 * Splits one KLV out of a region in memory, checking key, length and value in turn against the
 * bytes that remain. The value is not copied: the triplet points into the caller's bytes, which
 * must outlive it.
 */
#include "Tessel/MXF/KLVTriplet.h"

#include "Tessel/Exceptions.h"
#include "Tessel/KLV/BER.h"
#include "Tessel/MXF/OffsetContext.h"

#include <algorithm>

namespace Tessel::MXF {

KLVTriplet readKLVTriplet(const std::uint8_t* bytes, std::size_t size, std::size_t position,
                          std::uint64_t regionOffset, const wchar_t* regionName) {
    // A position past the end would make the subtraction below wrap to a huge remainder and defeat
    // the later checks.
    TESSEL_ASSERT(position <= size);
    KLVTriplet triplet;
    triplet.offset = regionOffset + position;
    const std::size_t remaining = size - position;
    if (remaining < KLV::Key::serializedSize())
        TESSEL_THROW(Exceptions::InvalidLength, L"truncated KLV at offset "
                                                    << triplet.offset
                                                    << L": a key needs 16 bytes, only " << remaining
                                                    << L" remain in the " << regionName);
    KLV::Key::Bytes keyBytes;
    std::copy_n(bytes + position, keyBytes.size(), keyBytes.begin());
    triplet.key = KLV::Key(keyBytes);

    const std::size_t lengthPosition = position + KLV::Key::serializedSize();
    // The decoder is given only the bytes left in the region, so the length's own octets cannot be
    // read from beyond it.
    const auto length = withOffsetContext(triplet.offset, L"KLV", [&] {
        return KLV::decodeBERLength(bytes + lengthPosition, size - lengthPosition);
    });
    triplet.berOctetCount = length.octetCount;
    const std::size_t valuePosition = lengthPosition + length.octetCount;
    const std::size_t available = size - valuePosition;
    // Comparing with the remainder avoids adding a 64-bit length to a position, which could wrap.
    // In a region of 100 bytes, a KLV at 40 with a 4-octet length has its value at 60 and may hold
    // up to 40 bytes.
    if (length.value > available)
        TESSEL_THROW(Exceptions::InvalidLength,
                     L"KLV at offset " << triplet.offset << L": a value of " << length.value
                                       << L" bytes runs past the end of the " << regionName << L" ("
                                       << available << L" bytes remain)");
    triplet.value = bytes + valuePosition;
    // The cast loses nothing, as the length is at most the remainder, itself a size_t.
    triplet.length = static_cast<std::size_t>(length.value);
    return triplet;
}

} // namespace Tessel::MXF
