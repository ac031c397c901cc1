// libFuzzer target for the MXF header reader: any bytes as an MXF file. Reading may
// fail only with the library's own exceptions; what it reads must write back, the
// written header metadata must read again, and a header-only file may fail only with
// the library's own exceptions.

#include "Tessel/DataIO/Memory/MemoryDataSink.h"
#include "Tessel/Exceptions.h"
#include "Tessel/MXF/HeaderMetadataReader.h"
#include "Tessel/MXF/HeaderMetadataWriter.h"
#include "Tessel/MXF/HeaderOnlyFileWriter.h"
#include "Tessel/MXF/PartitionReader.h"
#include "Tessel/MXF/StandardDictionary.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <iostream>

namespace {

using namespace Tessel;

// The partition choice comes from the last byte, so that the fuzzer reaches the
// footer, "best" and offset paths too.
MXF::PartitionChoice choiceFor(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return MXF::PartitionChoice::header();
    switch (data[size - 1] % 4) {
    case 1:
        return MXF::PartitionChoice::footer();
    case 2:
        return MXF::PartitionChoice::best();
    case 3:
        return MXF::PartitionChoice::atOffset(data[size - 1]);
    default:
        return MXF::PartitionChoice::header();
    }
}

[[noreturn]] void fail(const char* step, const std::exception& error) {
    std::cerr << step << " failed: " << error.what() << '\n';
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MXF::ReadPartition read;
    try {
        read = MXF::readPartitionMetadataFromBuffer(data, size, choiceFor(data, size));
    } catch (const Exceptions::BaseException&) {
        return 0;
    }
    try {
        const auto written = MXF::headerMetadataKLV(*read.metadata);
        Metadata::PartitionMetadata again(MXF::standardDictionary());
        MXF::readHeaderMetadata(written.data(), written.size(), 0, again);
    } catch (const std::exception& error) {
        fail("writing back what was read, or reading that again,", error);
    }
    try {
        DataIO::Memory::MemoryDataSink file(0, DataIO::Memory::MemoryDataSink::Growth::Grow);
        MXF::writeHeaderOnlyFile(file, *read.metadata);
    } catch (const Exceptions::BaseException&) {
        // The Preface's labels may be malformed; the writer says so.
    }
    return 0;
}
