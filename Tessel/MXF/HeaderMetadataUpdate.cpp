/*
 * Carries out a HeaderMetadataUpdatePlan in one of two ways. writeUpdatedFile alternates between
 * copying untouched ranges of the old file and writing new heads, while updateInPlace overwrites
 * heads where they lie. Both go through writeHead, so a head gets the same bytes either way. Sizes
 * and offsets are taken from the plan as they stand.
 */
#include "Tessel/MXF/HeaderMetadataUpdate.h"

#include "Tessel/DataIO/DataSink.h"
#include "Tessel/DataIO/Memory/MemoryDataSink.h"
#include "Tessel/Exceptions.h"
#include "Tessel/MXF/InPlaceFile.h"
#include "Tessel/MXF/KLVFill.h"

#include <algorithm>
#include <vector>

namespace Tessel::MXF {

namespace {

// Essence is copied in blocks of this size.
constexpr std::size_t copyBlockSize = 8 << 20;

void copyRange(const MXFFile& file, std::uint64_t from, std::uint64_t to, DataIO::DataSink& sink,
               std::vector<std::uint8_t>& buffer) {
    // The range is half open, and an empty one copies nothing. 20 MiB goes out as blocks of 8, 8
    // and 4 MiB.
    while (from < to) {
        const auto count =
            static_cast<std::size_t>(std::min<std::uint64_t>(to - from, copyBlockSize));
        if (buffer.size() < count)
            buffer.resize(count);
        file.input().read(from, buffer.data(), count);
        sink.write(buffer.data(), count);
        from += count;
    }
}

// The new head: pack, the old gap bytes or a new fill, then for a partition carrying
// header metadata the metadata and the fill that completes its header space.
void writeHead(const MXFFile& file, const HeaderMetadataUpdatePlan& plan, const PartitionHead& head,
               DataIO::DataSink& sink) {
    writePartitionPack(sink, head.newPack);
    // A kept gap is copied byte for byte, since it may consist of several fill items that one new
    // fill would not reproduce.
    if (head.keepsGap()) {
        std::vector<std::uint8_t> buffer;
        copyRange(file, head.oldPack.endOffset(), head.oldPack.endOffset() + head.oldGap, sink,
                  buffer);
    } else {
        writeFill(sink, head.newGap);
    }
    if (!head.carriesHeaderMetadata())
        return;
    sink.write(plan.headerMetadata.data(), plan.headerMetadata.size());
    // HeaderByteCount covers this fill too: a count of 15872 with 15000 bytes of metadata leaves
    // 872.
    writeFill(sink, head.newPack.headerByteCount - plan.headerMetadata.size());
}

std::vector<std::uint8_t> headBytes(const MXFFile& file, const HeaderMetadataUpdatePlan& plan,
                                    const PartitionHead& head) {
    DataIO::Memory::MemoryDataSink sink(static_cast<std::size_t>(head.newSize),
                                        DataIO::Memory::MemoryDataSink::Growth::Fixed);
    writeHead(file, plan, head, sink);
    // The planned size and the bytes written must agree, or an in-place write would stop short of
    // the old end or run into what follows.
    TESSEL_ASSERT(sink.serializedSize() == head.newSize);
    return sink.release();
}

} // namespace

void writeUpdatedFile(const MXFFile& file, const HeaderMetadataUpdatePlan& plan,
                      DataIO::DataSink& sink) {
    std::vector<std::uint8_t> buffer;
    std::uint64_t position = 0;
    for (const auto& head : plan.heads) {
        copyRange(file, position, head.oldPack.fileOffset, sink, buffer);
        writeHead(file, plan, head, sink);
        // Resuming at the old end skips the old head, which is why the heads must be in file
        // order.
        position = head.oldEnd;
    }
    // When nothing moves, the old index still holds and the final copy takes it along.
    if (plan.oldRandomIndex && !plan.fitsInPlace()) {
        copyRange(file, position, plan.oldRandomIndex->fileOffset, sink, buffer);
        writeRandomIndexPack(sink, plan.newRandomIndex, plan.oldRandomIndex->berOctetCount);
        return;
    }
    copyRange(file, position, plan.oldFileSize, sink, buffer);
}

void updateInPlace(const std::string& path, const MXFFile& file,
                   const HeaderMetadataUpdatePlan& plan) {
    if (!plan.fitsInPlace())
        TESSEL_THROW(Exceptions::InvalidFormat, plan.whyNotInPlace());
    InPlaceFile target(path, plan.oldFileSize);
    for (const auto& head : plan.heads) {
        if (!head.carriesHeaderMetadata() && head.keepsGap() && head.newPack == head.oldPack)
            continue;
        // The whole head is built in memory first because `file` reads the same file: the old gap
        // has to be read before it is overwritten.
        const auto bytes = headBytes(file, plan, head);
        target.writeAt(head.oldPack.fileOffset, bytes.data(), bytes.size());
    }
    target.sync();
}

} // namespace Tessel::MXF
