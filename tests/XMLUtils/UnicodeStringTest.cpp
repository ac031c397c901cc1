/*
 * Checks the conversions between wide, narrow and UTF-16 text, both through UnicodeString and
 * through the free functions. Valid input is taken from the boundaries of the encodings and
 * converted in both directions. Invalid input must raise InvalidFormat with the position of the
 * first fault, and a target string must then keep its content. diagnosticText is the exception: it
 * substitutes a character instead of throwing.
 */
#include "XMLUtils/UnicodeString.h"

#include "Tessel/Exceptions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace Tessel::XMLUtils {
namespace {

using ::testing::HasSubstr;

struct CodePointCase {
    char32_t codePoint;
    // Above U+FFFF this is a surrogate pair. For 0x1ffff, subtracting 0x10000 leaves 0xffff; its
    // upper ten bits are 0x3f and its lower ten 0x3ff, which gives 0xd83f and 0xdfff.
    std::u16string utf16;
    std::string utf8;
};

// Boundaries of every UTF-16 and UTF-8 form: ASCII, the two- and three-byte UTF-8
// ranges, both sides of the surrogate range, the end of the BMP, the first and last
// supplementary code points and a plane boundary between them.
const CodePointCase codePointCases[] = {
    {0x0001, u"\u0001", "\x01"},
    {0x007f, u"\u007f", "\x7f"},
    {0x0080, u"\u0080", "\xc2\x80"},
    {0x07ff, u"\u07ff", "\xdf\xbf"},
    {0x0800, u"\u0800", "\xe0\xa0\x80"},
    {0xd7ff, u"\ud7ff", "\xed\x9f\xbf"},
    {0xe000, u"\ue000", "\xee\x80\x80"},
    {0xfffd, u"\ufffd", "\xef\xbf\xbd"},
    {0xffff, std::u16string(1, char16_t(0xffff)), "\xef\xbf\xbf"},
    {0x10000, {char16_t(0xd800), char16_t(0xdc00)}, "\xf0\x90\x80\x80"},
    {0x1f600, {char16_t(0xd83d), char16_t(0xde00)}, "\xf0\x9f\x98\x80"},
    {0x1ffff, {char16_t(0xd83f), char16_t(0xdfff)}, "\xf0\x9f\xbf\xbf"},
    {0x20000, {char16_t(0xd840), char16_t(0xdc00)}, "\xf0\xa0\x80\x80"},
    {0x10ffff, {char16_t(0xdbff), char16_t(0xdfff)}, "\xf4\x8f\xbf\xbf"},
};

TEST(UnicodeStringTest, ConvertsEveryBoundaryCodePointBothWays) {
    for (const auto& c : codePointCases) {
        SCOPED_TRACE(static_cast<unsigned>(c.codePoint));
        // The letters on both sides show whether a conversion consumes too many or too few units
        // around the code point. The cast relies on a wchar_t wide enough for 0x10ffff.
        const std::wstring wide = {L'a', static_cast<wchar_t>(c.codePoint), L'z'};
        const std::u16string utf16 = u"a" + c.utf16 + u"z";

        const UnicodeString fromWide(wide.c_str());
        EXPECT_EQ(std::u16string(fromWide.utf16()), utf16);
        // The size counts code units, not characters: with 0x1f600 in the middle it is 4, although
        // the wide text has 3 elements.
        EXPECT_EQ(fromWide.utf16Size(), utf16.size());
        EXPECT_EQ(std::wstring(fromWide.wchar()), wide);

        const UnicodeString fromNarrow(("a" + c.utf8 + "z").c_str());
        EXPECT_EQ(std::u16string(fromNarrow.utf16()), utf16);
        EXPECT_EQ(std::wstring(fromNarrow.wchar()), wide);

        // The old content must be replaced, not appended to.
        std::wstring target = L"previous content";
        utf16ToWstring(utf16.c_str(), target);
        EXPECT_EQ(target, wide);
        EXPECT_EQ(xmlStringToString(utf16.c_str()), wide);
    }
}

TEST(UnicodeStringTest, SizedConversionsCarryU0000) {
    // The null-terminated forms end at U+0000; the sized ones keep it.
    const std::wstring wide = {L'a', L'\0', static_cast<wchar_t>(0x10ffff)};
    // Four units for three characters, since U+10FFFF takes the pair 0xdbff 0xdfff.
    const std::u16string utf16 = {u'a', u'\0', char16_t(0xdbff), char16_t(0xdfff)};
    EXPECT_EQ(utf32ToUtf16(wide), utf16);
    EXPECT_EQ(utf16ToUtf32(utf16), wide);
    EXPECT_EQ(UnicodeString(wide.c_str()).utf16Size(), 1u);
}

TEST(UnicodeStringTest, NullAndEmptyTextsAreEmpty) {
    EXPECT_EQ(UnicodeString(static_cast<const char*>(nullptr)).utf16Size(), 0u);
    // Reading the first unit shows that a null input still yields a readable, terminated buffer
    // and not a null pointer.
    EXPECT_EQ(UnicodeString(static_cast<const wchar_t*>(nullptr)).utf16()[0], u'\0');
    EXPECT_EQ(UnicodeString(L"").utf16Size(), 0u);
    EXPECT_EQ(xmlStringToString(nullptr), L"");
}

struct RejectedWide {
    std::wstring text;
    // Part of the expected message. Positions count elements of the text from zero.
    const char* position;
};

TEST(UnicodeStringTest, RejectsWideSurrogatesAndValuesAboveTheLastCodePoint) {
    const RejectedWide cases[] = {
        {{L'a', static_cast<wchar_t>(0xd800)}, "U+D800 at position 1"},
        {{static_cast<wchar_t>(0xdfff)}, "U+DFFF at position 0"},
        {{L'a', L'b', static_cast<wchar_t>(0x110000)}, "U+110000 at position 2"},
        {{static_cast<wchar_t>(-1)}, "at position 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        try {
            UnicodeString text(c.text.c_str());
            FAIL() << "accepted an invalid wide text";
        } catch (const Exceptions::InvalidFormat& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.position));
        }
    }
}

