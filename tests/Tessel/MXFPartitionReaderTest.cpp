// The reader's entry points: a file or a buffer, the partition choice, the pack read
// with the metadata, and the dictionary used.

#include "MXFTestFiles.h"
#include "Tessel/MXF/HeaderMetadataWriter.h"
#include "Tessel/MXF/MXFFile.h"
#include "Tessel/MXF/PartitionReader.h"
#include "Tessel/MXF/StandardDictionary.h"
#include "Tessel/MetaMetadata/Dictionary.h"
#include "Tessel/Metadata/Structural/StructuralMetadataKeys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using namespace Tessel;
using MXF::PartitionChoice;
using MXF::PartitionKind;
using MXFTestFiles::Bytes;

// The header metadata of a partition holding one new Preface, and its InstanceUID.
struct OnePreface {
    Bytes bytes;
    Types::UUID instanceUID;
};

OnePreface onePreface() {
    Metadata::PartitionMetadata partition(MXF::standardDictionary());
    const auto* preface =
        partition.createMetadataSet(Metadata::Structural::StructuralMetadataKeys::preface());
    return {MXF::headerMetadataKLV(partition), preface->instanceUID()};
}

// A header partition (open and incomplete) and a footer partition, each with header
// metadata of its own Preface, and a random index pack.
struct TwoCopies {
    Bytes file;
    std::uint64_t footerOffset = 0;
    Types::UUID headerPreface, footerPreface;
};

TwoCopies twoCopies() {
    const auto header = onePreface();
    const auto footer = onePreface();
    const auto packSize = MXF::partitionPackSize(
        MXFTestFiles::packOf(PartitionKind::Header, false, false, 0, 0, 0, 0));
    const auto footerOffset = packSize + header.bytes.size();

    MXFTestFiles::FileBuilder file;
    file.pack(MXFTestFiles::packOf(PartitionKind::Header, false, false, 0, 0, footerOffset,
                                   header.bytes.size()));
    file.raw(header.bytes);
    file.pack(MXFTestFiles::packOf(PartitionKind::Footer, true, true, footerOffset, 0, footerOffset,
                                   footer.bytes.size()));
    file.raw(footer.bytes);
    file.rip({{0, 0}, {0, footerOffset}});
    return {file.bytes(), footerOffset, header.instanceUID, footer.instanceUID};
}

TEST(PartitionReader, ReadsThePartitionTheChoiceNames) {
    const auto copies = twoCopies();
    struct Case {
        PartitionChoice choice;
        PartitionKind kind;
        Types::UUID preface;
    };
    const std::vector<Case> cases = {
        {PartitionChoice::header(), PartitionKind::Header, copies.headerPreface},
        {PartitionChoice::footer(), PartitionKind::Footer, copies.footerPreface},
        // The header's copy is open and incomplete: "best" takes the footer's.
        {PartitionChoice::best(), PartitionKind::Footer, copies.footerPreface},
        {PartitionChoice::atOffset(copies.footerOffset), PartitionKind::Footer,
         copies.footerPreface},
    };
    for (const auto& c : cases) {
        const auto read =
            MXF::readPartitionMetadataFromBuffer(copies.file.data(), copies.file.size(), c.choice);
        EXPECT_EQ(read.partitionPack.kind, c.kind) << c.choice.toString();
        ASSERT_EQ(read.metadata->size(), 1u) << c.choice.toString();
        EXPECT_EQ((*read.metadata->begin())->instanceUID(), c.preface) << c.choice.toString();
    }
}

TEST(PartitionReader, AFileReadsAsItsBytesDoOverTheGivenDictionary) {
    const auto copies = twoCopies();
    const auto path = std::filesystem::temp_directory_path() /
                      ("tessel-partition-reader-" + std::to_string(::getpid()) + ".mxf");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(copies.file.data()),
               static_cast<std::streamsize>(copies.file.size()));

    const auto dictionary = MetaMetadata::Dictionary::createDefault();
    const auto read =
        MXF::readPartitionMetadataFromFile(path.string(), PartitionChoice::footer(), dictionary);
    std::filesystem::remove(path);
    EXPECT_EQ(read.partitionPack.thisPartition, copies.footerOffset);
    EXPECT_EQ((*read.metadata->begin())->instanceUID(), copies.footerPreface);
    EXPECT_EQ(read.metadata->partitionDictionary().dictionary().get(), dictionary.get());

    // Without a dictionary, every read shares the standard one.
    const auto standard =
        MXF::readPartitionMetadataFromBuffer(copies.file.data(), copies.file.size());
    EXPECT_EQ(standard.metadata->partitionDictionary().dictionary(), MXF::standardDictionary());
}

} // namespace
