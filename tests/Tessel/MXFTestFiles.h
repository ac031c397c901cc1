/*
 * Builds MXF byte streams in memory, piece by piece, for tests that need exact control over
 * layout. FileBuilder appends to one growing sink, and its appending methods return the offset
 * where their piece starts, which tests use to work out expected fault positions. Pieces land in
 * call order and nothing is patched later, so offsets and byte counts in a partition pack must be
 * known before the pack is appended.
 */
#pragma once

// Hand-made MXF files for the MXF tests: a builder that appends packs and KLVs and
// remembers where each starts.

#include "Tessel/DataIO/Memory/MemoryDataSink.h"
#include "Tessel/KLV/BER.h"
#include "Tessel/KLV/Key.h"
#include "Tessel/MXF/PartitionPack.h"
#include "Tessel/MXF/PrimerPack.h"
#include "Tessel/MXF/RandomIndexPack.h"

#include <cstdint>
#include <vector>

namespace MXFTestFiles {

using Bytes = std::vector<std::uint8_t>;

// The array starts zeroed, so a shorter list leaves zeros at the end. The list must not be longer
// than a key, since the copy does not check.
inline Tessel::KLV::Key keyOf(std::initializer_list<std::uint8_t> bytes) {
    Tessel::KLV::Key::Bytes key{};
    std::copy(bytes.begin(), bytes.end(), key.begin());
    return Tessel::KLV::Key(key);
}

inline const Tessel::KLV::Key& fillKey() {
    static const auto key = keyOf({0x06, 0x0e, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x02, 0x03, 0x01, 0x02,
                                   0x10, 0x01, 0x00, 0x00, 0x00});
    return key;
}

class FileBuilder {
public:
    FileBuilder() : sink_(1024, Tessel::DataIO::Memory::MemoryDataSink::Growth::Grow) {}

    std::uint64_t size() const { return sink_.serializedSize(); }

    // Bytes go in unframed, which lets a test write half a key or a false length.
    std::uint64_t raw(const Bytes& bytes) {
        const auto start = size();
        sink_.write(bytes.data(), bytes.size());
        return start;
    }
    std::uint64_t pack(const Tessel::MXF::PartitionPack& pack) {
        const auto start = size();
        Tessel::MXF::writePartitionPack(sink_, pack);
        return start;
    }
    std::uint64_t klv(const Tessel::KLV::Key& key, const Bytes& value,
                      std::uint8_t berOctetCount = 4) {
        // With the default 4 length octets the value starts 20 bytes after the returned offset, a
        // distance that fill() and the tests rely on.
        const auto start = size();
        key.write(sink_);
        Tessel::KLV::writeBERLength(sink_, value.size(), berOctetCount);
        sink_.write(value.data(), value.size());
        return start;
    }
    // A fill item of `totalSize` bytes (at least 20).
    std::uint64_t fill(std::size_t totalSize) { return klv(fillKey(), Bytes(totalSize - 20, 0)); }
    std::uint64_t primer(const std::vector<Tessel::MXF::PrimerEntry>& entries) {
        const auto start = size();
        Tessel::MXF::writePrimerPack(sink_, entries);
        return start;
    }
    std::uint64_t rip(const std::vector<Tessel::MXF::RandomIndexEntry>& entries) {
        const auto start = size();
        Tessel::MXF::writeRandomIndexPack(sink_, entries);
        return start;
    }

    // Refers to the sink's own bytes, so a test that wants to alter them takes a copy first.
    const Bytes& bytes() const { return sink_.bytes(); }

private:
    Tessel::DataIO::Memory::MemoryDataSink sink_;
};

// The offsets and byte count are stored as given, not compared with any file. Fields not set here
// keep the defaults of PartitionPack.
inline Tessel::MXF::PartitionPack packOf(Tessel::MXF::PartitionKind kind, bool closed,
                                         bool complete, std::uint64_t thisPartition,
                                         std::uint64_t previousPartition,
                                         std::uint64_t footerPartition,
                                         std::uint64_t headerByteCount) {
    Tessel::MXF::PartitionPack pack;
    pack.kind = kind;
    pack.status = {closed, complete};
    pack.thisPartition = thisPartition;
    pack.previousPartition = previousPartition;
    pack.footerPartition = footerPartition;
    pack.headerByteCount = headerByteCount;
    pack.operationalPattern = keyOf({0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, 0x01, 0x0d, 0x01,
                                     0x02, 0x01, 0x01, 0x01, 0x09, 0x00});
    return pack;
}

} // namespace MXFTestFiles
