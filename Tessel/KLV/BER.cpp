/*
 * Converts lengths to and from BER form. Encoding settles the octet count first, checks that the
 * value fits it, then fills the bytes from the last to the first. Both decoding entry points share
 * one decoder and differ in how they fetch the bytes after the first, from memory or from a
 * source. The source variant also adds the starting offset to error messages.
 */
#include "Tessel/KLV/BER.h"

#include "Tessel/DataIO/DataSink.h"
#include "Tessel/DataIO/DataSource.h"
#include "Tessel/Exceptions.h"

namespace Tessel::KLV {

namespace {

constexpr std::uint8_t longFormFlag = 0x80;
constexpr std::uint8_t maxOctetCount = 9;

// Whether `value` fits in the long form with `lengthBytes` bytes after the first.
bool fitsIn(std::uint64_t value, std::uint8_t lengthBytes) noexcept {
    // Eight bytes hold any 64-bit value, and testing that first avoids a shift by 64, which is
    // undefined. For one byte, 255 >> 8 is 0 and fits, while 256 >> 8 is 1 and does not.
    return lengthBytes >= 8 || value >> (8u * lengthBytes) == 0;
}

void requireFirstByte(std::uint64_t available) {
    if (available == 0)
        TESSEL_THROW(Exceptions::InvalidLength, L"BER length needs 1 bytes, only 0 remain");
}

// Decodes from the first byte and the bytes that follow it; `fetch(buffer, count)` must
// provide the `count` bytes after the first or throw.
template <typename Fetch>
BERLength decode(std::uint8_t first, std::uint64_t available, Fetch fetch) {
    // Below 0x80 the first byte is itself the length, so nothing is fetched.
    if (first < longFormFlag)
        return {first, 1};
    const std::uint8_t lengthBytes = first & 0x7Fu;
    if (lengthBytes == 0)
        TESSEL_THROW(Exceptions::InvalidFormat, L"indefinite BER length");
    // This check also bounds the fetch below to the eight bytes of the local buffer.
    if (lengthBytes + 1u > maxOctetCount)
        TESSEL_THROW(Exceptions::InvalidFormat,
                     L"BER length of " << lengthBytes + 1u << L" octets is longer than 9");
    // The available count includes the first byte, hence the added one. For 0x82, three bytes must
    // be available in all.
    if (available < lengthBytes + 1u)
        TESSEL_THROW(Exceptions::InvalidLength, L"BER length needs " << lengthBytes + 1u
                                                                     << L" bytes, only "
                                                                     << available << L" remain");
    std::uint8_t bytes[8];
    fetch(bytes, lengthBytes);
    std::uint64_t value = 0;
    // For the bytes 82 01 00, the value goes from 0 to 1 and then to 1 << 8 | 0, which is 256,
    // with an octet count of 3.
    for (std::uint8_t i = 0; i < lengthBytes; ++i)
        value = value << 8 | bytes[i];
    return {value, static_cast<std::uint8_t>(lengthBytes + 1u)};
}

} // namespace

std::uint8_t minimalBEROctetCount(std::uint64_t value) noexcept {
    if (value < longFormFlag)
        return 1;
    std::uint8_t lengthBytes = 1;
    // The loop ends at eight at the latest, because fitsIn accepts every value there. For 300 it
    // stops at two length bytes, giving three octets.
    while (!fitsIn(value, lengthBytes))
        ++lengthBytes;
    return static_cast<std::uint8_t>(lengthBytes + 1u);
}

std::vector<std::uint8_t> encodeBERLength(std::uint64_t value, std::uint8_t octetCount) {
    if (octetCount == 0)
        octetCount = minimalBEROctetCount(value);
    // One octet means the short form, which leaves seven bits for the value. Longer counts give up
    // one octet to the prefix, so 200 is refused in one octet but fits in two. A count larger than
    // needed is allowed and is padded with leading zeros.
    const bool fits = octetCount == 1
                          ? value < longFormFlag
                          : octetCount <= maxOctetCount &&
                                fitsIn(value, static_cast<std::uint8_t>(octetCount - 1));
    if (!fits)
        TESSEL_THROW(Exceptions::InvalidLength,
                     L"a BER length of " << octetCount << L" octets cannot code " << value);
    if (octetCount == 1)
        return {static_cast<std::uint8_t>(value)};
    std::vector<std::uint8_t> coded(octetCount);
    coded[0] = static_cast<std::uint8_t>(longFormFlag | (octetCount - 1u));
    // Low bytes go in from the end, and index 0 is left alone because it holds the prefix. Coding
    // 300 in four octets gives 83 00 01 2c.
    for (std::size_t i = octetCount; i-- > 1;) {
        coded[i] = static_cast<std::uint8_t>(value & 0xFFu);
        value >>= 8;
    }
    return coded;
}

void writeBERLength(DataIO::DataSink& sink, std::uint64_t value, std::uint8_t octetCount) {
    const std::vector<std::uint8_t> coded = encodeBERLength(value, octetCount);
    sink.write(coded.data(), coded.size());
}

BERLength decodeBERLength(const std::uint8_t* bytes, std::size_t available) {
    requireFirstByte(available);
    return decode(bytes[0], available, [bytes](std::uint8_t* out, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            out[i] = bytes[1 + i];
    });
}

BERLength readBERLength(DataIO::DataSource& source) {
    // The start is saved before reading, since the position has moved by the time a handler
    // reports it.
    const std::uint64_t start = source.position();
    try {
        // Taken before the first byte is consumed, because decode expects a count that includes
        // that byte. If decode then fails, the first byte stays consumed.
        const std::uint64_t remaining = source.remaining();
        requireFirstByte(remaining);
        std::uint8_t first = 0;
        source.read(&first, 1);
        return decode(first, remaining,
                      [&source](std::uint8_t* out, std::size_t count) { source.read(out, count); });
    } catch (const Exceptions::InvalidFormat& e) {
        TESSEL_THROW(Exceptions::InvalidFormat, e.message() << L" at offset " << start);
    } catch (const Exceptions::InvalidLength& e) {
        TESSEL_THROW(Exceptions::InvalidLength, e.message() << L" at offset " << start);
    }
}

} // namespace Tessel::KLV
