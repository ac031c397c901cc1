/*
 * Turns a command's arguments into header metadata read from its MXF input, converting library
 * exceptions into the tools' own error types on the way. readInputPartition() ties the steps
 * together: it settles the options, opens the input, reads the chosen partition and then prints
 * what the read reported as warnings.
 */
#include "tools/MXFInput.h"

#include "Tessel/Exceptions.h"
#include "Tessel/Utils.h"
#include "tools/Diagnostics.h"
#include "tools/DictionaryOption.h"
#include "tools/InputFile.h"
#include "tools/ToolErrors.h"

#include <system_error>
#include <unistd.h>

namespace mxfxml {

const OptionSpec& partitionOption() {
    static const OptionSpec option{
        "partition",
        'p',
        "PARTITION",
        "header (the default), footer, best (the footer's copy when the header's is open or "
        "incomplete), or the partition's byte offset",
        false,
        {}};
    return option;
}

Tessel::MXF::PartitionChoice partitionChoiceOf(const Arguments& arguments) {
    const auto value = arguments.value(partitionOption().longName);
    if (!value)
        return Tessel::MXF::PartitionChoice::header();
    try {
        // Only InvalidFormat becomes a usage error; other exceptions from the parse pass through
        // unchanged.
        return Tessel::MXF::PartitionChoice::parse(*value);
    } catch (const Tessel::Exceptions::InvalidFormat& error) {
        throw UsageError(std::string("--partition: ") + error.what());
    }
}

Tessel::MXF::MXFFile openMXFInput(const std::string& path) {
    try {
        if (isStandardStream(path))
            return Tessel::MXF::MXFFile(
                Tessel::MXF::RandomAccessInput::fromDescriptor(STDIN_FILENO, path));
        return Tessel::MXF::MXFFile::open(path);
    } catch (const std::system_error& error) {
        // Standard input is already open when the command starts, so a failure there is worded as
        // one of reading.
        throw FileError(path, (isStandardStream(path) ? "cannot read: " : "cannot open: ") +
                                  error.code().message());
    }
}

Tessel::MXF::ReadPartition readInputPartition(const Arguments& arguments) {
    // The partition choice and the dictionary are settled before the input is opened, so a bad
    // --partition value is reported without consuming standard input.
    const auto choice = partitionChoiceOf(arguments);
    const auto dictionary = commandDictionary(arguments);
    const auto file = openMXFInput(arguments.input());
    auto read = Tessel::MXF::readPartitionMetadata(file, choice, dictionary);
    for (const std::wstring& damage : read.report.damagedValues)
        warning(arguments.input(), Tessel::Utils::wstringToString(damage));
    if (read.report.zeroPaddingBytes > 0)
        warning(arguments.input(),
                "skipped " + std::to_string(read.report.zeroPaddingBytes) +
                    " zero bytes of padding in the header metadata (the first at offset " +
                    std::to_string(read.report.firstZeroPaddingOffset) + ")");
    return read;
}

} // namespace mxfxml
