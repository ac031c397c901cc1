// Writes the seed documents of the XML reader's fuzzer: the header metadata of each MXF
// file given, in nested and in flat form, into the seed folder. Documents above the
// size limit are left out, since the fuzzer works on short inputs.
//
//   xml_reader_seeds SEED_FOLDER FILE.mxf...

#include "Tessel/Exceptions.h"
#include "Tessel/MXF/PartitionReader.h"
#include "Tessel/Utils.h"
#include "XMLBuilder/Partition2XML.h"
#include "XMLUtils/EncodingType.h"

#include <cstddef>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

constexpr std::size_t sizeLimit = 256 * 1024;

void writeSeeds(const std::filesystem::path& folder, const std::filesystem::path& file) {
    Tessel::MXF::ReadPartition read = Tessel::MXF::readPartitionMetadataFromFile(file.string());
    for (const bool nested : {true, false}) {
        std::u16string text;
        Tessel::XMLBuilder::partition2XML(read.metadata.get(), nested, false,
                                          Tessel::XMLUtils::EncodingType::UTF8, text);
        const std::string bytes =
            Tessel::XMLUtils::encodeDocumentText(text, Tessel::XMLUtils::EncodingType::UTF8);
        if (bytes.empty() || bytes.size() > sizeLimit)
            continue;
        const auto name = file.stem().string() + (nested ? "-nested.xml" : "-flat.xml");
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: xml_reader_seeds SEED_FOLDER FILE.mxf...\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    int status = 0;
    for (int i = 2; i < argc; ++i) {
        try {
            writeSeeds(folder, argv[i]);
        } catch (const std::exception& error) {
            std::cerr << argv[i] << ": " << error.what() << '\n';
            status = 1;
        }
    }
    return status;
}
