// Writes the seed documents of the XML reader's fuzzer: the header metadata of each MXF
// file given, in nested and in flat form, into the seed folder. Documents above the
// size limit are left out, since the fuzzer works on short inputs.
//
//   xml_reader_seeds SEED_FOLDER FILE.mxf...

#include "Tessel/MXF/PartitionReader.h"
#include "XMLBuilder/Partition2XML.h"
#include "XMLUtils/EncodingType.h"
#include "fuzz/SeedWriter.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

void writeSeeds(const std::filesystem::path& folder, const std::filesystem::path& file) {
    Tessel::MXF::ReadPartition read = Tessel::MXF::readPartitionMetadataFromFile(file.string());
    for (const bool nested : {true, false}) {
        std::u16string text;
        Tessel::XMLBuilder::partition2XML(read.metadata.get(), nested, false,
                                          Tessel::XMLUtils::EncodingType::UTF8, text);
        const std::string bytes =
            Tessel::XMLUtils::encodeDocumentText(text, Tessel::XMLUtils::EncodingType::UTF8);
        if (bytes.empty() || bytes.size() > seedSizeLimit)
            continue;
        const auto name = file.stem().string() + (nested ? "-nested.xml" : "-flat.xml");
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
}

} // namespace

int main(int argc, char** argv) {
    return runSeedWriter(argc, argv, "xml_reader_seeds SEED_FOLDER FILE.mxf...", writeSeeds);
}
