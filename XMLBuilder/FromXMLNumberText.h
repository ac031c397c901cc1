#pragma once

// Numbers in the texts of an XML document, read the way a formatted stream
// extraction reads them: leading white space is skipped, an optional sign may follow,
// then decimal digits; reading stops at the first character that cannot continue the
// number and the rest of the text is ignored ("12 apples" gives 12). Byte dumps are
// hexadecimal digits.

#include <cstdint>
#include <string_view>

namespace Tessel::XMLBuilder {

// The number at the start of `text`, which must lie in [minimum, maximum]. `where`
// names the node the text comes from, for messages. Throws Exceptions::InvalidFormat
// "'<text>' in <where> is not a decimal number" when the text holds no digits after
// the white space and sign, and "'<text>' in <where> is out of range (<minimum> to
// <maximum>)" when the number lies outside the bounds.
std::int64_t readSignedDecimal(std::wstring_view text, std::int64_t minimum, std::int64_t maximum,
                               std::wstring_view where);

// As readSignedDecimal for an unsigned number no greater than `maximum`; a minus sign
// is refused with Exceptions::InvalidFormat "'<text>' in <where> is negative, an
// unsigned number is expected".
std::uint64_t readUnsignedDecimal(std::wstring_view text, std::uint64_t maximum,
                                  std::wstring_view where);

// The number at the start of `text` as a stream extraction into an `int` gives it,
// never failing: 0 when the text does not begin with a number, the nearest bound of
// `int` when the number lies beyond it.
int readIntLenient(std::wstring_view text) noexcept;

// True for the white space that a stream extraction skips (space, tab, line feed,
// vertical tab, form feed, carriage return).
constexpr bool isStreamWhiteSpace(wchar_t c) noexcept {
    return c == L' ' || (c >= L'\t' && c <= L'\r');
}

} // namespace Tessel::XMLBuilder
