#include "tools/commands/ToMxfCommand.h"

#include "Tessel/MXF/HeaderMetadataWriter.h"
#include "Tessel/MXF/HeaderOnlyFileWriter.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Metadata/Structural/StructuralMetadataKeys.h"
#include "Tessel/Utils.h"
#include "XMLBuilder/XML2Partition.h"
#include "tools/DictionaryOption.h"
#include "tools/InputFile.h"
#include "tools/OutputFile.h"
#include "tools/ToolErrors.h"

#include <string>

namespace mxfxml {

namespace {

using namespace Tessel;

// Reads the document at `path` ("-": standard input, read forward as the parser asks
// for it, like any pipe or FIFO) into `partition`.
void readDocument(const std::string& path, Metadata::PartitionMetadata& partition) {
    const std::string file = isStandardStream(path) ? "/dev/stdin" : path;
    XML2Partition::getPartitionMetadataFromFile(Utils::stringToWstring(file).c_str(), &partition);
}

int runToMxf(const Arguments& arguments) {
    const auto outputPath = arguments.value("output");
    if (!outputPath)
        throw UsageError("an output file is required (-o OUTPUT, - for standard output)");
    Metadata::PartitionMetadata partition(commandDictionary(arguments));
    readDocument(arguments.input(), partition);
    // A well-formed document of another vocabulary reads into nothing: no header
    // metadata to write.
    if (partition.find(Metadata::Structural::StructuralMetadataKeys::preface()).empty())
        throw FileError(arguments.input(), "the document holds no Preface set");
    OutputFile output(*outputPath);
    if (arguments.flag("klv"))
        MXF::writeHeaderMetadataKLV(output.sink(), partition);
    else
        MXF::writeHeaderOnlyFile(output.sink(), partition);
    output.commit();
    return 0;
}

} // namespace

const Command toMxfCommand = {
    "to-mxf",
    "Write the header metadata of an XML document as an MXF file",
    "Reads an XML document of header metadata (as to-xml writes it, with nested or flat "
    "references) into a new partition, every set with a new InstanceUID, and writes a "
    "header-only MXF file: header partition pack, primer pack, the sets (the Preface's tree "
    "first) and dark sets, footer partition pack and random index pack. With --klv only the "
    "header metadata is written: primer pack, sets and dark sets. The output file appears "
    "only once it is complete. A document that holds no Preface set is refused.",
    {
        {"output", 'o', "OUTPUT", "the file to write, - for standard output", false, {}},
        {"klv", '\0', "", "write the bare header metadata KLV instead of an MXF file", false, {}},
    },
    {{"FILE.xml", "the XML document, - for standard input"}},
    runToMxf,
};

} // namespace mxfxml
