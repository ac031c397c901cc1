#pragma once

// Conversions between the library's wide strings (UTF-32 code points) and narrow
// UTF-8 texts, and the surrogate arithmetic of UTF-16 that the UTF-16 codecs share.

#include <string>
#include <string_view>
#include <utility>

namespace Tessel::Utils {

constexpr char32_t firstHighSurrogate = 0xD800;
constexpr char32_t firstLowSurrogate = 0xDC00;
constexpr char32_t lastSurrogate = 0xDFFF;
constexpr char32_t firstSupplementary = 0x10000;
constexpr char32_t lastCodePoint = 0x10FFFF;

constexpr bool isHighSurrogate(char32_t unit) noexcept {
    return unit >= firstHighSurrogate && unit < firstLowSurrogate;
}
constexpr bool isLowSurrogate(char32_t unit) noexcept {
    return unit >= firstLowSurrogate && unit <= lastSurrogate;
}
// The code point a high and a low surrogate stand for.
constexpr char32_t combineSurrogates(char32_t high, char32_t low) noexcept {
    return firstSupplementary + ((high - firstHighSurrogate) << 10) + (low - firstLowSurrogate);
}
// The high and low surrogates of a code point above U+FFFF.
constexpr std::pair<char16_t, char16_t> surrogatesOf(char32_t codePoint) noexcept {
    const char32_t offset = codePoint - firstSupplementary;
    return {static_cast<char16_t>(firstHighSurrogate + (offset >> 10)),
            static_cast<char16_t>(firstLowSurrogate + (offset & 0x3FF))};
}

// UTF-8 to UTF-32. Throws Exceptions::InvalidFormat naming the byte offset for a
// malformed sequence, an over-long form, a surrogate or a value above U+10FFFF.
std::wstring stringToWstring(std::string_view utf8);

// UTF-32 to UTF-8. Throws Exceptions::InvalidFormat naming the position of a
// surrogate or of a value above U+10FFFF.
std::string wstringToString(std::wstring_view utf32);

} // namespace Tessel::Utils
