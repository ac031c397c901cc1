#include "Tessel/MXF/PartitionReader.h"

#include "Tessel/MXF/HeaderMetadataReader.h"
#include "Tessel/MXF/MXFFile.h"

namespace Tessel::MXF {

std::unique_ptr<Metadata::PartitionMetadata>
readHeaderMetadataOfPartition(const MXFFile& file, const PartitionPack& pack,
                              DictionaryPointer dictionary, const ReadWarnings& warnings) {
    const auto bytes = file.readHeaderMetadata(pack);
    auto metadata = std::make_unique<Metadata::PartitionMetadata>(std::move(dictionary));
    readHeaderMetadata(bytes.bytes.data(), bytes.bytes.size(), bytes.fileOffset, *metadata,
                       warnings);
    return metadata;
}

ReadPartition readPartitionMetadata(const MXFFile& file, const PartitionChoice& choice,
                                    DictionaryPointer dictionary, const ReadWarnings& warnings) {
    ReadPartition read;
    read.partitionPack = file.choosePartition(choice);
    read.metadata =
        readHeaderMetadataOfPartition(file, read.partitionPack, std::move(dictionary), warnings);
    return read;
}

ReadPartition readPartitionMetadataFromFile(const std::string& path, const PartitionChoice& choice,
                                            DictionaryPointer dictionary,
                                            const ReadWarnings& warnings) {
    return readPartitionMetadata(MXFFile::open(path), choice, std::move(dictionary), warnings);
}

ReadPartition readPartitionMetadataFromBuffer(const std::uint8_t* bytes, std::size_t size,
                                              const PartitionChoice& choice,
                                              DictionaryPointer dictionary,
                                              const ReadWarnings& warnings) {
    return readPartitionMetadata(MXFFile(RandomAccessInput::fromBuffer(bytes, size)), choice,
                                 std::move(dictionary), warnings);
}

} // namespace Tessel::MXF
