#pragma once

// Keys of the KLV packs that frame MXF header metadata: partition packs, the primer
// pack, the random index pack and KLV fill items. Matching ignores the registry
// version byte (byte 8), which writers set differently.

#include "Tessel/KLV/Key.h"

#include <cstddef>
#include <cstdint>

namespace Tessel::MXF {

enum class PartitionKind : std::uint8_t { Header = 0x02, Body = 0x03, Footer = 0x04 };

// The status byte of a partition pack key (byte 15) decoded.
struct PartitionStatus {
    bool closed = true;
    bool complete = true;
};

// Bytes shared by the keys of every partition pack; a run-in never holds them.
constexpr std::size_t partitionPackPrefixSize = 11;
bool hasPartitionPackPrefix(const std::uint8_t* bytes) noexcept;

// True for the key of a header, body or footer partition pack with a valid status.
bool isPartitionPackKey(const KLV::Key& key) noexcept;
// Kind and status of a key for which isPartitionPackKey holds (unchecked otherwise).
PartitionKind partitionKindOfKey(const KLV::Key& key) noexcept;
PartitionStatus partitionStatusOfKey(const KLV::Key& key) noexcept;
// The partition pack key of `kind` with `status`.
KLV::Key partitionPackKey(PartitionKind kind, PartitionStatus status) noexcept;

bool isPrimerPackKey(const KLV::Key& key) noexcept;
const KLV::Key& primerPackKey() noexcept;

bool isRandomIndexPackKey(const KLV::Key& key) noexcept;
const KLV::Key& randomIndexPackKey() noexcept;

// True for a KLV fill item, whatever its registry version.
bool isFillKey(const KLV::Key& key) noexcept;

} // namespace Tessel::MXF
