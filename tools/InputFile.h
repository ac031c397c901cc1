#pragma once

// Reading a command's input, where "-" stands for standard input.

#include <cstdint>
#include <string>
#include <vector>

namespace mxfxml {

// Whether `path` names the standard stream ("-") rather than a file.
bool isStandardStream(const std::string& path);

// The whole content of the file at `path`, or of standard input for "-". Throws
// FileError naming `path` when it cannot be opened or read.
std::vector<std::uint8_t> readWholeInput(const std::string& path);

} // namespace mxfxml
