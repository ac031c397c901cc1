#pragma once

// Numbers and Booleans in the texts of an XML document. A number text is read whole:
// optional white space, an optional sign, decimal digits, optional white space, and
// nothing else ("12x", "7 8", "0x10", "1e3" and "1.5" are no numbers). A value outside
// the range of its type is refused, never cut to the type's width.

#include <cstdint>
#include <limits>
#include <string_view>
#include <type_traits>

namespace Tessel::XMLBuilder {

// The number `text` holds, which must lie in [minimum, maximum]. `where` names the
// node the text comes from, for messages. Throws Exceptions::InvalidFormat
// "'<text>' in <where> is not a decimal number (<minimum> to <maximum>)" when the text
// is anything but a number (an empty text included), and "'<text>' in <where> is out
// of range (<minimum> to <maximum>)" when the number lies outside the bounds.
std::int64_t readSignedDecimal(std::wstring_view text, std::int64_t minimum, std::int64_t maximum,
                               std::wstring_view where);

// As readSignedDecimal for an unsigned number no greater than `maximum` (the minimum
// is 0; "-0" is 0).
std::uint64_t readUnsignedDecimal(std::wstring_view text, std::uint64_t maximum,
                                  std::wstring_view where);

// The number `text` holds as an `Integer`, its whole range allowed; fails as
// readSignedDecimal.
template <typename Integer>
Integer readDecimal(std::wstring_view text, std::wstring_view where) {
    static_assert(std::is_integral_v<Integer>);
    using Limits = std::numeric_limits<Integer>;
    if constexpr (std::is_signed_v<Integer>)
        return static_cast<Integer>(readSignedDecimal(text, Limits::min(), Limits::max(), where));
    else
        return static_cast<Integer>(readUnsignedDecimal(text, Limits::max(), where));
}

// A Boolean text: "1" or "true" is true, "0" or "false" is false, with optional white
// space around. Throws Exceptions::InvalidFormat "'<text>' in <where> is not a Boolean
// (0 or 1)" for any other text.
bool readBoolean(std::wstring_view text, std::wstring_view where);

// True for the white space around a number (space, tab, line feed, vertical tab, form
// feed, carriage return).
constexpr bool isStreamWhiteSpace(wchar_t c) noexcept {
    return c == L' ' || (c >= L'\t' && c <= L'\r');
}

// `text` without the white space at its start and end.
std::wstring_view trimWhiteSpace(std::wstring_view text) noexcept;

} // namespace Tessel::XMLBuilder
