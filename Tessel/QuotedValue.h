#pragma once

// Values quoted in messages, made safe for a message of one line: whatever a file
// holds (newlines, terminal control sequences, megabytes of text) shows as a short
// escaped excerpt.

#include <cstddef>
#include <string>
#include <string_view>

namespace Tessel::Utils {

// Characters of a value shown before it is cut.
constexpr std::size_t longestQuotedValue = 200;

// `value` between single quotes: a backslash doubled; newline, carriage return and tab
// as \n, \r and \t; every other control character (C0, DEL, C1), the line and
// paragraph separators and anything that is no Unicode scalar value as \u{XXXX}; cut
// after longestQuotedValue characters with "..." and the full length:
// 'abc...' (10000000 characters). Never throws but std::bad_alloc.
std::wstring quotedValue(std::wstring_view value);

// The same for a UTF-8 text; a byte that is not part of valid UTF-8 shows as \xNN.
std::string quotedValue(std::string_view utf8);

// `message` on one line: its control characters escaped as quotedValue() escapes them,
// nothing cut. For the last step before a message is printed.
std::string oneLine(std::string_view message);

} // namespace Tessel::Utils
