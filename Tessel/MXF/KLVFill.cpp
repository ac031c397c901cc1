/*
 * Writes KLV fill items of an exact total size and computes sizes that one fill item can pad. A
 * key and a one-byte length already take 17 bytes, so a gap of 1 to 16 cannot be filled. Both size
 * functions therefore grow their result by whole alignment steps until the gap is 0 or at least
 * 17, the rule writeFill asserts.
 */
#include "Tessel/MXF/KLVFill.h"

#include "Tessel/DataIO/DataSink.h"
#include "Tessel/Exceptions.h"
#include "Tessel/KLV/BER.h"
#include "Tessel/KLV/Key.h"

#include <algorithm>
#include <vector>

namespace Tessel::MXF {

namespace {

// 06.0e.2b.34.01.01.01.02.03.01.02.10.01.00.00.00, as ST 377-1 writers use it.
const KLV::Key& fillKey() {
    static const KLV::Key key(KLV::Key::Bytes{0x06, 0x0e, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x02, 0x03,
                                              0x01, 0x02, 0x10, 0x01, 0x00, 0x00, 0x00});
    return key;
}

// The octet count of the fill's length: short form for small values, then the four-
// and nine-byte long forms; one of them codes every fillable size.
std::uint8_t lengthOctetCount(std::uint64_t size) noexcept {
    // A size of 0 has returned before this, so the subtraction cannot wrap. 144 bytes leave a
    // value of 127 and take the short form; 145 take four length bytes and a value of 125.
    if (size - minimumFillSize <= 0x7f)
        return 1;
    if (size - 16 - 4 <= 0xffffff)
        return 4;
    return 9;
}

std::uint64_t ceilingDivide(std::uint64_t value, std::uint64_t divisor) noexcept {
    return (value + divisor - 1) / divisor;
}

} // namespace

void writeFill(DataIO::DataSink& sink, std::uint64_t size) {
    TESSEL_ASSERT(isFillableSize(size));
    if (size == 0)
        return;
    const auto octets = lengthOctetCount(size);
    fillKey().write(sink);
    KLV::writeBERLength(sink, size - 16 - octets, octets);
    static const std::vector<std::uint8_t> zeros(1 << 16, 0);
    for (auto remaining = size - 16 - octets; remaining > 0;) {
        const auto count =
            static_cast<std::size_t>(std::min<std::uint64_t>(remaining, zeros.size()));
        sink.write(zeros.data(), count);
        remaining -= count;
    }
}

std::uint64_t paddedRegionSize(std::uint64_t content, std::uint64_t oldSize,
                               std::uint64_t alignment) noexcept {
    const auto step = std::max<std::uint64_t>(alignment, 1);
    auto size = oldSize;
    if (content > size)
        size += ceilingDivide(content - size, step) * step;
    // With content 1020, old size 512 and alignment 512, the size is now 1024 and 4 bytes are
    // spare; 13 more are needed, so one further step gives 1536.
    if (!isFillableSize(size - content))
        size += ceilingDivide(minimumFillSize - (size - content), step) * step;
    return size;
}

std::uint64_t alignedFillSize(std::int64_t target, std::uint64_t alignment) noexcept {
    const auto step = static_cast<std::int64_t>(std::max<std::uint64_t>(alignment, 1));
    // A negative target has a negative remainder in C++, so the step is added back: -5 on a grid
    // of 16 gives 11, which the loop raises to 27.
    auto size = ((target % step) + step) % step;
    if (target > size)
        size = target;
    while (!isFillableSize(static_cast<std::uint64_t>(size)))
        size += step;
    return static_cast<std::uint64_t>(size);
}

} // namespace Tessel::MXF
