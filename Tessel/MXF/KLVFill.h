#pragma once

// KLV fill items: the padding that keeps header metadata and essence on the byte
// positions a file's KAG asks for, and the sizes a region can take when what it holds
// is padded with one fill item.

#include <cstdint>

namespace Tessel::DataIO {
class DataSink;
}

namespace Tessel::MXF {

// The smallest fill item: its key and a one-byte length of 0.
constexpr std::uint64_t minimumFillSize = 16 + 1;

// Whether `size` bytes can be filled exactly: with nothing (0) or with one fill item.
constexpr bool isFillableSize(std::uint64_t size) noexcept {
    return size == 0 || size >= minimumFillSize;
}

// Writes one fill item of exactly `size` bytes (key, BER length, zero value bytes), or
// nothing for 0. Throws Exceptions::Assertion when isFillableSize(size) does not hold,
// and fails as the sink does.
void writeFill(DataIO::DataSink& sink, std::uint64_t size);

// The size a region of `oldSize` bytes takes to hold `content` bytes and one fill item
// after them: `oldSize` grown by the fewest whole multiples of `alignment` (a KAG; 0
// counts as 1) that leave a fillable remainder. Equal to `oldSize` when the content
// fits there.
std::uint64_t paddedRegionSize(std::uint64_t content, std::uint64_t oldSize,
                               std::uint64_t alignment) noexcept;

// The fillable size congruent to `target` modulo `alignment` (0 counts as 1) closest
// above it, and not below 0: the fill that keeps what follows it on the grid it sat on
// when `target` bytes were free there. `target` may be negative.
std::uint64_t alignedFillSize(std::int64_t target, std::uint64_t alignment) noexcept;

} // namespace Tessel::MXF
