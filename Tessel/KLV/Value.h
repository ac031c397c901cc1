#pragma once

// The value bytes of a KLV triplet, owned.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tessel::DataIO {
class DataSink;
class DataSource;
} // namespace Tessel::DataIO

namespace Tessel::KLV {

class Value {
public:
    Value() = default;
    explicit Value(std::vector<std::uint8_t> bytes) noexcept : bytes_(std::move(bytes)) {}
    // Copies `count` bytes from `bytes` (which may be null when `count` is 0).
    Value(const std::uint8_t* bytes, std::size_t count);
    // Reads the next `count` bytes of `source`. Throws Exceptions::InvalidLength
    // "cannot read N bytes at offset O: only R remain" (checked before anything is
    // allocated) when fewer remain.
    Value(DataIO::DataSource& source, std::uint64_t count);

    // The bytes (valid while the value lives and is not changed); may be null when empty.
    const std::uint8_t* rawData() const noexcept { return bytes_.data(); }
    std::size_t serializedSize() const noexcept { return bytes_.size(); }
    const std::vector<std::uint8_t>& bytes() const noexcept { return bytes_; }

    // Writes the bytes; fails as DataSink::write does.
    void write(DataIO::DataSink& sink) const;

    friend bool operator==(const Value& a, const Value& b) noexcept { return a.bytes_ == b.bytes_; }
    friend bool operator!=(const Value& a, const Value& b) noexcept { return a.bytes_ != b.bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace Tessel::KLV
