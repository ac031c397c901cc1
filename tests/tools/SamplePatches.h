#pragma once

// Damage done to the bytes of a sample MXF file in a test: local set items and primer
// entries found by their bytes, primer entries taken away or given another label.

#include <cstddef>
#include <cstdint>
#include <string>

namespace mxfxml::testing {

// The offset of the first local set item of the file with `tag` whose value begins
// with `start`; fails the test (and gives 0) when there is none.
std::size_t itemOffset(const std::string& file, std::uint16_t tag, const std::string& start);

// The offset of the first item of a described set that the file's primer maps to `tag`;
// fails the test when there is none.
std::size_t itemOffsetByPrimer(const std::string& file, std::uint16_t tag);

// The whole item (tag, length, value) at `offset`.
std::string itemAt(const std::string& file, std::size_t offset);

// The offset of the primer pack's entry for `tag`; fails the test without one.
std::size_t primerEntryOffset(const std::string& file, std::uint16_t tag);

// The primer's entry for `tag` moved to the unused tag 0x8f7f: items under `tag` lose
// their label.
void unmapTag(std::string& file, std::uint16_t tag);

// The primer maps `tag` to `label` (16 bytes) instead.
void relabelTag(std::string& file, std::uint16_t tag, const std::string& label);

} // namespace mxfxml::testing
