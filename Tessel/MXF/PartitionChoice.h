#pragma once

// Which partition's header metadata to read.

#include <cstdint>
#include <string>
#include <string_view>

namespace Tessel::MXF {

struct PartitionChoice {
    enum class Kind {
        Header, // the header partition (the default)
        Footer, // the footer partition
        Best,   // the footer's copy when the header's is open or incomplete and the file
                // has a footer with header metadata, else the header's
        Offset, // the partition that starts at `offset` (its ThisPartition)
    };

    Kind kind = Kind::Header;
    std::uint64_t offset = 0;

    static PartitionChoice header() noexcept { return {Kind::Header, 0}; }
    static PartitionChoice footer() noexcept { return {Kind::Footer, 0}; }
    static PartitionChoice best() noexcept { return {Kind::Best, 0}; }
    static PartitionChoice atOffset(std::uint64_t offset) noexcept {
        return {Kind::Offset, offset};
    }

    // Parses "header", "footer", "best" or a decimal offset. Throws
    // Exceptions::InvalidFormat "'<text>' is not a partition choice (header, footer, best
    // or a decimal offset)" for anything else.
    static PartitionChoice parse(std::string_view text);

    // "header", "footer", "best" or the decimal offset.
    std::string toString() const;
};

} // namespace Tessel::MXF
