/*
 * Builds a small MXF file around one block of header metadata, with its offsets settled before the
 * first byte goes out. Labels and metadata bytes come from the partition; their sizes are added up
 * to place the body and the footer, and those offsets go into the packs and the random index. The
 * parts before and after the metadata are serialised in memory, then three writes pass everything
 * to the sink in file order. The path form runs the same steps on a ReplacingFile and commits at
 * the end.
 */
#include "Tessel/MXF/HeaderOnlyFileWriter.h"

#include "Tessel/DataIO/BigEndian.h"
#include "Tessel/DataIO/DataSink.h"
#include "Tessel/DataIO/Memory/MemoryDataSink.h"
#include "Tessel/DataIO/Memory/MemoryDataSource.h"
#include "Tessel/KLV/BER.h"
#include "Tessel/MXF/HeaderMetadataWriter.h"
#include "Tessel/MXF/PartitionPack.h"
#include "Tessel/MXF/PrefaceLabels.h"
#include "Tessel/MXF/RandomIndexPack.h"
#include "Tessel/MXF/ReplacingFile.h"
#include "Tessel/MetaMetadata/Dictionary.h"
#include "Tessel/Metadata/MetadataSet.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Metadata/PropertyValue.h"

namespace Tessel::MXF {

namespace {

using DataIO::Memory::MemoryDataSink;

// A closed complete pack with the Preface's labels.
PartitionPack packFor(const Metadata::PartitionMetadata& partition) {
    PartitionPack pack;
    pack.status = {true, true};
    auto labels = prefaceLabels(partition);
    pack.operationalPattern = labels.operationalPattern;
    pack.essenceContainers = std::move(labels.essenceContainers);
    return pack;
}

// Other tools look for essence before they show a file: ffprobe refuses a file without
// any essence or system item KLV ("no essence"). An empty content package system item
// satisfies them and carries nothing.
constexpr std::size_t emptySystemItemSize = 16 + 2;

void writeEmptySystemItem(DataIO::DataSink& sink) {
    static const KLV::Key key(KLV::Key::Bytes{0x06, 0x0e, 0x2b, 0x34, 0x02, 0x05, 0x01, 0x01, 0x0d,
                                              0x01, 0x03, 0x01, 0x04, 0x01, 0x01, 0x00});
    key.write(sink);
    // The zero length takes two octets. emptySystemItemSize counts them, and the footer offset
    // depends on that sum.
    KLV::writeBERLength(sink, 0, 2);
}

// The BodySID of the first EssenceContainerData, so that the body partition is the one
// the metadata names; 1 when there is none.
std::uint32_t bodySIDOf(const Metadata::PartitionMetadata& partition) {
    const auto entry = partition.partitionDictionary().dictionary()->findMetaMetadataSetByTagName(
        L"EssenceContainerData");
    if (!entry)
        return 1;
    // A set whose BodySID is not exactly four bytes long is passed over and the next one tried.
    // The bytes 00 00 00 02 give 2.
    for (const auto* set : partition.find(entry->key())) {
        const auto bytes = Metadata::propertyValueBytes(*set, L"BodySID");
        if (bytes.size() == 4) {
            DataIO::Memory::MemoryDataSource source(bytes.data(), bytes.size());
            return DataIO::readBigEndian<std::uint32_t>(source);
        }
    }
    return 1;
}

} // namespace

void writeHeaderOnlyFile(DataIO::DataSink& sink, Metadata::PartitionMetadata& partition) {
    auto header = packFor(partition);
    const auto metadata = headerMetadataKLV(partition);
    // The header starts at 0, so its size is the body's offset. With packs of 136 bytes and 10000
    // bytes of metadata the body starts at 10136, and the footer at 10136 + 136 + 18 = 10290.
    const auto bodyOffset = partitionPackSize(header) + metadata.size();
    header.kind = PartitionKind::Header;
    header.headerByteCount = metadata.size();

    // Copying gives the packs the same labels and status. Fields that differ must be set again: a
    // leftover headerByteCount would announce metadata that the body does not hold.
    auto body = header;
    body.kind = PartitionKind::Body;
    body.thisPartition = bodyOffset;
    body.headerByteCount = 0;
    body.bodySID = bodySIDOf(partition);
    const auto footerOffset = bodyOffset + partitionPackSize(body) + emptySystemItemSize;

    auto footer = body;
    footer.kind = PartitionKind::Footer;
    footer.thisPartition = footerOffset;
    footer.previousPartition = bodyOffset;
    footer.bodySID = 0;
    // The footer offset is known only after the header and body are sized, yet each pack carries
    // it, so it is filled in before any pack is serialised.
    header.footerPartition = body.footerPartition = footer.footerPartition = footerOffset;

    const std::vector<RandomIndexEntry> index = {
        {0, 0}, {body.bodySID, bodyOffset}, {0, footerOffset}};
    MemoryDataSink head(partitionPackSize(header), MemoryDataSink::Growth::Fixed);
    writePartitionPack(head, header);
    MemoryDataSink tail(partitionPackSize(body) + emptySystemItemSize + partitionPackSize(footer) +
                            randomIndexPackSize(index.size()),
                        MemoryDataSink::Growth::Fixed);
    writePartitionPack(tail, body);
    writeEmptySystemItem(tail);
    writePartitionPack(tail, footer);
    writeRandomIndexPack(tail, index);

    // Nothing reaches the sink before this line, so a failure while the parts are built leaves it
    // untouched.
    sink.write(head.rawBuffer(), head.serializedSize());
    sink.write(metadata.data(), metadata.size());
    sink.write(tail.rawBuffer(), tail.serializedSize());
}

void writeHeaderOnlyFile(const std::string& path, Metadata::PartitionMetadata& partition) {
    ReplacingFile file(path);
    writeHeaderOnlyFile(file, partition);
    // An exception during the writing skips this call, and the file stays uncommitted.
    file.commit();
}

} // namespace Tessel::MXF
