#pragma once

// A batch of 16-byte labels in KLV form: item count and item size (two 32-bit
// big-endian numbers), then the labels.

#include "Tessel/KLV/Key.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Tessel::DataIO {
class DataSink;
}

namespace Tessel::MXF {

// Decodes the batch at the start of the `length` bytes at `bytes` (file offset
// `offset`); bytes after it are ignored; `what` names it in messages. Throws
// Exceptions::InvalidLength "<what> at offset O: ..." when the header is cut short or
// count × size exceeds the bytes that follow it, Exceptions::InvalidFormat "<what> at offset O:
// items of N bytes, a label has 16" for another item size (a batch of no items may give any item
// size).
std::vector<KLV::Key> decodeLabelBatch(const std::uint8_t* bytes, std::size_t length,
                                       std::uint64_t offset, const std::wstring& what);

std::size_t labelBatchSize(const std::vector<KLV::Key>& labels) noexcept;
// Writes the batch; fails as DataSink::write does.
void writeLabelBatch(DataIO::DataSink& sink, const std::vector<KLV::Key>& labels);

} // namespace Tessel::MXF
