#pragma once

// The pixel layout of ST 377-1: eight components, each a code byte (which component,
// 0 ends the layout) and a depth byte (its bit count), 16 bytes in KLV.

#include "Tessel/Types/ValueType.h"

#include <array>
#include <cstdint>

namespace Tessel::Types {

class RGBALayout : public ValueType<RGBALayout, SimpleDataType, Identifiers::RGBALayout> {
public:
    struct RGBAComponent {
        std::uint8_t code = 0;
        std::uint8_t depth = 0;

        friend bool operator==(const RGBAComponent& a, const RGBAComponent& b) noexcept {
            return a.code == b.code && a.depth == b.depth;
        }
        friend bool operator!=(const RGBAComponent& a, const RGBAComponent& b) noexcept {
            return !(a == b);
        }
    };

    static constexpr unsigned int componentCount = 8;

    // Every component zero.
    RGBALayout() noexcept = default;
    // Reads the KLV form; fails as requireFixedSize and DataSource::read do.
    RGBALayout(DataIO::DataSource& source, std::size_t size);

    // Throws Exceptions::InvalidFormat "RGBA component position N is outside the layout
    // (0 to 7)" for a position of 8 or more.
    RGBAComponent get(unsigned int position) const;
    // Fails as get does.
    void set(unsigned int position, RGBAComponent component);

    std::size_t serializedSize() const override { return 2 * componentCount; }
    void write(DataIO::DataSink& sink) const override;

private:
    std::array<RGBAComponent, componentCount> components_{};
};

} // namespace Tessel::Types
