// Exceptions, text conversions, the allocator mixin and the checked shared pointer.

#include "Tessel/Exceptions.h"
#include "Tessel/Platform.h"
#include "Tessel/Templates.h"
#include "Tessel/Utils.h"

#include <gtest/gtest.h>

namespace {

using namespace Tessel;

TEST(Exceptions, CarryMessageFileLineAndCode) {
    try {
        // The second argument is a stream expression, which lets numbers be joined into the
        // message without converting them first.
        TESSEL_THROW(Exceptions::InvalidLength, L"length " << 42 << L" at offset 7");
        FAIL();
    } catch (const Exceptions::BaseException& e) {
        EXPECT_EQ(e.message(), L"length 42 at offset 7");
        EXPECT_STREQ(e.what(), "length 42 at offset 7");
        // The expected file name is relative to the source tree and has no extension, unlike a
        // plain __FILE__.
        EXPECT_EQ(e.file(), "tests/Tessel/FoundationTest");
        // Checked loosely, as the exact value would change with each edit above the throw.
        EXPECT_GT(e.line(), 0);
        EXPECT_EQ(e.errorCode(), 9);
    }
    // Pins the numeric code of further types; callers may depend on these values, so they must not
    // shift when a type is added.
    EXPECT_EQ(Exceptions::Assertion(L"", "", 0).errorCode(), 1);
    EXPECT_EQ(Exceptions::InvalidFormat(L"", "", 0).errorCode(), 8);
    EXPECT_EQ(Exceptions::ParseError(L"", "", 0).errorCode(), 33);
}

TEST(Exceptions, AssertionMessageIsTheConditionText) {
    const int* justCreatedSet = nullptr;
    try {
        // The macro turns the condition into the message text, so the spelling here, including "!=
        // 0", has to match the expected string exactly.
        TESSEL_ASSERT(justCreatedSet != 0);
        FAIL();
    } catch (const Exceptions::Assertion& e) {
        EXPECT_EQ(e.message(), L"justCreatedSet != 0");
    }
}

TEST(Exceptions, EnforcementJoinsExpressionAndMessage) {
    try {
        // Called directly because the expression text has a space before its parentheses, and
        // passing it as a string keeps that spelling.
        Templates::enforcementFailed<Exceptions::InvalidFormat>(
            L"!yearValue.empty ()", L"No 'Year' element in XML metadata", __FILE__, __LINE__);
    } catch (const Exceptions::InvalidFormat& e) {
        EXPECT_EQ(e.message(), L"!yearValue.empty (): No 'Year' element in XML metadata");
    }
    const bool found = false;
    EXPECT_THROW(TESSEL_ENFORCE(found, Exceptions::InvalidFormat, L"x"), Exceptions::InvalidFormat);
}

TEST(Exceptions, WhatEscapesTextThatIsNotUnicode) {
    // 0xd800 is a surrogate, which UTF-8 cannot carry. what() puts "?" in its place, while
    // wstringToString throws for such a value.
    const Exceptions::InvalidFormat e(std::wstring(L"bad ") + wchar_t(0xd800), "", 0);
    EXPECT_STREQ(e.what(), "bad ?");
}

struct Utf8Case {
    std::string utf8;
    std::wstring utf32;
};

TEST(Utf8, RoundTripsAcrossCodePointBoundaries) {
    // Takes values on both sides of each change in length: 7f to 80, 7ff to 800 and ffff to 10000.
    // d7ff and e000 enclose the surrogate gap, and 10ffff is the last code point. The zero
    // character needs an explicit length, or the string would end before it.
    const Utf8Case cases[] = {
        {"", L""},
        {std::string("\0", 1), std::wstring(1, L'\0')},
        {"\x7f", L"\x7f"},
        {"\xc2\x80", L"\x80"},
        {"\xdf\xbf", L"\x7ff"},
        {"\xe0\xa0\x80", L"\x800"},
        {"\xed\x9f\xbf", L"\xd7ff"},
        {"\xee\x80\x80", L"\xe000"},
        {"\xef\xbf\xbf", L"\xffff"},
        {"\xf0\x90\x80\x80", std::wstring(1, wchar_t(0x10000))},
        {"\xf4\x8f\xbf\xbf", std::wstring(1, wchar_t(0x10ffff))},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utils::stringToWstring(c.utf8), c.utf32);
        EXPECT_EQ(Utils::wstringToString(c.utf32), c.utf8);
    }
}

TEST(Utf8, RejectsMalformedInputNamingTheOffset) {
    // A bad continuation byte is reported at its own offset, the other sequence errors at the lead
    // byte. The last two decode to d800, a surrogate, and 110000, just above the range; "c0 80"
    // codes 0 in two bytes where one is enough.
    const std::pair<std::string, std::wstring> cases[] = {
        {"ab\x80", L"invalid UTF-8 lead byte at offset 2"},
        {"\xc2", L"truncated UTF-8 sequence at offset 0"},
        {"a\xc2z", L"invalid UTF-8 continuation byte at offset 2"},
        {"\xc0\x80", L"over-long UTF-8 sequence at offset 0"},
        {"\xed\xa0\x80", L"UTF-8 sequence at offset 0 is not a Unicode scalar value"},
        {"\xf4\x90\x80\x80", L"UTF-8 sequence at offset 0 is not a Unicode scalar value"},
    };
    for (const auto& [input, message] : cases) {
        try {
            Utils::stringToWstring(input);
            ADD_FAILURE() << "accepted " << input;
        } catch (const Exceptions::InvalidFormat& e) {
            EXPECT_EQ(e.message(), message);
        }
    }
    EXPECT_THROW(Utils::wstringToString(std::wstring(1, wchar_t(0xdfff))),
                 Exceptions::InvalidFormat);
    EXPECT_THROW(Utils::wstringToString(std::wstring(1, wchar_t(0x110000))),
                 Exceptions::InvalidFormat);
}

struct Counted : Platform::MallocAllocated {
    int value = 7;
};

TEST(Platform, MixinAllocatesThroughMalloc) {
    auto* one = new Counted;
    auto* many = new Counted[3];
    EXPECT_EQ(one->value, 7);
    EXPECT_EQ(many[2].value, 7);
    delete one;
    delete[] many;
    // Placement new needs storage aligned for the type, which a plain byte array does not
    // guarantee.
    alignas(Counted) unsigned char place[sizeof(Counted)];
    // An operator new declared in a class hides the global placement form, so this compiles only
    // while the mixin offers one too.
    auto* placed = new (place) Counted;
    EXPECT_EQ(static_cast<void*>(placed), static_cast<void*>(place));
    // The object lives in a local array, so it is destroyed explicitly and not deleted.
    placed->~Counted();
}

TEST(SharedPtr, EmptyDereferenceRaisesAssertion) {
    Templates::SharedPtr<int, Templates::LockedCounter> empty;
    try {
        *empty;
        FAIL();
    } catch (const Exceptions::Assertion& e) {
        // An empty pointer raises an exception on dereference, where a plain null pointer would be
        // undefined behaviour.
        EXPECT_EQ(e.message(), L"px_ != 0");
    }
    Templates::SharedPtr<int, Templates::LockedCounter> full(new int(3));
    auto copy = full;
    EXPECT_EQ(*copy, 3);
    EXPECT_EQ(copy, full);
}

} // namespace
