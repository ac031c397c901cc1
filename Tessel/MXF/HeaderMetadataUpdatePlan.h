#pragma once

// Where new header metadata goes in a complete MXF file: for every partition, the head
// that is rewritten (its pack, the fill items after it and, when it carries header
// metadata, its header space), the head's new size and offsets, and the random index
// pack with the partitions' new offsets. Everything between the heads (essence, index
// table segments, generic streams) is kept as it is, only moved when a head before it
// grows.

#include "Tessel/MXF/MXFFile.h"
#include "Tessel/MXF/PartitionPack.h"
#include "Tessel/MXF/PrefaceLabels.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Tessel::MXF {

struct PartitionHead {
    PartitionPack oldPack;
    PartitionPack newPack;    // offsets, HeaderByteCount and labels as they are written
    std::uint64_t oldEnd = 0; // file offset where the old head ends
    std::uint64_t oldGap = 0; // fill bytes between the pack and what follows it
    std::uint64_t newGap = 0;
    std::uint64_t newSize = 0; // of the whole new head

    bool carriesHeaderMetadata() const noexcept { return oldPack.headerByteCount > 0; }
    std::uint64_t oldSize() const noexcept { return oldEnd - oldPack.fileOffset; }
    // Whether the bytes between the pack and the header metadata (or the partition's
    // content) stay as they are.
    bool keepsGap() const noexcept {
        return newGap == oldGap && partitionPackSize(newPack) == oldPack.packSize;
    }
};

struct HeaderMetadataUpdatePlan {
    std::vector<PartitionHead> heads;         // one per partition, in file order
    std::vector<std::uint8_t> headerMetadata; // written whole into every header space
    std::optional<RandomIndex> oldRandomIndex;
    std::vector<RandomIndexEntry> newRandomIndex; // the old entries at the new offsets
    std::uint64_t oldFileSize = 0;
    std::uint64_t newFileSize = 0;

    // Whether every head keeps its size, so nothing moves.
    bool fitsInPlace() const noexcept;
    // Why not: "the header metadata needs N bytes, the Header partition at offset O has
    // room for M" for the first head that grows; empty when it fits.
    std::wstring whyNotInPlace() const;
};

// Plans putting `headerMetadata` (primer pack first, as writeHeaderMetadataKLV writes
// it) into every partition of `file` that carries header metadata. With `labels`, every
// partition pack takes them; without, the packs keep their own. A head that cannot hold
// its new content with one fill item (or none) after it grows by whole multiples of its
// partition's KAG, so that what follows keeps its alignment; the fill between a pack
// and its header metadata keeps the primer on its KAG grid when the pack's size
// changes.
//
// Throws Exceptions::InvalidFormat, naming the partition by kind and offset:
// - "the <Kind> partition at offset O is <Status>: ..." when a partition carrying
//   header metadata is open or incomplete (its metadata is not final);
// - "the file has no partition carrying header metadata";
// - "the partition at offset O says PreviousPartition is P, the partition before it
//   starts at Q" when the list of partitions (random index pack or chain) misses one;
// - "the <Kind> partition at offset O: ... runs past ..." when its header metadata or
//   index table segments run into the next partition or past the end of the file;
// - "the <Kind> partition at offset O has a KAG of N bytes, ..." when growing by it
//   would add more than 16 MiB;
// and fails as MXFFile::partitions, locateHeaderMetadata and randomIndexPack do.
HeaderMetadataUpdatePlan planHeaderMetadataUpdate(const MXFFile& file,
                                                  std::vector<std::uint8_t> headerMetadata,
                                                  const std::optional<PackLabels>& labels);

} // namespace Tessel::MXF
