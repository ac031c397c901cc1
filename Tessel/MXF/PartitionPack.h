#pragma once

// The partition pack of an MXF partition: its fields, its status, and where it was
// found. Offsets named "partition" (ThisPartition, PreviousPartition, FooterPartition)
// count from the first byte of the header partition pack, after any run-in.

#include "Tessel/KLV/Key.h"
#include "Tessel/MXF/PackKeys.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Tessel::DataIO {
class DataSink;
}

namespace Tessel::MXF {

struct PartitionPack {
    PartitionKind kind = PartitionKind::Header;
    PartitionStatus status;
    std::uint16_t majorVersion = 1;
    std::uint16_t minorVersion = 3;
    std::uint32_t kagSize = 1;
    std::uint64_t thisPartition = 0;
    std::uint64_t previousPartition = 0;
    std::uint64_t footerPartition = 0;
    std::uint64_t headerByteCount = 0;
    std::uint64_t indexByteCount = 0;
    std::uint32_t indexSID = 0;
    std::uint64_t bodyOffset = 0;
    std::uint32_t bodySID = 0;
    KLV::Key operationalPattern;
    std::vector<KLV::Key> essenceContainers;

    // File offset of the pack's key and byte count of the whole pack (key, length,
    // value), as read; not written.
    std::uint64_t fileOffset = 0;
    std::uint64_t packSize = 0;

    std::uint64_t endOffset() const noexcept { return fileOffset + packSize; }

    friend bool operator==(const PartitionPack& a, const PartitionPack& b) noexcept;
};

// "Header", "Body" or "Footer".
const wchar_t* partitionKindName(PartitionKind kind) noexcept;
// "OpenIncomplete", "ClosedIncomplete", "OpenComplete" or "ClosedComplete".
const wchar_t* partitionStatusName(PartitionStatus status) noexcept;

// Decodes the value of a partition pack whose key is `key` (isPartitionPackKey must
// hold); `length` bytes at `value`; `packOffset` is the file offset of the key and
// `packSize` the whole pack's byte count. Throws Exceptions::InvalidLength "partition
// pack at offset O: ..." when the value is shorter than its fixed fields or its
// EssenceContainers batch does not fit the value, Exceptions::InvalidFormat
// "partition pack at offset O: ..." when that batch's items are not 16-byte labels.
PartitionPack decodePartitionPack(const KLV::Key& key, const std::uint8_t* value,
                                  std::size_t length, std::uint64_t packOffset,
                                  std::uint64_t packSize);

// Byte count of the pack as writePartitionPack writes it.
std::size_t partitionPackSize(const PartitionPack& pack) noexcept;
// Writes the pack (key from kind and status, 4-octet BER length, fields); fails as
// DataSink::write does.
void writePartitionPack(DataIO::DataSink& sink, const PartitionPack& pack);

} // namespace Tessel::MXF
