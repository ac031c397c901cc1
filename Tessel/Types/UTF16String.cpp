/*
 * Converts between a wide string with one element per character and big-endian UTF-16 bytes. Both
 * constructors set the byte count along with the text, so serializedSize needs no second pass and
 * write can reserve its buffer exactly.
 */
#include "Tessel/Types/UTF16String.h"

#include "Tessel/DataIO/BigEndian.h"
#include "Tessel/Exceptions.h"
#include "Tessel/KLV/Value.h"
#include "Tessel/Utils.h"

#include <vector>

namespace Tessel::Types {

namespace {

// A character above U+FFFF counts twice: "A" followed by U+1F600 gives 3 units, hence 6 bytes.
std::size_t codeUnitCount(const std::wstring& text) noexcept {
    std::size_t count = text.size();
    for (wchar_t c : text)
        if (static_cast<std::uint32_t>(c) > 0xFFFF)
            ++count;
    return count;
}

} // namespace

UTF16String::UTF16String(const std::wstring& value) : value_(value) {
    // Runs before the size is computed, and ensures that write splits only real code points into
    // surrogates.
    for (std::size_t i = 0; i < value_.size(); ++i)
        if (static_cast<char32_t>(value_[i]) > Utils::lastCodePoint)
            TESSEL_THROW(Exceptions::InvalidFormat,
                         L"character U+" << std::hex << std::uppercase
                                         << static_cast<std::uint32_t>(value_[i]) << std::dec
                                         << L" at position " << i << L" is not Unicode");
    serializedSize_ = 2 * codeUnitCount(value_);
}

// The given size stays right for the decoded text, because a pair is written as two units again
// and a lone surrogate as one.
UTF16String::UTF16String(DataIO::DataSource& source, std::size_t size) : serializedSize_(size) {
    if (size % 2 != 0)
        TESSEL_THROW(Exceptions::InvalidLength,
                     L"a UTF16String value takes an even number of bytes, not " << size);
    const KLV::Value klvBytes(source, size);
    const std::vector<std::uint8_t>& bytes = klvBytes.bytes();
    // An upper bound, as each pair shrinks to one character.
    value_.reserve(size / 2);
    for (std::size_t i = 0; i < size; i += 2) {
        const char32_t unit = char32_t{bytes[i]} << 8 | bytes[i + 1];
        // With no full unit left, next is 0, which is no low surrogate, so a high surrogate at the
        // end is kept alone.
        const char32_t next = i + 3 < size ? char32_t{bytes[i + 2]} << 8 | bytes[i + 3] : 0;
        if (Utils::isHighSurrogate(unit) && Utils::isLowSurrogate(next)) {
            value_ += static_cast<wchar_t>(Utils::combineSurrogates(unit, next));
            // Together with the loop's own step this skips four bytes: D8 3D DE 00 yields the
            // single character U+1F600.
            i += 2;
        } else {
            value_ += static_cast<wchar_t>(unit);
        }
    }
}

void UTF16String::write(DataIO::DataSink& sink) const {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(serializedSize_);
    const auto put = [&bytes](std::uint32_t unit) {
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    };
    for (wchar_t c : value_) {
        const auto codePoint = static_cast<std::uint32_t>(c);
        if (codePoint >= Utils::firstSupplementary) {
            const auto [high, low] = Utils::surrogatesOf(codePoint);
            put(high);
            put(low);
        } else {
            // Unpaired surrogates also take this branch and go out unchanged.
            put(codePoint);
        }
    }
    sink.write(bytes.data(), bytes.size());
}

} // namespace Tessel::Types
