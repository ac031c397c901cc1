#pragma once

// An MXF file opened for reading its partitions: the run-in, the header partition
// pack, the list of partitions (from the random index pack, else by walking the
// partition chain), the choice of a partition, and the bytes of its header metadata.

#include "Tessel/MXF/PartitionChoice.h"
#include "Tessel/MXF/PartitionPack.h"
#include "Tessel/MXF/RandomAccessInput.h"
#include "Tessel/MXF/RandomIndexPack.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Tessel::MXF {

// The random index pack of a file.
struct RandomIndex {
    std::uint64_t fileOffset = 0;   // of its key
    std::uint8_t berOctetCount = 0; // of its length
    std::vector<RandomIndexEntry> entries;
};

// Where the header metadata of one partition lies: the primer pack and every KLV after
// it, up to HeaderByteCount bytes.
struct HeaderMetadataRegion {
    std::uint64_t fileOffset = 0; // of the primer pack's key
    std::uint64_t size = 0;
};

// The bytes of that region.
struct HeaderMetadataBytes {
    std::vector<std::uint8_t> bytes;
    std::uint64_t fileOffset = 0; // of the primer pack's key
};

class MXFFile {
public:
    // A run-in (bytes before the header partition pack) is at most this long.
    static constexpr std::uint64_t maximumRunInSize = 65536;

    // Opens `path` and reads its header partition pack. Throws std::system_error as
    // RandomAccessInput::openFile does, and fails as the constructor below. A path that
    // is not a regular file (a FIFO, /dev/stdin on a pipe) is read as a stream: only
    // forward, so only the header partition can be chosen.
    static MXFFile open(const std::string& path);

    // Reads the header partition pack of `input`. Throws Exceptions::InvalidFormat "no
    // header partition pack in the first 65536 bytes" when no partition pack key starts
    // there, "the first partition pack, at offset O, is not a header partition pack" for
    // another kind, and fails as readPartitionPackAt for a broken pack.
    explicit MXFFile(RandomAccessInput input);

    const RandomAccessInput& input() const noexcept { return input_; }
    std::uint64_t runInSize() const noexcept { return runInSize_; }
    const PartitionPack& headerPartition() const noexcept { return header_; }

    // The pack of the partition at partition offset `partitionOffset`. Throws
    // Exceptions::InvalidFormat "no partition pack at offset O" when another key (or
    // none) is there, "the partition pack at offset O says ThisPartition is T, expected
    // P" when it names another offset; Exceptions::InvalidLength for a pack cut short
    // by the end of the file or too short for its fields (messages name the offset).
    PartitionPack readPartitionPackAt(std::uint64_t partitionOffset) const;

    // Every partition pack, in file order (not for a stream: Exceptions::InvalidFormat
    // "... needs reading the file out of order ..."): those the random index pack lists when the
    // file ends with one, else the chain from the footer back through
    // PreviousPartition, else (no footer offset known) a walk over every KLV from the
    // header partition on. Throws Exceptions::InvalidFormat for a random index pack whose
    // offsets do not increase, a chain that does not go backwards, or a pack that
    // readPartitionPackAt refuses; Exceptions::InvalidLength for a KLV cut short by the
    // end of the file on the walk or a broken random index pack (naming its offset).
    std::vector<PartitionPack> partitions() const;

    // The partition `choice` names. Throws Exceptions::InvalidFormat "the file has no
    // footer partition" (Footer), "... needs reading the file out of order ..." for a
    // stream when the choice needs the footer or the list of partitions, "no partition starts at
    // offset O (partitions start at
    // ...)" (Offset), and fails as partitions() where it needs the list.
    PartitionPack choosePartition(const PartitionChoice& choice) const;

    // Finds the header metadata of `pack`: the primer pack must follow the pack, after
    // KLV fill items if any; HeaderByteCount counts from the primer pack's key. Throws
    // Exceptions::InvalidFormat "the <Kind> partition at offset O holds no header
    // metadata" when HeaderByteCount is 0, "expected the primer pack at offset O, found
    // key K" for another KLV; Exceptions::InvalidLength "header metadata of N bytes at
    // offset O runs past the end of the file (S bytes)" and for KLVs cut short. A
    // stream's end is only found when it is read.
    HeaderMetadataRegion locateHeaderMetadata(const PartitionPack& pack) const;

    // The bytes of the region locateHeaderMetadata finds, read whole; fails as that does.
    HeaderMetadataBytes readHeaderMetadata(const PartitionPack& pack) const;

    // The random index pack that ends the file: its file offset and its entries;
    // nothing when the file does not end with one (its last four bytes do not give the
    // offset of a random index pack key). Throws Exceptions::InvalidLength or
    // InvalidFormat naming its offset for a broken pack, and fails as
    // RandomAccessInput::read does.
    std::optional<RandomIndex> randomIndexPack() const;

    struct KLVHeader {
        KLV::Key key;
        std::uint8_t berOctetCount = 0;
        std::uint64_t length = 0;
        std::uint64_t fileOffset = 0;
        std::uint64_t totalSize() const noexcept { return 16 + berOctetCount + length; }
    };

    // Key and length of the KLV at file offset `fileOffset`. Throws
    // Exceptions::InvalidLength naming the offset when the key, the length or the value
    // runs past the end of the file; Exceptions::InvalidFormat for a length that is not
    // valid BER.
    KLVHeader readKLVHeader(std::uint64_t fileOffset) const;

private:
    PartitionPack readPartitionPackAtFileOffset(std::uint64_t fileOffset) const;
    // The packs the random index pack lists; nothing when the file does not end with one.
    std::optional<std::vector<PartitionPack>> partitionsFromRandomIndexPack() const;
    std::vector<PartitionPack> walkChainBackFrom(std::uint64_t footerOffset) const;
    std::vector<PartitionPack> walkForward() const;
    // Throws Exceptions::InvalidFormat when the input is a stream: `what` needs seeking.
    void requireRandomAccess(const std::wstring& what) const;
    // The footer partition's pack; nothing when the file has none.
    std::optional<PartitionPack> findFooter() const;

    RandomAccessInput input_;
    std::uint64_t runInSize_ = 0;
    PartitionPack header_;
};

} // namespace Tessel::MXF
