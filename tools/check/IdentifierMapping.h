#pragma once

// The one-to-one correspondence between the InstanceUIDs of an original and of its
// re-read copy, which gives every set it reads a new InstanceUID.

#include <cstddef>
#include <map>
#include <optional>
#include <string>

namespace mxfxml::check {

class IdentifierMapping {
public:
    // Pairs `original` with `copy`. Returns false, and pairs nothing, when either is
    // already paired with another identifier; pairing the same two again is fine.
    bool pair(const std::wstring& original, const std::wstring& copy);

    // The copy's identifier for `original`, if paired.
    std::optional<std::wstring> copyOf(const std::wstring& original) const;
    // The identifier `copy` is paired with, if any.
    std::optional<std::wstring> originalOf(const std::wstring& copy) const;
    // How many pairs there are.
    std::size_t size() const noexcept { return toCopy_.size(); }

private:
    std::map<std::wstring, std::wstring> toCopy_;
    std::map<std::wstring, std::wstring> toOriginal_;
};

} // namespace mxfxml::check
