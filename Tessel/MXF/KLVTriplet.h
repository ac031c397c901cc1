#pragma once

// One KLV triplet inside a region of bytes held in memory, with every length checked
// against the bytes that remain.

#include "Tessel/KLV/Key.h"

#include <cstddef>
#include <cstdint>

namespace Tessel::MXF {

struct KLVTriplet {
    KLV::Key key;
    std::uint8_t berOctetCount = 0;      // bytes of the coded length
    std::uint64_t offset = 0;            // file offset of the key
    const std::uint8_t* value = nullptr; // `length` bytes inside the region
    std::size_t length = 0;

    std::uint64_t valueOffset() const noexcept { return offset + 16 + berOctetCount; }
    std::size_t totalSize() const noexcept { return 16 + berOctetCount + length; }
};

// Reads the triplet that starts at `position` of the `size` bytes at `bytes`, which sit
// at file offset `regionOffset`; `regionName` names the region in messages ("header
// metadata"). Throws Exceptions::InvalidLength "truncated KLV at offset O: a key needs
// 16 bytes, ..." or "KLV at offset O: BER length needs N bytes, ..." when the key or
// the length runs past the region, and "KLV at offset O: a value of L bytes runs past
// the end of the <region> (R bytes remain)"; Exceptions::InvalidFormat "KLV at offset
// O: ..." for a length coding that is not valid BER.
// Decodes the key and length of the triplet at file offset `offset` from its first
// `available` bytes at `bytes` (the key and the BER length need at most 25), where the
// region holds `remaining` bytes from the key on; `value` stays null. Throws as
// readKLVTriplet does.
KLVTriplet decodeKLVHeader(const std::uint8_t* bytes, std::size_t available,
                           std::uint64_t remaining, std::uint64_t offset,
                           const wchar_t* regionName);

KLVTriplet readKLVTriplet(const std::uint8_t* bytes, std::size_t size, std::size_t position,
                          std::uint64_t regionOffset, const wchar_t* regionName);

} // namespace Tessel::MXF
