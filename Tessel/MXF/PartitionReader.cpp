/*
 * Turns a partition choice into header metadata. The path and buffer entry points wrap their input
 * in an MXFFile and pass it to readPartitionMetadata, which picks the pack;
 * readHeaderMetadataOfPartition then locates that pack's metadata region and fills a new
 * PartitionMetadata from it. A failure at a step leaves as an exception, so the caller gets no
 * partly filled result.
 */
#include "Tessel/MXF/PartitionReader.h"

#include "Tessel/MXF/HeaderMetadataReader.h"
#include "Tessel/MXF/MXFFile.h"

namespace Tessel::MXF {

std::unique_ptr<Metadata::PartitionMetadata>
readHeaderMetadataOfPartition(const MXFFile& file, const PartitionPack& pack,
                              DictionaryPointer dictionary, HeaderMetadataReport* report) {
    const auto region = file.locateHeaderMetadata(pack);
    auto metadata = std::make_unique<Metadata::PartitionMetadata>(std::move(dictionary));
    const auto read = readHeaderMetadata(file.input(), region.fileOffset, region.size, *metadata);
    if (report != nullptr)
        *report = read;
    return metadata;
}

ReadPartition readPartitionMetadata(const MXFFile& file, const PartitionChoice& choice,
                                    DictionaryPointer dictionary) {
    ReadPartition read;
    read.partitionPack = file.choosePartition(choice);
    read.metadata = readHeaderMetadataOfPartition(file, read.partitionPack, std::move(dictionary),
                                                  &read.report);
    return read;
}

ReadPartition readPartitionMetadataFromFile(const std::string& path, const PartitionChoice& choice,
                                            DictionaryPointer dictionary) {
    // The temporary MXFFile lives until the end of the full expression, so it outlasts the whole
    // read.
    return readPartitionMetadata(MXFFile::open(path), choice, std::move(dictionary));
}

ReadPartition readPartitionMetadataFromBuffer(const std::uint8_t* bytes, std::size_t size,
                                              const PartitionChoice& choice,
                                              DictionaryPointer dictionary) {
    // fromBuffer does not copy, so the bytes must stay valid until this call returns.
    return readPartitionMetadata(MXFFile(RandomAccessInput::fromBuffer(bytes, size)), choice,
                                 std::move(dictionary));
}

} // namespace Tessel::MXF
