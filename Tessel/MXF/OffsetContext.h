#pragma once

// Adds where a failure happened to the messages of the lower layers, which know the
// bytes they were given but not where those bytes sit in the file.

#include "Tessel/Exceptions.h"

#include <cstdint>
#include <string_view>

namespace Tessel::MXF {

// Runs `action`; an InvalidFormat or InvalidLength it throws is raised again, same type,
// with the message "<what> at offset <offset>: <original message>".
template <typename Action>
auto withOffsetContext(std::uint64_t offset, std::wstring_view what, Action&& action)
    -> decltype(action()) {
    try {
        return action();
    } catch (const Exceptions::InvalidLength& e) {
        TESSEL_THROW(Exceptions::InvalidLength,
                     what << L" at offset " << offset << L": " << e.message());
    } catch (const Exceptions::InvalidFormat& e) {
        TESSEL_THROW(Exceptions::InvalidFormat,
                     what << L" at offset " << offset << L": " << e.message());
    }
}

} // namespace Tessel::MXF
