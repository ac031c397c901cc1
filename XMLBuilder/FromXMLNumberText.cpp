/*
 * Turns the text of numbers and Booleans into values, refusing whatever does not fit exactly.
 * scanDecimal splits a text into sign and 64-bit magnitude without throwing. The signed and
 * unsigned readers share it, apply their own limits and fail through throwRangeFault, which names
 * the text, its place and the allowed range.
 */
#include "XMLBuilder/FromXMLNumberText.h"

#include "Tessel/Exceptions.h"
#include "Tessel/QuotedValue.h"
#include "Tessel/Utils.h"

#include <optional>

namespace Tessel::XMLBuilder {

namespace {

// The sign and magnitude of a number text.
struct Decimal {
    bool negative = false;
    bool overflow = false; // the magnitude does not fit 64 bits
    // Meaningless once overflow is set, so readers must test that flag first.
    std::uint64_t magnitude = 0;
};

// The number that the whole of `text` holds; nothing when the text is no number.
std::optional<Decimal> scanDecimal(std::wstring_view text) noexcept {
    text = trimWhiteSpace(text);
    Decimal result;
    std::size_t position = 0;
    if (position < text.size() && (text[position] == L'+' || text[position] == L'-')) {
        result.negative = text[position] == L'-';
        ++position;
    }
    // Catches an empty text, one of white space only and a lone sign.
    if (position == text.size())
        return std::nullopt;
    constexpr std::uint64_t limit = std::numeric_limits<std::uint64_t>::max();
    for (; position < text.size(); ++position) {
        if (text[position] < L'0' || text[position] > L'9')
            return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(text[position] - L'0');
        // Tested before multiplying, so the magnitude never wraps. With 1844674407370955161 read
        // so far, a digit 5 still fits and gives the highest 64-bit value, while a 6 sets
        // overflow. The scan then goes on, so that a stray letter further along still makes the
        // text no number rather than one out of range.
        if (result.magnitude > (limit - digit) / 10)
            result.overflow = true;
        else
            result.magnitude = result.magnitude * 10 + digit;
    }
    return result;
}

// Throws Exceptions::InvalidFormat "'<text>' in <where> <fault> (<minimum> to <maximum>)".
template <typename Bound>
[[noreturn]] void throwRangeFault(std::wstring_view text, std::wstring_view where,
                                  const wchar_t* fault, Bound minimum, Bound maximum) {
    TESSEL_THROW(Exceptions::InvalidFormat, Utils::quotedValue(text)
                                                << L" in " << where << L" " << fault << L" ("
                                                << minimum << L" to " << maximum << L")");
}

} // namespace

// The result is a view into the caller's text and is valid only as long as that text.
std::wstring_view trimWhiteSpace(std::wstring_view text) noexcept {
    while (!text.empty() && isStreamWhiteSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isStreamWhiteSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

std::int64_t readSignedDecimal(std::wstring_view text, std::int64_t minimum, std::int64_t maximum,
                               std::wstring_view where) {
    const std::optional<Decimal> number = scanDecimal(text);
    if (!number)
        throwRangeFault(text, where, L"is not a decimal number", minimum, maximum);
    // The magnitude of the lowest int64 is one above the highest.
    constexpr auto highestMagnitude =
        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // Allows 9223372036854775807 without a minus sign and 9223372036854775808 with one.
    if (number->overflow || number->magnitude > highestMagnitude + (number->negative ? 1 : 0))
        throwRangeFault(text, where, L"is out of range", minimum, maximum);
    // The negation is done unsigned, because the lowest int64 has no positive counterpart: for 5
    // it wraps to 2^64 - 5, which the cast turns into -5.
    const std::int64_t value = number->negative ? static_cast<std::int64_t>(0 - number->magnitude)
                                                : static_cast<std::int64_t>(number->magnitude);
    // Applies the caller's narrower limits: 200 passes the 64-bit test but fails here for a range
    // of -128 to 127.
    if (value < minimum || value > maximum)
        throwRangeFault(text, where, L"is out of range", minimum, maximum);
    return value;
}

std::uint64_t readUnsignedDecimal(std::wstring_view text, std::uint64_t maximum,
                                  std::wstring_view where) {
    const std::optional<Decimal> number = scanDecimal(text);
    if (!number)
        throwRangeFault(text, where, L"is not a decimal number", std::uint64_t{0}, maximum);
    // A minus sign is accepted only before zero: "-0" gives 0, "-1" is out of range.
    if (number->overflow || number->magnitude > maximum ||
        (number->negative && number->magnitude != 0))
        throwRangeFault(text, where, L"is out of range", std::uint64_t{0}, maximum);
    return number->magnitude;
}

bool readBoolean(std::wstring_view text, std::wstring_view where) {
    const std::wstring_view word = trimWhiteSpace(text);
    // Letter case and form must match exactly, so "True" and "01" are refused.
    if (word == L"1" || word == L"true")
        return true;
    if (word == L"0" || word == L"false")
        return false;
    TESSEL_THROW(Exceptions::InvalidFormat,
                 Utils::quotedValue(text) << L" in " << where << L" is not a Boolean (0 or 1)");
}

} // namespace Tessel::XMLBuilder
