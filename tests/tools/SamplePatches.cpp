#include "tests/tools/SamplePatches.h"

#include "Tessel/DataIO/Memory/MemoryDataSink.h"
#include "Tessel/MXF/PartitionReader.h"
#include "Tessel/Metadata/MetadataSet.h"
#include "Tessel/Metadata/PartitionDictionary.h"

#include <gtest/gtest.h>

namespace mxfxml::testing {

namespace {

std::string bigEndian16(std::uint16_t value) {
    return {static_cast<char>(value >> 8), static_cast<char>(value & 0xff)};
}

} // namespace

// The first local set item of the file with `tag` whose value begins with `start`:
// its offset; fails the test when there is none.
std::size_t itemOffset(const std::string& file, std::uint16_t tag, const std::string& start) {
    for (std::size_t at = file.find(bigEndian16(tag)); at != std::string::npos;
         at = file.find(bigEndian16(tag), at + 1))
        if (file.compare(at + 4, start.size(), start) == 0)
            return at;
    ADD_FAILURE() << "no item " << tag;
    return 0;
}

// The whole item (tag, length, value) at `offset`.
std::string itemAt(const std::string& file, std::size_t offset) {
    const auto length = static_cast<std::size_t>(static_cast<unsigned char>(file[offset + 2]) << 8 |
                                                 static_cast<unsigned char>(file[offset + 3]));
    return file.substr(offset, 4 + length);
}

// The primer pack's entry for `tag`: the offset of its tag; fails the test without one.
std::size_t primerEntryOffset(const std::string& file, std::uint16_t tag) {
    const std::string primerKey("\x06\x0e\x2b\x34\x02\x05\x01\x01\x0d\x01\x02\x01\x01\x05\x01\x00",
                                16);
    const std::size_t primer = file.find(primerKey);
    const auto lengthByte = static_cast<unsigned char>(file[primer + 16]);
    const std::size_t berSize = lengthByte < 0x80 ? 1 : 1 + (lengthByte & 0x7f);
    const std::size_t entries = primer + 16 + berSize + 8; // key, length, batch header
    for (std::size_t at = entries; at + 18 <= file.size(); at += 18)
        if (file.compare(at, 2, bigEndian16(tag)) == 0)
            return at;
    ADD_FAILURE() << "no primer entry " << tag;
    return 0;
}

// The offset of the first item of a set that the file's primer maps to `tag`.
std::size_t itemOffsetByPrimer(const std::string& file, std::uint16_t tag) {
    const auto read = Tessel::MXF::readPartitionMetadataFromBuffer(
        reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    const auto label = read.metadata->partitionDictionary().findEntry(Tessel::Types::LocalTag(tag));
    for (const Tessel::Metadata::MetadataSet* set : *read.metadata)
        for (auto element = set->begin(); element != set->end(); ++element)
            if (!(*element)->isNull() && label && (*element)->universalLabel() == *label) {
                Tessel::DataIO::Memory::MemoryDataSink value((*element)->valueSize());
                (*element)->writeValue(value);
                const auto& bytes = value.bytes();
                return itemOffset(file, tag, std::string(bytes.begin(), bytes.end()));
            }
    ADD_FAILURE() << "no item under tag " << tag;
    return 0;
}

void unmapTag(std::string& file, std::uint16_t tag) {
    const std::size_t entry = primerEntryOffset(file, tag);
    file[entry] = '\x8f';
    file[entry + 1] = '\x7f';
}

void relabelTag(std::string& file, std::uint16_t tag, const std::string& label) {
    file.replace(primerEntryOffset(file, tag) + 2, 16, label);
}

} // namespace mxfxml::testing
