/*
 * Reads the XML document into a new partition, checks that it holds a Preface, and only then opens
 * the output and writes to it. A document that fails to read or is refused therefore ends the run
 * before any output is opened. Every failure leaves as an exception; the only value returned is 0.
 */
#include "tools/commands/ToMxfCommand.h"

#include "Tessel/MXF/HeaderMetadataWriter.h"
#include "Tessel/MXF/HeaderOnlyFileWriter.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Metadata/Structural/StructuralMetadataKeys.h"
#include "tools/DictionaryOption.h"
#include "tools/OutputFile.h"
#include "tools/ToolErrors.h"
#include "tools/XMLDocumentInput.h"

#include <string>

namespace mxfxml {

namespace {

using namespace Tessel;

int runToMxf(const Arguments& arguments) {
    const auto outputPath = arguments.value("output");
    // Checked before the input is read, so a forgotten -o is reported at once. Standard output has
    // to be asked for with "-"; it is not a default.
    if (!outputPath)
        throw UsageError("an output file is required (-o OUTPUT, - for standard output)");
    Metadata::PartitionMetadata partition(commandDictionary(arguments));
    readXMLDocument(arguments.input(), partition, arguments.flag("lenient"),
                    arguments.flag("renumber"));
    // A well-formed document of another vocabulary reads into nothing: no header
    // metadata to write.
    if (partition.find(Metadata::Structural::StructuralMetadataKeys::preface()).empty())
        throw FileError(arguments.input(), "the document holds no Preface set");
    OutputFile output(*outputPath);
    // Both writers take the same sink and partition, so the flag changes only what surrounds the
    // header metadata.
    if (arguments.flag("klv"))
        MXF::writeHeaderMetadataKLV(output.sink(), partition);
    else
        MXF::writeHeaderOnlyFile(output.sink(), partition);
    // Must come last: a writer that throws skips this call, and the output stays uncommitted.
    output.commit();
    return 0;
}

} // namespace

// The initialisers are positional. The long option names must match the strings runToMxf passes to
// value() and flag(), since nothing else ties the two together.
const Command toMxfCommand = {
    "to-mxf",
    "Write the header metadata of an XML document as an MXF file",
    "Reads an XML document of header metadata (as to-xml writes it, with nested or flat "
    "references) into a new partition and writes a "
    "header-only MXF file: header partition pack, primer pack, the sets (the Preface's tree "
    "first) and dark sets, footer partition pack and random index pack. With --klv only the "
    "header metadata is written: primer pack, sets and dark sets. The output file appears "
    "only once it is complete. A document that holds no Preface set is refused. The reading "
    "is strict: an element or attribute the reader cannot use (an unknown, misplaced or "
    "repeated property, an unknown set, a second Preface, a reference to a set of the wrong "
    "kind, two sets with one InstanceUID, an unknown namespace) is an error naming "
    "FILE:LINE:COLUMN, set and property, and nothing is written; missing required properties "
    "are warnings. The document's InstanceUIDs are kept, so two runs give identical files "
    "and a reference to a set the document lacks stays as written (a warning; with "
    "--renumber an error).",
    {
        {"output", 'o', "OUTPUT", "the file to write, - for standard output", false, {}},
        {"klv", '\0', "", "write the bare header metadata KLV instead of an MXF file", false, {}},
        {"lenient",
         '\0',
         "",
         "report what strict reading refuses as warnings and read on, dropping it",
         false,
         {}},
        {"renumber", '\0', "", "give every set a new InstanceUID", false, {}},
    },
    {{"FILE.xml", "the XML document, - for standard input"}},
    runToMxf,
};

} // namespace mxfxml
