// Which text values can stand in a text document, and what is said of those that cannot.

#include "Tessel/Types/TextFault.h"

#include "Tessel/Types/Array.h"
#include "Tessel/Types/ISO7String.h"
#include "Tessel/Types/UInt8.h"
#include "Tessel/Types/UTF16.h"
#include "Tessel/Types/UTF16String.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace Tessel::Types {
namespace {

struct FaultCase {
    const char* name;
    // A function and not the value itself, because googletest copies the parameters of a suite and
    // a unique_ptr cannot be copied.
    std::function<std::unique_ptr<SimpleDataType>()> value;
    std::wstring fault; // empty: none
};

class TextFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(TextFault, NamesTheFirstCharacterThatCannotStand) {
    const auto fault = textFault(*GetParam().value());
    // The text after << is evaluated only when the expectation fails, that is when fault holds a
    // value, so fault->begin() is never reached on an empty optional.
    if (GetParam().fault.empty())
        EXPECT_FALSE(fault.has_value()) << std::string(fault->begin(), fault->end());
    else
        EXPECT_EQ(fault.value_or(L"(none)"), GetParam().fault);
}

// The arguments are captured by copy, so the returned function can be called long after make has
// ended, and each call builds a new value.
template <typename T, typename... Arguments>
std::function<std::unique_ptr<SimpleDataType>()> make(Arguments... arguments) {
    return [=] { return std::unique_ptr<SimpleDataType>(std::make_unique<T>(arguments...)); };
}

std::unique_ptr<SimpleDataType> stringArray() {
    auto array = std::make_unique<Array>(0);
    array->append(std::make_unique<UTF16String>(L"fine"));
    array->append(std::make_unique<UTF16String>(std::wstring(L"ab\uFFFFc")));
    return array;
}

// The nul case passes the length 3, as a wstring made from the bare literal would stop before the
// nul and lose the U+0001 behind it. In "caf\xe9" the byte E9 opens a three-byte UTF-8 sequence
// with nothing after it, hence truncated at offset 3.
INSTANTIATE_TEST_SUITE_P(
    Values, TextFault,
    ::testing::Values(
        FaultCase{"PlainText", make<UTF16String>(std::wstring(L"caf\u00e9 \U0001F600\t\r\n")), L""},
        FaultCase{"ControlCharacter", make<UTF16String>(std::wstring(L"a\x01")),
                  L"character U+0001 at position 1 cannot stand in a text"},
        FaultCase{"LoneSurrogate", make<UTF16String>(std::wstring(1, wchar_t(0xDC00))),
                  L"character U+DC00 at position 0 cannot stand in a text"},
        FaultCase{"NonCharacter", make<UTF16String>(std::wstring(L"ab\uFFFE")),
                  L"character U+FFFE at position 2 cannot stand in a text"},
        FaultCase{"AfterTheTerminatingNul", make<UTF16String>(std::wstring(L"a\0\x01", 3)), L""},
        FaultCase{"OneCharacter", make<UTF16>(wchar_t(0x1F)),
                  L"character U+001F at position 0 cannot stand in a text"},
        FaultCase{"ISO7Control", make<ISO7String>(std::string("tape\x07")),
                  L"character U+0007 at position 4 cannot stand in a text"},
        FaultCase{"ISO7NotUTF8", make<ISO7String>(std::string("caf\xe9")),
                  L"truncated UTF-8 sequence at offset 3"},
        FaultCase{"ArrayItem", stringArray,
                  L"item 1: character U+FFFF at position 2 cannot stand in a text"},
        FaultCase{"NotAText", make<UInt8>(std::uint8_t{1}), L""}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace Tessel::Types
