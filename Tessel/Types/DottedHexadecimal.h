#pragma once

// Printing and parsing of byte strings in StringRepresentationEncodingType 0, shared
// by every identifier type and by KLV keys.

#include "Tessel/Types/StringRepresentation.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Tessel::Types {

// The value of a hexadecimal digit of either case, or -1 for any other character.
int hexadecimalDigitValue(wchar_t c) noexcept;

// `count` bytes as text in `representation`. Throws Exceptions::InvalidFormat
// "unsupported string representation N" for any representation but 0.
std::wstring bytesToText(const std::uint8_t* bytes, std::size_t count,
                         StringRepresentationEncodingType representation);

// Parses `text` into exactly `count` bytes at `bytes`. Throws Exceptions::InvalidFormat
// "'<text>' is not a <typeName> in representation 0 (<count> two-digit hexadecimal
// bytes separated by '.')" when the text has another form or length, and
// "unsupported string representation N" for any representation but 0.
void textToBytes(std::wstring_view text, StringRepresentationEncodingType representation,
                 const wchar_t* typeName, std::uint8_t* bytes, std::size_t count);

} // namespace Tessel::Types
