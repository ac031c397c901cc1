/*
 * Converts text between UTF-16 and wide strings with one code point per character. Both UTF-16
 * readers share one decoding loop and differ in the callback that handles an unpaired surrogate:
 * the strict conversion throws, the diagnostic one substitutes a character. The string class
 * builds its wide form first and derives the UTF-16 form from it, so malformed input fails in the
 * constructor.
 */
#include "XMLUtils/UnicodeString.h"

#include "Tessel/Exceptions.h"
#include "Tessel/Utils.h"

#include <cstdint>
#include <iomanip>

namespace Tessel::XMLUtils {

namespace {

using Utils::firstHighSurrogate;
using Utils::firstSupplementary;
using Utils::isHighSurrogate;
using Utils::isLowSurrogate;
using Utils::lastCodePoint;
using Utils::lastSurrogate;

// Code points in the usual U+XXXX notation, for error messages.
struct CodePoint {
    char32_t value;
};

std::wostream& operator<<(std::wostream& stream, CodePoint codePoint) {
    // Hex and the fill character persist on a stream; without restoring them, the position that
    // follows in the same message would print in hexadecimal.
    const auto flags = stream.flags();
    const auto fill = stream.fill();
    stream << L"U+" << std::uppercase << std::hex << std::setw(4) << std::setfill(L'0')
           << static_cast<std::uint32_t>(codePoint.value);
    stream.flags(flags);
    stream.fill(fill);
    return stream;
}

[[noreturn]] void rejectUnpairedSurrogate(char32_t unit, std::size_t position) {
    TESSEL_THROW(Exceptions::InvalidFormat, L"unpaired surrogate " << CodePoint{unit}
                                                                   << L" at position " << position
                                                                   << L" of a UTF-16 text");
}

// Decodes UTF-16; `unpairedSurrogate(unit, position)` gives the character that stands
// for an unpaired surrogate, or throws.
template <typename UnpairedSurrogate>
std::wstring decodeUtf16(std::u16string_view utf16, UnpairedSurrogate unpairedSurrogate) {
    std::wstring result;
    result.reserve(utf16.size());
    for (std::size_t position = 0; position < utf16.size(); ++position) {
        const char32_t unit = utf16[position];
        // The length test comes first, so a high surrogate at the very end is not read past. The
        // units D83D DE00 give U+1F600; a high surrogate without a low one after it is consumed
        // alone, and the next unit is decoded on its own.
        if (isHighSurrogate(unit) && position + 1 < utf16.size() &&
            isLowSurrogate(utf16[position + 1])) {
            const char32_t low = utf16[++position];
            result.push_back(static_cast<wchar_t>(Utils::combineSurrogates(unit, low)));
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            result.push_back(unpairedSurrogate(unit, position));
        } else {
            result.push_back(static_cast<wchar_t>(unit));
        }
    }
    return result;
}

} // namespace

std::u16string utf32ToUtf16(std::wstring_view utf32) {
    std::u16string result;
    result.reserve(utf32.size());
    for (std::size_t position = 0; position < utf32.size(); ++position) {
        const auto value = static_cast<char32_t>(utf32[position]);
        // A negative wchar_t becomes a value far above U+10FFFF in the cast, so it is refused here
        // too.
        if (value > lastCodePoint || (value >= firstHighSurrogate && value <= lastSurrogate))
            TESSEL_THROW(Exceptions::InvalidFormat, L"invalid code point "
                                                        << CodePoint{value} << L" at position "
                                                        << position << L" of a wide text");
        if (value < firstSupplementary) {
            result.push_back(static_cast<char16_t>(value));
        } else {
            const auto [high, low] = Utils::surrogatesOf(value);
            result.push_back(high);
            result.push_back(low);
        }
    }
    return result;
}

std::wstring utf16ToUtf32(std::u16string_view utf16) {
    // The return type is spelled out because the body never returns a value; it would otherwise be
    // deduced as void, which decodeUtf16 cannot append.
    return decodeUtf16(utf16, [](char32_t unit, std::size_t position) -> wchar_t {
        rejectUnpairedSurrogate(unit, position);
    });
}

UnicodeString::UnicodeString(const char* utf8)
    : wide_(Utils::stringToWstring(utf8 != nullptr ? std::string_view(utf8) : std::string_view())),
      utf16_(utf32ToUtf16(wide_)) {
}

UnicodeString::UnicodeString(const wchar_t* utf32)
    : wide_(utf32 != nullptr ? utf32 : L""), utf16_(utf32ToUtf16(wide_)) {
}

void utf16ToWstring(const XMLCh* source, std::wstring& target) {
    // The conversion finishes before the assignment, which is what keeps the target intact when it
    // throws.
    target = source != nullptr ? utf16ToUtf32(source) : std::wstring();
}

std::wstring diagnosticText(const XMLCh* message) {
    if (message == nullptr)
        return std::wstring();
    return decodeUtf16(message, [](char32_t, std::size_t) { return L'\uFFFD'; });
}

} // namespace Tessel::XMLUtils
