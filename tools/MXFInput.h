#pragma once

// The MXF input of a command: INPUT as a file or standard input, the partition
// --partition chooses, its header metadata read over the command's dictionary.

#include "Tessel/MXF/MXFFile.h"
#include "Tessel/MXF/PartitionChoice.h"
#include "Tessel/MXF/PartitionReader.h"
#include "tools/Arguments.h"
#include "tools/Command.h"

#include <string>

namespace mxfxml {

// The option "--partition PARTITION" (-p): header, footer, best or a byte offset.
const OptionSpec& partitionOption();

// The choice the "partition" option gives; the header partition when it is absent.
// Throws UsageError "--partition: <why>" for a value that names no partition choice.
Tessel::MXF::PartitionChoice partitionChoiceOf(const Arguments& arguments);

// Opens the MXF file at `path`, or for "-" standard input. Anything but a regular file
// (a pipe, a FIFO) is read forward as a stream, keeping only what the header partition
// needs. Throws FileError naming `path` "cannot open: <reason>" or "cannot read:
// <reason>", and fails as the MXFFile constructor does for a file without a header
// partition pack.
Tessel::MXF::MXFFile openMXFInput(const std::string& path);

// The header metadata of the partition that "partition" chooses in the command's
// input, over commandDictionary(arguments); prints a warning for each damaged value it
// keeps as raw bytes, and one when zero bytes of padding were skipped inside it. Fails as
// partitionChoiceOf, openMXFInput, commandDictionary and Tessel::MXF::readPartitionMetadata do.
Tessel::MXF::ReadPartition readInputPartition(const Arguments& arguments);

} // namespace mxfxml
