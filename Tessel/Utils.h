#pragma once

// Conversions between the library's wide strings (UTF-32 code points) and narrow
// UTF-8 texts.

#include <string>
#include <string_view>

namespace Tessel::Utils {

// UTF-8 to UTF-32. Throws Exceptions::InvalidFormat naming the byte offset for a
// malformed sequence, an over-long form, a surrogate or a value above U+10FFFF.
std::wstring stringToWstring(std::string_view utf8);

// UTF-32 to UTF-8. Throws Exceptions::InvalidFormat naming the position of a
// surrogate or of a value above U+10FFFF.
std::string wstringToString(std::wstring_view utf32);

} // namespace Tessel::Utils
