/*
 * Moves 16-byte keys between text, byte streams and memory, leaving the text format to the shared
 * text helpers, and recognises structural metadata sets by comparing a prefix.
 */
#include "Tessel/KLV/Key.h"

#include "Tessel/DataIO/DataSink.h"
#include "Tessel/DataIO/DataSource.h"
#include "Tessel/Types/DottedHexadecimal.h"

namespace Tessel::KLV {

Key::Key(const std::wstring& text, Types::StringRepresentationEncodingType representation) {
    Types::textToBytes(text, representation, L"KLV key", bytes_.data(), bytes_.size());
}

Key Key::read(DataIO::DataSource& source) {
    // A local buffer is filled first, so a failed read throws before any key exists.
    Bytes bytes;
    source.read(bytes.data(), bytes.size());
    return Key(bytes);
}

std::wstring Key::toString(Types::StringRepresentationEncodingType representation) const {
    return Types::bytesToText(bytes_.data(), bytes_.size(), representation);
}

void Key::write(DataIO::DataSink& sink) const {
    sink.write(bytes_.data(), bytes_.size());
}

bool isStructuralMetadataSet(const Key& key) noexcept {
    // 06.0e.2b.34.02.53.01.<version>.0d.01.01.01.01.01
    static constexpr std::uint8_t prefix[] = {0x06, 0x0e, 0x2b, 0x34, 0x02, 0x53, 0x01,
                                              0x00, 0x0d, 0x01, 0x01, 0x01, 0x01, 0x01};
    // The zero at this index in the prefix is a placeholder that is never compared. The last two
    // of the 16 bytes lie beyond the prefix, so keys that differ only there match too.
    constexpr std::size_t versionByte = 7;
    for (std::size_t i = 0; i < sizeof prefix; ++i)
        if (i != versionByte && key.bytes()[i] != prefix[i])
            return false;
    return true;
}

} // namespace Tessel::KLV
