/*
 * Reads decimal numbers from the start of a text without using a stream. One scanner collects
 * sign, magnitude and overflow, and the public readers differ in what they make of these: two
 * check bounds and throw with the text and its place in the message, the third clamps and never
 * fails. Trailing characters are ignored by all three.
 */
#include "XMLBuilder/FromXMLNumberText.h"

#include "Tessel/Exceptions.h"

#include <limits>

namespace Tessel::XMLBuilder {

namespace {

// The sign and magnitude of the number at the start of a text, or no digits.
struct DecimalPrefix {
    bool negative = false;
    bool hasDigits = false;
    bool overflow = false; // the magnitude does not fit 64 bits
    // Meaningful only while overflow is false; after an overflow it holds a leftover value.
    std::uint64_t magnitude = 0;
};

DecimalPrefix scanDecimal(std::wstring_view text) noexcept {
    DecimalPrefix result;
    std::size_t position = 0;
    while (position < text.size() && isStreamWhiteSpace(text[position]))
        ++position;
    if (position < text.size() && (text[position] == L'+' || text[position] == L'-')) {
        result.negative = text[position] == L'-';
        ++position;
    }
    constexpr std::uint64_t limit = std::numeric_limits<std::uint64_t>::max();
    for (; position < text.size() && text[position] >= L'0' && text[position] <= L'9'; ++position) {
        result.hasDigits = true;
        const auto digit = static_cast<std::uint64_t>(text[position] - L'0');
        // Tests before multiplying, so the arithmetic cannot wrap. With a magnitude of
        // 1844674407370955161, digit 5 still fits and gives the 64-bit maximum, while digit 6
        // lowers the quotient to 1844674407370955160 and sets the flag. The flag stays set through
        // the remaining digits.
        if (result.magnitude > (limit - digit) / 10)
            result.overflow = true;
        else
            result.magnitude = result.magnitude * 10 + digit;
    }
    return result;
}

DecimalPrefix scanNumber(std::wstring_view text, std::wstring_view where) {
    const DecimalPrefix prefix = scanDecimal(text);
    if (!prefix.hasDigits)
        TESSEL_THROW(Exceptions::InvalidFormat,
                     L"'" << text << L"' in " << where << L" is not a decimal number");
    return prefix;
}

} // namespace

std::int64_t readSignedDecimal(std::wstring_view text, std::int64_t minimum, std::int64_t maximum,
                               std::wstring_view where) {
    const DecimalPrefix prefix = scanNumber(text, where);
    // The magnitude of the lowest int64 is one above the highest.
    constexpr auto highestMagnitude =
        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // A minus sign allows one more: 9223372036854775808 passes as a negative number and fails as a
    // positive one. The caller's bounds are applied only after this, once the value fits the type.
    bool inRange =
        !prefix.overflow && prefix.magnitude <= highestMagnitude + (prefix.negative ? 1 : 0);
    std::int64_t value = 0;
    if (inRange) {
        // Negation is done unsigned, where wrapping is defined; negating the lowest value's
        // magnitude as a signed number would overflow.
        value = prefix.negative ? static_cast<std::int64_t>(0 - prefix.magnitude)
                                : static_cast<std::int64_t>(prefix.magnitude);
        inRange = value >= minimum && value <= maximum;
    }
    if (!inRange)
        TESSEL_THROW(Exceptions::InvalidFormat, L"'" << text << L"' in " << where
                                                     << L" is out of range (" << minimum << L" to "
                                                     << maximum << L")");
    return value;
}

std::uint64_t readUnsignedDecimal(std::wstring_view text, std::uint64_t maximum,
                                  std::wstring_view where) {
    const DecimalPrefix prefix = scanNumber(text, where);
    // The sign alone decides, so "-0" is refused as well, and a negative number too large for 64
    // bits gets this message rather than the range one.
    if (prefix.negative)
        TESSEL_THROW(Exceptions::InvalidFormat,
                     L"'" << text << L"' in " << where
                          << L" is negative, an unsigned number is expected");
    if (prefix.overflow || prefix.magnitude > maximum)
        TESSEL_THROW(Exceptions::InvalidFormat, L"'" << text << L"' in " << where
                                                     << L" is out of range (0 to " << maximum
                                                     << L")");
    return prefix.magnitude;
}

int readIntLenient(std::wstring_view text) noexcept {
    const DecimalPrefix prefix = scanDecimal(text);
    if (!prefix.hasDigits)
        return 0;
    constexpr auto highest = static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    // The negation runs in 64 bits so that the magnitude highest + 1 can be negated. With a 32-bit
    // int, "-2147483648" is converted exactly and "-2147483649" is clamped to the same value.
    if (prefix.negative)
        return prefix.overflow || prefix.magnitude > highest + 1
                   ? std::numeric_limits<int>::min()
                   : static_cast<int>(-static_cast<std::int64_t>(prefix.magnitude));
    return prefix.overflow || prefix.magnitude > highest ? std::numeric_limits<int>::max()
                                                         : static_cast<int>(prefix.magnitude);
}

} // namespace Tessel::XMLBuilder
