#pragma once

// Reader of the dictionary text format (data/dictionary/README.md).

#include <string>
#include <string_view>

namespace Tessel::MetaMetadata {

class Dictionary;

// Adds the definitions of `text` to `dictionary`, line by line. Throws
// Exceptions::InvalidFormat "<sourceName>:<line>: <what>" at the first malformed or
// conflicting line; the definitions before it stay in `dictionary`, so callers that
// need all or nothing parse into a copy.
void parseDictionaryText(std::string_view text, const std::wstring& sourceName,
                         Dictionary& dictionary);

} // namespace Tessel::MetaMetadata
