/*
 * Keeps a one-to-one pairing of identifiers in two maps, one per direction, which are filled
 * together.
 */
#include "tools/check/IdentifierMapping.h"

namespace mxfxml::check {

namespace {

std::optional<std::wstring> lookUp(const std::map<std::wstring, std::wstring>& map,
                                   const std::wstring& key) {
    const auto found = map.find(key);
    if (found == map.end())
        return std::nullopt;
    return found->second;
}

} // namespace

bool IdentifierMapping::pair(const std::wstring& original, const std::wstring& copy) {
    // Both directions are looked up before storing: with a-x known, a-y fails on the first and b-x
    // on the second, while a-x again passes.
    const auto knownCopy = copyOf(original);
    const auto knownOriginal = originalOf(copy);
    if (knownCopy || knownOriginal)
        return knownCopy == copy && knownOriginal == original;
    toCopy_.emplace(original, copy);
    toOriginal_.emplace(copy, original);
    return true;
}

std::optional<std::wstring> IdentifierMapping::copyOf(const std::wstring& original) const {
    return lookUp(toCopy_, original);
}

std::optional<std::wstring> IdentifierMapping::originalOf(const std::wstring& copy) const {
    return lookUp(toOriginal_, copy);
}

} // namespace mxfxml::check
