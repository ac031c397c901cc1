/*
 * Converts text between UTF-8 and wide strings that hold one code point per element. Both
 * directions are strict: they stop with an exception that gives the position of the first bad
 * input, and return no partial result.
 */
#include "Tessel/Utils.h"

#include "Tessel/Exceptions.h"

namespace Tessel::Utils {

namespace {

// Excludes the surrogate range, whose values stand for no character by themselves.
bool isScalarValue(char32_t c) {
    return c <= lastCodePoint && (c < firstHighSurrogate || c > lastSurrogate);
}

} // namespace

std::wstring stringToWstring(std::string_view utf8) {
    std::wstring result;
    // Enough room, since each character takes at least one byte.
    result.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        // Unsigned, because a plain char may be negative for bytes from 0x80 up.
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = 0;
        char32_t c = 0;
        if (lead < 0x80) {
            length = 1;
            c = lead;
        } else if ((lead & 0xe0) == 0xc0) {
            length = 2;
            c = lead & 0x1f;
        } else if ((lead & 0xf0) == 0xe0) {
            length = 3;
            c = lead & 0x0f;
        } else if ((lead & 0xf8) == 0xf0) {
            length = 4;
            c = lead & 0x07;
        } else {
            // Catches a stray continuation byte (0x80 to 0xBF) and 0xF8 to 0xFF.
            TESSEL_THROW(Exceptions::InvalidFormat, L"invalid UTF-8 lead byte at offset " << i);
        }
        // Must come before the loop below, which indexes up to length - 1 bytes ahead.
        if (utf8.size() - i < length)
            TESSEL_THROW(Exceptions::InvalidFormat, L"truncated UTF-8 sequence at offset " << i);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xc0) != 0x80)
                TESSEL_THROW(Exceptions::InvalidFormat,
                             L"invalid UTF-8 continuation byte at offset " << i + k);
            // E2 82 AC builds up as 0x02, 0x82, 0x20AC.
            c = (c << 6) | (next & 0x3f);
        }
        // Indexed by sequence length. C0 80 decodes to 0, below the 0x80 that two bytes require,
        // and is refused.
        static constexpr char32_t smallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < smallestOfLength[length])
            TESSEL_THROW(Exceptions::InvalidFormat, L"over-long UTF-8 sequence at offset " << i);
        // Refuses ED A0 80, which decodes to the surrogate 0xD800, and F4 90 80 80, which gives
        // 0x110000.
        if (!isScalarValue(c))
            TESSEL_THROW(Exceptions::InvalidFormat,
                         L"UTF-8 sequence at offset " << i << L" is not a Unicode scalar value");
        result.push_back(static_cast<wchar_t>(c));
        i += length;
    }
    return result;
}

std::string wstringToString(std::wstring_view utf32) {
    std::string result;
    result.reserve(utf32.size());
    for (std::size_t i = 0; i < utf32.size(); ++i) {
        const auto c = static_cast<char32_t>(utf32[i]);
        // An unpaired surrogate kept by UTF16String therefore cannot be converted here.
        if (!isScalarValue(c))
            TESSEL_THROW(Exceptions::InvalidFormat,
                         L"character at position " << i << L" is not a Unicode scalar value");
        if (c < 0x80) {
            result.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            result.push_back(static_cast<char>(0xc0 | (c >> 6)));
            result.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        } else if (c < 0x10000) {
            // U+20AC becomes E2 82 AC: its top 4 bits, then two groups of 6.
            result.push_back(static_cast<char>(0xe0 | (c >> 12)));
            result.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
            result.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        } else {
            result.push_back(static_cast<char>(0xf0 | (c >> 18)));
            result.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3f)));
            result.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
            result.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        }
    }
    return result;
}

} // namespace Tessel::Utils
