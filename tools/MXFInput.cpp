#include "tools/MXFInput.h"

#include "Tessel/Exceptions.h"
#include "tools/DictionaryOption.h"
#include "tools/InputFile.h"
#include "tools/ToolErrors.h"
#include "tools/Warnings.h"

#include <system_error>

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
        return Tessel::MXF::PartitionChoice::parse(*value);
    } catch (const Tessel::Exceptions::InvalidFormat& error) {
        throw UsageError(std::string("--partition: ") + error.what());
    }
}

Tessel::MXF::MXFFile openMXFInput(const std::string& path, std::vector<std::uint8_t>& buffer) {
    if (isStandardStream(path)) {
        buffer = readWholeInput(path);
        return Tessel::MXF::MXFFile(
            Tessel::MXF::RandomAccessInput::fromBuffer(buffer.data(), buffer.size()));
    }
    try {
        return Tessel::MXF::MXFFile::open(path);
    } catch (const std::system_error& error) {
        throw FileError(path, "cannot open: " + error.code().message());
    }
}

Tessel::MXF::ReadPartition readInputPartition(const Arguments& arguments) {
    const auto choice = partitionChoiceOf(arguments);
    auto dictionary = commandDictionary(arguments);
    std::vector<std::uint8_t> buffer;
    const auto file = openMXFInput(arguments.input(), buffer);
    return Tessel::MXF::readPartitionMetadata(
        file, choice, std::move(dictionary),
        [&](const std::wstring& warning) { printWarning(arguments.input(), warning); });
}

} // namespace mxfxml
