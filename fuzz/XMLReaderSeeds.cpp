// Writes the seed documents of the XML reader's fuzzer: the header metadata of each MXF
// file given, in nested and in flat form, and damaged (an item whose dynamic tag no
// primer entry maps), into the seed folder. Documents above the
// size limit are left out, since the fuzzer works on short inputs.
//
//   xml_reader_seeds SEED_FOLDER FILE.mxf...

#include "Tessel/MXF/PartitionReader.h"
#include "Tessel/MetaMetadata/UnknownAttribute.h"
#include "Tessel/Metadata/MetadataSet.h"
#include "Tessel/Metadata/SimpleElement.h"
#include "Tessel/Types/Unknown.h"
#include "XMLBuilder/Partition2XML.h"
#include "XMLUtils/EncodingType.h"
#include "fuzz/SeedWriter.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

void writeSeed(const std::filesystem::path& path, Tessel::Metadata::PartitionMetadata& partition,
               bool nested) {
    std::u16string text;
    Tessel::XMLBuilder::partition2XML(&partition, nested, false,
                                      Tessel::XMLUtils::EncodingType::UTF8, text);
    const std::string bytes =
        Tessel::XMLUtils::encodeDocumentText(text, Tessel::XMLUtils::EncodingType::UTF8);
    if (!bytes.empty() && bytes.size() <= seedSizeLimit)
        std::ofstream(path, std::ios::binary) << bytes;
}

// A damaged file's forms: an item under a dynamic tag that no primer entry maps.
void damage(Tessel::Metadata::PartitionMetadata& partition) {
    if (partition.size() == 0)
        return;
    const std::uint8_t bytes[] = {0xde, 0xad};
    dynamic_cast<Tessel::Metadata::SimpleElement&>(
        *(*partition.begin())
             ->createInvalidElement(Tessel::Metadata::Element::MetaAttributePointer(
                 new Tessel::MetaMetadata::UnknownAttribute(
                     Tessel::Types::LocalTag(0x8f7f),
                     Tessel::MetaMetadata::UnknownAttribute::TagNotInPrimer))))
        .set(std::make_unique<Tessel::Types::Unknown>(bytes, sizeof bytes));
}

void writeSeeds(const std::filesystem::path& folder, const std::filesystem::path& file) {
    Tessel::MXF::ReadPartition read = Tessel::MXF::readPartitionMetadataFromFile(file.string());
    const std::string stem = file.stem().string();
    for (const bool nested : {true, false})
        writeSeed(folder / (stem + (nested ? "-nested.xml" : "-flat.xml")), *read.metadata, nested);
    damage(*read.metadata);
    writeSeed(folder / (stem + "-damaged.xml"), *read.metadata, true);
}

} // namespace

int main(int argc, char** argv) {
    return runSeedWriter(argc, argv, "xml_reader_seeds SEED_FOLDER FILE.mxf...", writeSeeds);
}
