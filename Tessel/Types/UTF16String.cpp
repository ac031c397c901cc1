#include "Tessel/Types/UTF16String.h"

#include "Tessel/DataIO/BigEndian.h"
#include "Tessel/Exceptions.h"
#include "Tessel/KLV/Value.h"

#include <vector>

namespace Tessel::Types {

namespace {

constexpr std::uint32_t highSurrogateFirst = 0xD800;
constexpr std::uint32_t lowSurrogateFirst = 0xDC00;
constexpr std::uint32_t lowSurrogateLast = 0xDFFF;
constexpr std::uint32_t lastCodePoint = 0x10FFFF;

bool isHighSurrogate(std::uint32_t unit) noexcept {
    return unit >= highSurrogateFirst && unit < lowSurrogateFirst;
}
bool isLowSurrogate(std::uint32_t unit) noexcept {
    return unit >= lowSurrogateFirst && unit <= lowSurrogateLast;
}

std::size_t codeUnitCount(const std::wstring& text) noexcept {
    std::size_t count = text.size();
    for (wchar_t c : text)
        if (static_cast<std::uint32_t>(c) > 0xFFFF)
            ++count;
    return count;
}

} // namespace

UTF16String::UTF16String(const std::wstring& value) : value_(value) {
    for (std::size_t i = 0; i < value_.size(); ++i)
        if (static_cast<std::uint32_t>(value_[i]) > lastCodePoint)
            TESSEL_THROW(Exceptions::InvalidFormat,
                         L"character U+" << std::hex << std::uppercase
                                         << static_cast<std::uint32_t>(value_[i]) << std::dec
                                         << L" at position " << i << L" is not Unicode");
    serializedSize_ = 2 * codeUnitCount(value_);
}

UTF16String::UTF16String(DataIO::DataSource& source, std::size_t size) : serializedSize_(size) {
    if (size % 2 != 0)
        TESSEL_THROW(Exceptions::InvalidLength,
                     L"a UTF16String value takes an even number of bytes, not " << size);
    const KLV::Value klvBytes(source, size);
    const std::vector<std::uint8_t>& bytes = klvBytes.bytes();
    value_.reserve(size / 2);
    for (std::size_t i = 0; i < size; i += 2) {
        const std::uint32_t unit = std::uint32_t{bytes[i]} << 8 | bytes[i + 1];
        const std::uint32_t next =
            i + 3 < size ? std::uint32_t{bytes[i + 2]} << 8 | bytes[i + 3] : 0;
        if (isHighSurrogate(unit) && isLowSurrogate(next)) {
            value_ += static_cast<wchar_t>(0x10000 + ((unit - highSurrogateFirst) << 10) +
                                           (next - lowSurrogateFirst));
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
        if (codePoint > 0xFFFF) {
            put(highSurrogateFirst + ((codePoint - 0x10000) >> 10));
            put(lowSurrogateFirst + ((codePoint - 0x10000) & 0x3FF));
        } else {
            put(codePoint);
        }
    }
    sink.write(bytes.data(), bytes.size());
}

} // namespace Tessel::Types
