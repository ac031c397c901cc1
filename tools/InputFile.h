#pragma once

// Reading a command's input, where "-" stands for standard input.

#include <cstdint>
#include <string>
#include <vector>

namespace mxfxml {

// Whether `path` names the standard stream ("-") rather than a file.
bool isStandardStream(const std::string& path);

// The most read whole by default: what is read whole (dictionary files) is small.
constexpr std::uint64_t wholeInputLimit = std::uint64_t{64} << 20;

// The whole content of the file at `path`, or of standard input for "-". Throws
// FileError naming `path` when it cannot be opened or read, and "larger than the limit
// of N bytes" as soon as more than `limit` bytes have come (so /dev/zero is refused).
std::vector<std::uint8_t> readWholeInput(const std::string& path,
                                         std::uint64_t limit = wholeInputLimit);

} // namespace mxfxml
