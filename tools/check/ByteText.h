#pragma once

// Value bytes as the check's messages show them.

#include <cstdint>
#include <string>
#include <vector>

namespace mxfxml::check {

// Two upper-case hexadecimal digits per byte, the first 32 bytes, "..." after them.
std::string shownBytes(const std::vector<std::uint8_t>& bytes);

} // namespace mxfxml::check
