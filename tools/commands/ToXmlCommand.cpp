#include "tools/commands/ToXmlCommand.h"

#include "XMLBuilder/Partition2XML.h"
#include "XMLUtils/EncodingType.h"
#include "tools/MXFInput.h"
#include "tools/OutputFile.h"
#include "tools/ToolErrors.h"

#include <string>

namespace mxfxml {

namespace {

using namespace Tessel;

const std::string utf8Name = "utf-8";
const std::string utf16Name = "utf-16";

XMLUtils::EncodingType encodingOf(const Arguments& arguments) {
    return arguments.value("encoding").value_or(utf8Name) == utf16Name
               ? XMLUtils::EncodingType::UTF16
               : XMLUtils::EncodingType::UTF8;
}

int runToXml(const Arguments& arguments) {
    const XMLUtils::EncodingType encoding = encodingOf(arguments);
    const MXF::ReadPartition input = readInputPartition(arguments);
    std::u16string text;
    XMLBuilder::partition2XML(input.metadata.get(), !arguments.flag("flat"),
                              arguments.flag("structural-only"), encoding, text);
    if (text.empty())
        throw FileError(arguments.input(),
                        "the header metadata of the partition has no Preface set");
    OutputFile output(arguments.value("output").value_or("-"));
    output.stream() << XMLUtils::encodeDocumentText(text + u"\n", encoding);
    output.commit();
    return 0;
}

} // namespace

const Command toXmlCommand = {
    "to-xml",
    "Write the header metadata of a partition as XML",
    "Reads the header metadata of the chosen partition of an MXF file and writes it as one XML "
    "document: the Preface and every set its strong references reach, nested inside the "
    "referring property (or, with --flat, beside the referring set, the property naming it by "
    "InstanceUID), then the dark sets and the sets no strong reference reaches in "
    "groups:FloatingDarkMetadata. The text is in the encoding named, which its XML declaration "
    "states.",
    {
        {"output", 'o', "FILE", "write the document to FILE instead of standard output", false, {}},
        {"flat",
         '\0',
         "",
         "write a strongly referenced set beside the referring set, with a reference element in "
         "the property, instead of inside the property",
         false,
         {}},
        {"structural-only",
         '\0',
         "",
         "do not follow references to sets that are not structural metadata (descriptive "
         "metadata, for example)",
         false,
         {}},
        {"encoding",
         '\0',
         "ENCODING",
         "utf-8 (the default) or utf-16",
         false,
         {utf8Name, utf16Name}},
        partitionOption(),
    },
    {{"INPUT", "the MXF file, - for standard input"}},
    runToXml,
};

} // namespace mxfxml
