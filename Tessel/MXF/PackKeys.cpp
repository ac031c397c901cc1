/*
 * Builds and recognises the 16-byte keys of the packs that frame MXF header metadata. The pack
 * keys share one base pattern and differ in the kind and sub-kind bytes, so one matcher and one
 * builder serve partition, primer and random index packs, while fill items have a pattern of their
 * own. For partition packs the sub-kind byte is the status, which is decoded from a key when
 * reading and encoded again when writing.
 */
#include "Tessel/MXF/PackKeys.h"

#include <algorithm>

namespace Tessel::MXF {

namespace {

// Zero-based, so this is the eighth byte of the key.
constexpr std::size_t registryVersionByte = 7;

// 06.0e.2b.34.02.05.01.01.0d.01.02.01.01.kk.ss.00
constexpr KLV::Key::Bytes packKeyBase = {0x06, 0x0e, 0x2b, 0x34, 0x02, 0x05, 0x01, 0x01,
                                         0x0d, 0x01, 0x02, 0x01, 0x01, 0x00, 0x00, 0x00};
constexpr std::size_t packKindByte = 13;
constexpr std::size_t packSubKindByte = 14;

constexpr KLV::Key::Bytes fillKeyBytes = {0x06, 0x0e, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x02,
                                          0x03, 0x01, 0x02, 0x10, 0x01, 0x00, 0x00, 0x00};

// Equal to `pattern` on bytes [0, end) except the registry version byte.
bool matchesIgnoringVersion(const KLV::Key& key, const KLV::Key::Bytes& pattern,
                            std::size_t end) noexcept {
    for (std::size_t i = 0; i < end; ++i)
        if (i != registryVersionByte && key.bytes()[i] != pattern[i])
            return false;
    return true;
}

// The shared pattern is compared only up to the kind byte, because packKeyBase holds zeros as
// placeholders from there on.
bool isPackKey(const KLV::Key& key, std::uint8_t kind, std::uint8_t subKind) noexcept {
    return matchesIgnoringVersion(key, packKeyBase, packKindByte) &&
           key.bytes()[packKindByte] == kind && key.bytes()[packSubKindByte] == subKind &&
           key.bytes()[15] == 0x00;
}

KLV::Key packKey(std::uint8_t kind, std::uint8_t subKind) noexcept {
    auto bytes = packKeyBase;
    bytes[packKindByte] = kind;
    bytes[packSubKindByte] = subKind;
    return KLV::Key(bytes);
}

} // namespace

// `bytes` must have at least partitionPackPrefixSize readable bytes; no length is passed to check.
bool hasPartitionPackPrefix(const std::uint8_t* bytes) noexcept {
    return std::equal(bytes, bytes + partitionPackPrefixSize, packKeyBase.begin());
}

bool isPartitionPackKey(const KLV::Key& key) noexcept {
    const auto kind = key.bytes()[packKindByte];
    const auto status = key.bytes()[packSubKindByte];
    return matchesIgnoringVersion(key, packKeyBase, packKindByte) && kind >= 0x02 && kind <= 0x04 &&
           status >= 0x01 && status <= 0x04 && key.bytes()[15] == 0x00;
}

PartitionKind partitionKindOfKey(const KLV::Key& key) noexcept {
    return static_cast<PartitionKind>(key.bytes()[packKindByte]);
}

// Status byte: 1 open incomplete, 2 closed incomplete, 3 open complete, 4 closed complete.
PartitionStatus partitionStatusOfKey(const KLV::Key& key) noexcept {
    const auto status = key.bytes()[packSubKindByte];
    // Status 3 is odd and at least 3, so it decodes to open and complete.
    return PartitionStatus{status % 2 == 0, status >= 3};
}

KLV::Key partitionPackKey(PartitionKind kind, PartitionStatus status) noexcept {
    // Inverse of partitionStatusOfKey: closed and complete gives 1 + 1 + 2 = 4, open and
    // incomplete gives 1.
    const auto statusByte =
        static_cast<std::uint8_t>(1 + (status.closed ? 1 : 0) + (status.complete ? 2 : 0));
    return packKey(static_cast<std::uint8_t>(kind), statusByte);
}

bool isPrimerPackKey(const KLV::Key& key) noexcept {
    return isPackKey(key, 0x05, 0x01);
}

const KLV::Key& primerPackKey() noexcept {
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const KLV::Key key = packKey(0x05, 0x01);
    return key;
}

bool isRandomIndexPackKey(const KLV::Key& key) noexcept {
    return isPackKey(key, 0x11, 0x01);
}

const KLV::Key& randomIndexPackKey() noexcept {
    static const KLV::Key key = packKey(0x11, 0x01);
    return key;
}

bool isFillKey(const KLV::Key& key) noexcept {
    return matchesIgnoringVersion(key, fillKeyBytes, fillKeyBytes.size());
}

} // namespace Tessel::MXF
