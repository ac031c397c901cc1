/*
 * Works out every offset of the file first and writes afterwards. The metadata is serialised early
 * because its length fixes where the body partition starts; the body's size then fixes the
 * footer's offset, which all three packs carry. Labels and BodySID are looked up in the metadata
 * sets through the dictionary, so the packs agree with the metadata they accompany. The form
 * taking a path runs the same code into a replacing file and commits it last.
 */
#include "Tessel/MXF/HeaderOnlyFileWriter.h"

#include "Tessel/DataIO/BigEndian.h"
#include "Tessel/DataIO/DataSink.h"
#include "Tessel/DataIO/Memory/MemoryDataSink.h"
#include "Tessel/DataIO/Memory/MemoryDataSource.h"
#include "Tessel/Exceptions.h"
#include "Tessel/KLV/BER.h"
#include "Tessel/MXF/HeaderMetadataWriter.h"
#include "Tessel/MXF/LabelBatch.h"
#include "Tessel/MXF/PartitionPack.h"
#include "Tessel/MXF/RandomIndexPack.h"
#include "Tessel/MXF/ReplacingFile.h"
#include "Tessel/MetaMetadata/Dictionary.h"
#include "Tessel/Metadata/Element.h"
#include "Tessel/Metadata/MetadataSet.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Metadata/Structural/StructuralMetadataKeys.h"
#include "Tessel/Types/UniversalLabel.h"

#include <algorithm>

namespace Tessel::MXF {

namespace {

using DataIO::Memory::MemoryDataSink;

// The partition's dictionary must have a meta-dictionary attached, since the result is a reference
// to it.
const MetaMetadata::Dictionary& dictionaryOf(const Metadata::PartitionMetadata& partition) {
    return *partition.partitionDictionary().dictionary();
}

// The value bytes of the property `name` (its XML name) in `set`; empty when the set
// has none.
std::vector<std::uint8_t> valueBytes(const Metadata::MetadataSet& set, const wchar_t* name) {
    const auto property =
        dictionaryOf(set.partition()).findMetaElementByName(L"urn:SMPTE:RP210", name);
    // A name the dictionary does not know and a property the set lacks end alike: the element is
    // null and the caller gets an empty vector.
    const auto* element = property ? set.findElement(property->universalLabel()) : nullptr;
    if (element == nullptr || element->isNull())
        return {};
    MemoryDataSink sink(element->valueSize(), MemoryDataSink::Growth::Fixed);
    element->writeValue(sink);
    return sink.release();
}

// A closed complete pack with the Preface's labels.
PartitionPack packFor(const Metadata::PartitionMetadata& partition) {
    PartitionPack pack;
    pack.status = {true, true};
    const auto prefaces = partition.find(Metadata::Structural::StructuralMetadataKeys::preface());
    // A missing Preface is no error; the pack keeps its default labels.
    if (prefaces.empty())
        return pack;
    const auto& preface = *prefaces.front();
    const auto pattern = valueBytes(preface, L"OperationalPattern");
    if (!pattern.empty()) {
        // The copy below writes as many bytes as the value holds into a 16-byte array, so any
        // other size must be stopped before it.
        if (pattern.size() != KLV::Key::serializedSize())
            TESSEL_THROW(Exceptions::InvalidFormat, L"the Preface's OperationalPattern holds "
                                                        << pattern.size()
                                                        << L" bytes, a label has 16");
        KLV::Key::Bytes bytes;
        std::copy(pattern.begin(), pattern.end(), bytes.begin());
        pack.operationalPattern = KLV::Key(bytes);
    }
    const auto containers = valueBytes(preface, L"EssenceContainers");
    // The offset 0 makes positions in the decoder's messages relative to the property's value, not
    // to the file.
    if (!containers.empty())
        pack.essenceContainers = decodeLabelBatch(containers.data(), containers.size(), 0,
                                                  L"the Preface's EssenceContainers");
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
    // The length is forced to two octets although zero fits in one, which keeps the item at the 18
    // bytes that emptySystemItemSize adds to the footer's offset.
    KLV::writeBERLength(sink, 0, 2);
}

// The BodySID of the first EssenceContainerData, so that the body partition is the one
// the metadata names; 1 when there is none.
std::uint32_t bodySIDOf(const Metadata::PartitionMetadata& partition) {
    const auto entry =
        dictionaryOf(partition).findMetaMetadataSetByTagName(L"EssenceContainerData");
    if (!entry)
        return 1;
    for (const auto* set : partition.find(entry->key())) {
        const auto bytes = valueBytes(*set, L"BodySID");
        // A set whose BodySID is absent or not 4 bytes long is passed over and the next one is
        // tried.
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
    // For example, a header pack of 124 bytes and 5000 bytes of metadata put the body at 5124; a
    // body pack of 124 bytes and the 18-byte system item then put the footer at 5266.
    const auto bodyOffset = partitionPackSize(header) + metadata.size();
    header.kind = PartitionKind::Header;
    header.headerByteCount = metadata.size();

    // Copying the header carries its status and labels over, so only the fields that differ are
    // set.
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
    // The footer is a copy of the body: the zero headerByteCount can stay, but the BodySID must be
    // cleared because no essence follows the footer.
    footer.bodySID = 0;
    // The packs can be encoded only after this line, since even the header names the footer's
    // offset.
    header.footerPartition = body.footerPartition = footer.footerPartition = footerOffset;

    // One entry per partition in file order; the header and the footer carry BodySID 0.
    const std::vector<RandomIndexEntry> index = {
        {0, 0}, {body.bodySID, bodyOffset}, {0, footerOffset}};
    // Two buffers are needed because the metadata lies between them. Both are filled before the
    // first write to the sink, so a failure while encoding a pack leaves the sink untouched.
    MemoryDataSink head(partitionPackSize(header), MemoryDataSink::Growth::Fixed);
    writePartitionPack(head, header);
    MemoryDataSink tail(partitionPackSize(body) + emptySystemItemSize + partitionPackSize(footer) +
                            randomIndexPackSize(index.size()),
                        MemoryDataSink::Growth::Fixed);
    writePartitionPack(tail, body);
    writeEmptySystemItem(tail);
    writePartitionPack(tail, footer);
    writeRandomIndexPack(tail, index);

    sink.write(head.rawBuffer(), head.serializedSize());
    sink.write(metadata.data(), metadata.size());
    sink.write(tail.rawBuffer(), tail.serializedSize());
}

void writeHeaderOnlyFile(const std::string& path, Metadata::PartitionMetadata& partition) {
    ReplacingFile file(path);
    writeHeaderOnlyFile(file, partition);
    // An exception from the write above skips the commit, so an incomplete file never replaces the
    // one at the path.
    file.commit();
}

} // namespace Tessel::MXF
