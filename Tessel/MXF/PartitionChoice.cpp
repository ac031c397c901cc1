/*
 * Converts a partition choice to and from its text form; for a choice made by the factory
 * functions, parse reads back what toString writes.
 */
#include "Tessel/MXF/PartitionChoice.h"

#include "Tessel/Exceptions.h"
#include "Tessel/QuotedValue.h"
#include "Tessel/Utils.h"

#include <charconv>

namespace Tessel::MXF {

PartitionChoice PartitionChoice::parse(std::string_view text) {
    if (text == "header")
        return header();
    if (text == "footer")
        return footer();
    if (text == "best")
        return best();
    std::uint64_t offset = 0;
    const auto* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, offset);
    // from_chars takes no sign or leading space and stops at the first non-digit, so "12x" leaves
    // result.ptr before end and is refused. A number beyond 64 bits sets result.ec.
    if (text.empty() || result.ec != std::errc() || result.ptr != end)
        TESSEL_THROW(
            Exceptions::InvalidFormat,
            Utils::stringToWstring(Utils::quotedValue(text))
                << L" is not a partition choice (header, footer, best or a decimal offset)");
    return atOffset(offset);
}

std::string PartitionChoice::toString() const {
    switch (kind) {
    case Kind::Header:
        return "header";
    case Kind::Footer:
        return "footer";
    case Kind::Best:
        return "best";
    case Kind::Offset:
        break;
    }
    return std::to_string(offset);
}

} // namespace Tessel::MXF