struct RejectedUtf16 {
    std::u16string text;
    const char* position;
};

TEST(UnicodeStringTest, RejectsUnpairedSurrogatesInUtf16) {
    // A high surrogate is valid only directly before a low one. In the last case the first 0xdbff
    // is followed by another high surrogate, so position 0 is reported although the second one
    // does form a pair. In the third case the lone low surrogate at 2 is named, not the later
    // fault at 3.
    const RejectedUtf16 cases[] = {
        {{u'a', char16_t(0xd800)}, "U+D800 at position 1"},
        {{char16_t(0xd800), u'a'}, "U+D800 at position 0"},
        {{u'a', u'b', char16_t(0xdc00), char16_t(0xd800)}, "U+DC00 at position 2"},
        {{char16_t(0xdbff), char16_t(0xdbff), char16_t(0xdc00)}, "U+DBFF at position 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        std::wstring target = L"unchanged";
        try {
            utf16ToWstring(c.text.c_str(), target);
            FAIL() << "accepted an unpaired surrogate";
        } catch (const Exceptions::InvalidFormat& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.position));
        }
        // The conversion must not leave partial output behind when it throws.
        EXPECT_EQ(target, L"unchanged");
    }
}

TEST(UnicodeStringTest, RejectsMalformedUtf8NamingTheOffset) {
    try {
        // The three bytes after ab follow the pattern of a three-byte sequence but would decode to
        // U+D800, which UTF-8 does not allow. The offset counts bytes and points to the start of
        // that sequence.
        UnicodeString text("ab\xed\xa0\x80");
        FAIL() << "accepted an encoded surrogate";
    } catch (const Exceptions::InvalidFormat& e) {
        EXPECT_THAT(e.what(), HasSubstr("offset 2"));
    }
}

TEST(UnicodeStringTest, DiagnosticTextReplacesOnlyUnpairedSurrogates) {
    // The first 0xd800 is followed by another high surrogate and becomes U+FFFD, while 0xd83d
    // 0xde00 is a proper pair and comes out as U+1F600.
    const std::u16string text = {u'x', char16_t(0xd800), char16_t(0xd83d), char16_t(0xde00)};
    EXPECT_EQ(diagnosticText(text.c_str()), (std::wstring{L'x', L'\ufffd', L'\U0001f600'}));
    EXPECT_EQ(diagnosticText(nullptr), L"");
}

} // namespace
} // namespace Tessel::XMLUtils
