/*
 * Serialises the sets into one memory buffer and the primer pack into a second, then hands both to
 * the sink with the primer first. The sizes of all sets are summed beforehand, so each buffer is
 * created at its final size. headerMetadataKLV takes the same path into a growing buffer and
 * returns its bytes.
 */
#include "Tessel/MXF/HeaderMetadataWriter.h"

#include "Tessel/DataIO/Memory/MemoryDataSink.h"
#include "Tessel/MXF/PrimerPack.h"
#include "Tessel/Metadata/DarkMetadataSet.h"
#include "Tessel/Metadata/MetadataSet.h"
#include "Tessel/Metadata/PartitionMetadata.h"

namespace Tessel::MXF {

namespace {

using DataIO::Memory::MemoryDataSink;

std::vector<PrimerEntry> primerEntriesOf(const Metadata::PartitionDictionary& dictionary) {
    std::vector<PrimerEntry> entries;
    entries.reserve(dictionary.size());
    for (const auto& [tag, label] : dictionary)
        entries.push_back(PrimerEntry{tag, KLV::Key(label.bytes())});
    return entries;
}

} // namespace

std::uint64_t writeHeaderMetadataKLV(DataIO::DataSink& sink,
                                     Metadata::PartitionMetadata& partition) {
    std::vector<Metadata::MetadataSet*> order;
    partition.calculateSerializationOrder(order, true, false);
    // The sum has to cover the same sets, with the same flag, as the serialising loops below,
    // because the buffer is created with exactly this many bytes.
    std::size_t setBytes = 0;
    for (const auto* set : order)
        setBytes += set->serializedSize(true);
    for (auto dark = partition.darkBegin(); dark != partition.darkEnd(); ++dark)
        setBytes += (*dark)->serializedSize();

    MemoryDataSink sets(setBytes, MemoryDataSink::Growth::Fixed);
    for (const auto* set : order)
        set->serialize(sets, partition.partitionDictionary(), true);
    for (auto dark = partition.darkBegin(); dark != partition.darkEnd(); ++dark)
        (*dark)->serialize(sets);

    // The dictionary is read only now: entries collected before the serialize calls would miss the
    // tags those calls add.
    const auto entries = primerEntriesOf(partition.partitionDictionary());
    MemoryDataSink primer(primerPackSize(entries.size()), MemoryDataSink::Growth::Fixed);
    writePrimerPack(primer, entries);
    sink.write(primer.rawBuffer(), primer.serializedSize());
    // A partition with neither sets nor dark sets consists of its primer pack alone.
    if (sets.serializedSize() > 0)
        sink.write(sets.rawBuffer(), sets.serializedSize());
    return primer.serializedSize() + sets.serializedSize();
}

std::vector<std::uint8_t> headerMetadataKLV(Metadata::PartitionMetadata& partition) {
    MemoryDataSink sink(0, MemoryDataSink::Growth::Grow);
    writeHeaderMetadataKLV(sink, partition);
    return sink.release();
}

} // namespace Tessel::MXF
