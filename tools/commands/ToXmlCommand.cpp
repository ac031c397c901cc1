/*
 * Reads the chosen partition, resolves the optional start set, and streams the metadata as XML in
 * the requested encoding. Input and --start are dealt with before the output is opened, so an
 * unreadable file or a wrong InstanceUID fails without involving it. The output is committed only
 * after the document and its closing line end have been written.
 */
#include "tools/commands/ToXmlCommand.h"

#include "Tessel/Exceptions.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/QuotedValue.h"
#include "Tessel/Types/UUID.h"
#include "Tessel/Utils.h"
#include "XMLBuilder/Partition2XMLText.h"
#include "XMLUtils/EncodingType.h"
#include "tools/MXFInput.h"
#include "tools/OutputFile.h"
#include "tools/ToolErrors.h"

#include <optional>
#include <string>

namespace mxfxml {

namespace {

using namespace Tessel;

// The option table below and encodingOf share these names, so the accepted values and the
// comparison cannot drift apart. They must stay above toXmlCommand: dynamic initialisation follows
// definition order within a source file, and the table reads them while it is being built.
const std::string utf8Name = "utf-8";
const std::string utf16Name = "utf-16";

XMLUtils::EncodingType encodingOf(const Arguments& arguments) {
    // Only the exact text "utf-16" selects UTF-16; a missing option or any other value gives
    // UTF-8.
    return arguments.value("encoding").value_or(utf8Name) == utf16Name
               ? XMLUtils::EncodingType::UTF16
               : XMLUtils::EncodingType::UTF8;
}

// The set that --start names by its InstanceUID, or null without --start. Throws
// UsageError for a value that is no UUID text, FileError naming the input when no set
// of the partition has that InstanceUID.
const Metadata::MetadataSet* startSetOf(const Arguments& arguments,
                                        const Metadata::PartitionMetadata& partition) {
    const auto value = arguments.value("start");
    if (!value)
        return nullptr;
    // Declared outside the try block so that the lookup below can use it while only the parsing is
    // guarded; a malformed value becomes a usage error that names the option.
    std::optional<Types::UUID> uid;
    try {
        uid.emplace(Utils::stringToWstring(*value), Types::DottedHexadecimal);
    } catch (const Exceptions::InvalidFormat& error) {
        throw UsageError("--start: " + std::string(error.what()));
    }
    const Metadata::MetadataSet* start = partition.findByInstanceUID(*uid);
    if (!start)
        throw FileError(arguments.input(), "no set of the partition has the InstanceUID " +
                                               Utils::quotedValue(*value));
    return start;
}

int runToXml(const Arguments& arguments) {
    const XMLUtils::EncodingType encoding = encodingOf(arguments);
    const MXF::ReadPartition input = readInputPartition(arguments);
    // Borrowed from input, which has to stay alive until the document has been written.
    Metadata::PartitionMetadata* partition = input.metadata.get();
    const bool nested = !arguments.flag("flat");
    const bool structuralOnly = arguments.flag("structural-only");
    const Metadata::MetadataSet* start = startSetOf(arguments, *partition);
    // Without --output the path is "-", standard output.
    OutputFile output(arguments.value("output").value_or("-"));
    bool written = false;
    try {
        written =
            XMLBuilder::partition2XMLStream(partition, start, nested, structuralOnly, encoding,
                                            arguments.flag("indent"), output.stream());
    } catch (const Exceptions::BaseException&) {
        // An output that has failed is reported first, since the library's exception may be only a
        // consequence of it. Otherwise the bare throw passes on the original exception with its
        // full type.
        output.throwIfFailed();
        throw;
    }
    // Tested before the line end and the commit, so a partition without a Preface does not leave a
    // committed output.
    if (!written)
        throw FileError(arguments.input(),
                        "the header metadata of the partition has no Preface set");
    // Goes through the encoding because a line end in UTF-16 takes two bytes; a plain '\n' would
    // leave a stray byte at the end of the text.
    XMLUtils::writeLineEnd(output.stream(), encoding);
    output.commit();
    return 0;
}

} // namespace

// runToXml and its helpers look options up by the names given here, so a renamed entry needs the
// same change there. Note that "flat" is inverted on reading: nesting is the default.
const Command toXmlCommand = {
    "to-xml",
    "Write the header metadata of a partition as XML",
    "Reads the header metadata of the chosen partition of an MXF file and writes it as one XML "
    "document: the Preface (or the set --start names) and every set its strong references reach, "
    "nested inside the "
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
        {"start",
         '\0',
         "INSTANCEUID",
         "write the set with this InstanceUID (dotted hexadecimal) first instead of the Preface",
         false,
         {}},
        {"indent", '\0', "", "put each element on a line of its own, indented by depth", false, {}},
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
