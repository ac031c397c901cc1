// Writes the seed files of the MXF header fuzzer: a header-only file of each MXF file
// given, into the seed folder. The originals are mostly essence or fill, which the
// fuzzer's length limit cuts off before their header metadata ends; these keep every
// set and stay short. Files above the limit are left out.
//
//   mxf_header_seeds SEED_FOLDER FILE.mxf...

#include "Tessel/DataIO/Memory/MemoryDataSink.h"
#include "Tessel/MXF/HeaderOnlyFileWriter.h"
#include "Tessel/MXF/PartitionReader.h"
#include "fuzz/SeedWriter.h"

#include <filesystem>
#include <fstream>

namespace {

void writeSeed(const std::filesystem::path& folder, const std::filesystem::path& file) {
    const auto read = Tessel::MXF::readPartitionMetadataFromFile(file.string());
    Tessel::DataIO::Memory::MemoryDataSink bytes(
        0, Tessel::DataIO::Memory::MemoryDataSink::Growth::Grow);
    Tessel::MXF::writeHeaderOnlyFile(bytes, *read.metadata);
    if (bytes.serializedSize() > seedSizeLimit)
        return;
    std::ofstream(folder / (file.stem().string() + "-header-only.mxf"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.rawBuffer()),
               static_cast<std::streamsize>(bytes.serializedSize()));
}

} // namespace

int main(int argc, char** argv) {
    return runSeedWriter(argc, argv, "mxf_header_seeds SEED_FOLDER FILE.mxf...", writeSeed);
}
