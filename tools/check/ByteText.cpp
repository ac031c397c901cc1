/*
 * Formats bytes as hexadecimal text with a cut-off: 0x0A and 0xFF give "0AFF", while 33 bytes give
 * 64 digits and "...".
 */
#include "tools/check/ByteText.h"

#include <cstdio>

namespace mxfxml::check {

std::string shownBytes(const std::vector<std::uint8_t>& bytes) {
    constexpr std::size_t shown = 32;
    std::string text;
    for (std::size_t index = 0; index < bytes.size() && index < shown; ++index) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", bytes[index]);
        text += digits;
    }
    return bytes.size() > shown ? text + "..." : text;
}

} // namespace mxfxml::check
