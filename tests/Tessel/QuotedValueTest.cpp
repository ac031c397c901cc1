// Values quoted in messages: escaped and cut so that a message stays one short line.

#include "Tessel/QuotedValue.h"

#include <gtest/gtest.h>

#include <string>

namespace Tessel::Utils {
namespace {

TEST(QuotedValue, EscapesAndCutsWideTexts) {
    // Exactly as long as the limit allows. This text has to come back whole, while one more
    // character brings the cut and the count of 201.
    const std::wstring longest(longestQuotedValue, L'y');
    const struct {
        std::wstring value;
        std::wstring expected;
    } cases[] = {
        {L"plain", L"'plain'"},
        {L"", L"''"},
        {L"two\nlines", L"'two\\nlines'"},
        {L"tab\tcr\r", L"'tab\\tcr\\r'"},
        {L"esc\x1b[2Jbell\a", L"'esc\\u{001B}[2Jbell\\u{0007}'"},
        {std::wstring(L"nul\0in", 6), L"'nul\\u{0000}in'"},
        {L"del\x7f c1\x9b", L"'del\\u{007F} c1\\u{009B}'"},
        {L"sep\u2028par\u2029", L"'sep\\u{2028}par\\u{2029}'"},
        {L"back\\slash", L"'back\\\\slash'"},
        {L"caf\u00e9 \U0001F600", L"'caf\u00e9 \U0001F600'"},
        {std::wstring(1, static_cast<wchar_t>(0xD800)), L"'\\u{D800}'"},
        {std::wstring(1, static_cast<wchar_t>(0x110000)), L"'\\u{110000}'"},
        {longest, L"'" + longest + L"'"},
        {longest + L"z", L"'" + longest + L"...' (201 characters)"},
        // A value far over any display limit is the point of the case.
        // NOLINTNEXTLINE(bugprone-string-constructor)
        {std::wstring(10'000'000, L'\n'),
         [] {
             // The limit counts characters of the value and not of the output: 200 line feeds
             // become 400 characters here, and the count at the end is that of the full value.
             std::wstring text = L"'";
             for (std::size_t i = 0; i < longestQuotedValue; ++i)
                 text += L"\\n";
             return text + L"...' (10000000 characters)";
         }()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quotedValue(c.value), c.expected);
}

TEST(QuotedValue, EscapesAndCutsUtf8Texts) {
    const std::string longest(longestQuotedValue, 'y');
    const struct {
        std::string value;
        std::string expected;
    } cases[] = {
        {"plain", "'plain'"},
        {"two\nlines\r\n", "'two\\nlines\\r\\n'"},
        {"esc\x1b]0;title\a", "'esc\\u{001B}]0;title\\u{0007}'"},
        {"c1 \xc2\x9b", "'c1 \\u{009B}'"},
        {"caf\xc3\xa9", "'caf\xc3\xa9'"},
        {"bad \xff\xc3", "'bad \\xFF\\xC3'"},
        {"overlong \xc0\xaf", "'overlong \\xC0\\xAF'"},
        {"back\\slash", "'back\\\\slash'"},
        // Characters are counted, not bytes: 201 two-byte characters.
        {[] {
             std::string text;
             // The <= gives one character more than the limit: 201 characters in 402 bytes.
             for (std::size_t i = 0; i <= longestQuotedValue; ++i)
                 text += "\xc3\xa9";
             return text;
         }(),
         [] {
             std::string text = "'";
             // The cut falls after 200 whole characters, or 400 bytes, and so does not split a
             // two-byte sequence.
             for (std::size_t i = 0; i < longestQuotedValue; ++i)
                 text += "\xc3\xa9";
             return text + "...' (201 characters)";
         }()},
        // A value far over any display limit is the point of the case.
        // NOLINTNEXTLINE(bugprone-string-constructor)
        {std::string(10'000'000, 'x'),
         "'" + std::string(longestQuotedValue, 'x') + "...' (10000000 characters)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quotedValue(c.value), c.expected);
}

TEST(QuotedValue, OneLineEscapesControlsAndCutsNothing) {
    // Unlike quotedValue, oneLine adds no quotes, leaves a backslash as it is and does not
    // shorten: the 300 characters below are over the limit of 200 and come back whole.
    EXPECT_EQ(oneLine("line 1\nline 2\x1b[0m"), "line 1\\nline 2\\u{001B}[0m");
    EXPECT_EQ(oneLine("keeps \\ and caf\xc3\xa9"), "keeps \\ and caf\xc3\xa9");
    EXPECT_EQ(oneLine(std::string(300, 'a')), std::string(300, 'a'));
}

} // namespace
} // namespace Tessel::Utils
