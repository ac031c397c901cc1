/*
 * Converts between bytes and text of two hexadecimal digits per byte with dots between them. Both
 * directions first refuse any representation but the dotted one, and both rely on n bytes taking
 * exactly 3n - 1 characters. Printing gives lower case; parsing takes either case.
 */
#include "Tessel/Types/DottedHexadecimal.h"

#include "Tessel/Exceptions.h"
#include "Tessel/QuotedValue.h"

namespace Tessel::Types {

namespace {

constexpr wchar_t lowerDigits[] = L"0123456789abcdef";

void requireDottedHexadecimal(StringRepresentationEncodingType representation) {
    if (representation != DottedHexadecimal)
        TESSEL_THROW(Exceptions::InvalidFormat,
                     L"unsupported string representation " << representation);
}

} // namespace

int hexadecimalDigitValue(wchar_t c) noexcept {
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

std::wstring bytesToText(const std::uint8_t* bytes, std::size_t count,
                         StringRepresentationEncodingType representation) {
    requireDottedHexadecimal(representation);
    std::wstring text;
    // Without this return, count * 3 - 1 would wrap around to a huge size for no bytes.
    if (count == 0)
        return text;
    text.reserve(count * 3 - 1);
    for (std::size_t i = 0; i < count; ++i) {
        if (i != 0)
            text += L'.';
        text += lowerDigits[bytes[i] >> 4];
        text += lowerDigits[bytes[i] & 0x0F];
    }
    return text;
}

void textToBytes(std::wstring_view text, StringRepresentationEncodingType representation,
                 const wchar_t* typeName, std::uint8_t* bytes, std::size_t count) {
    requireDottedHexadecimal(representation);
    // The length test must come first: it guarantees that a second digit follows at each step of
    // three. For 2 bytes the text has 5 characters, with digits at 0, 1, 3 and 4 and a dot at 2. A
    // count of 0 is refused.
    const auto wellFormed = [&] {
        if (count == 0 || text.size() != count * 3 - 1)
            return false;
        for (std::size_t at = 0; at < text.size(); at += 3)
            if (hexadecimalDigitValue(text[at]) < 0 || hexadecimalDigitValue(text[at + 1]) < 0 ||
                (at + 2 < text.size() && text[at + 2] != L'.'))
                return false;
        return true;
    };
    // The whole text is checked before the first write, so a failure leaves the caller's bytes
    // untouched.
    if (!wellFormed())
        TESSEL_THROW(Exceptions::InvalidFormat,
                     Utils::quotedValue(text)
                         << L" is not a " << typeName << L" in representation 0 (" << count
                         << L" two-digit hexadecimal bytes separated by '.')");
    // The first digit gives the high half: "2f" becomes 2 << 4 | 15, which is 47.
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(hexadecimalDigitValue(text[i * 3]) << 4 |
                                             hexadecimalDigitValue(text[i * 3 + 1]));
}

} // namespace Tessel::Types
