#pragma once

// Whether the characters of a text value can stand in a text document. A text written
// into an XML document (and most other text formats) may hold tab, line feed, carriage
// return and U+0020 to U+10FFFF, without the surrogates U+D800 to U+DFFF and the
// non-characters U+FFFE and U+FFFF. A value read from a file may hold anything.

#include <optional>
#include <string>

namespace Tessel::Types {

class SimpleDataType;

// For a UTF16String, UTF16 or ISO7String (or an array or batch of them): what keeps it
// from standing in a text document, up to its first NUL (where its text ends), such as
// "character U+0001 at position 3 cannot stand in a text"; nothing for any other value
// and for a text that can. An ISO7String's bytes must be UTF-8.
std::optional<std::wstring> textFault(const SimpleDataType& value);

} // namespace Tessel::Types
