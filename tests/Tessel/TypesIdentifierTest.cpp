// Identifier values in text representation 0, local tags, and generated UUIDs.

#include "Tessel/Exceptions.h"
#include "Tessel/Factories/UID.h"
#include "Tessel/Types/LocalTag.h"
#include "Tessel/Types/UMID32.h"
#include "Tessel/Types/UMID64.h"
#include "Tessel/Types/UUID.h"
#include "Tessel/Types/UniversalLabel.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Tessel;
using namespace Tessel::Types;

// `count` bytes i * 17 (mod 256) in representation 0, with upper- or lower-case digits.
std::wstring dottedText(std::size_t count, bool upperCase = false) {
    std::wstring text;
    const wchar_t* digits = upperCase ? L"0123456789ABCDEF" : L"0123456789abcdef";
    for (std::size_t i = 0; i < count; ++i) {
        // The cast keeps the low 8 bits: i = 15 gives ff, i = 16 gives 272 - 256 = 10 and i = 17
        // gives 21. The second sixteen bytes of a long identifier therefore differ from the first.
        const auto byte = static_cast<std::uint8_t>(i * 17);
        if (i != 0)
            text += L'.';
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

// Hides the identifier class behind a function, so that one loop can test classes of different
// sizes. The size counts bytes, not characters.
struct IdentifierKind {
    const wchar_t* name;
    std::size_t size;
    // Parses the text and prints it back.
    std::function<std::wstring(const std::wstring&)> roundTrip;
};

// An exception from parsing passes straight through to the caller, which the test of malformed
// texts relies on.
template <typename T>
std::wstring roundTrip(const std::wstring& text) {
    return T(text, DottedHexadecimal).toString(DottedHexadecimal);
}

// The names are also part of the expected error messages, so they must be spelled as the value
// types report themselves.
const std::vector<IdentifierKind> kinds = {
    {L"UUID", 16, roundTrip<UUID>},        {L"UniversalLabel", 16, roundTrip<UniversalLabel>},
    {L"UMID32", 32, roundTrip<UMID32>},    {L"UMID64", 64, roundTrip<UMID64>},
    {L"LocalTag", 2, roundTrip<LocalTag>},
};

TEST(IdentifierText, PrintsLowerCaseAndParsesEitherCase) {
    for (const IdentifierKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const std::wstring lower = dottedText(kind.size);
        // Two digits per byte and a dot between neighbours: 16 bytes make 16 * 3 - 1 = 47
        // characters.
        EXPECT_EQ(lower.size(), kind.size * 3 - 1);
        EXPECT_EQ(kind.roundTrip(lower), lower);
        EXPECT_EQ(kind.roundTrip(dottedText(kind.size, true)), lower);
    }
}

TEST(IdentifierText, MalformedTextIsRejectedNamingIt) {
    for (const IdentifierKind& kind : kinds) {
        const std::wstring good = dottedText(kind.size);
        std::wstring badSeparator = good;
        // Index 2 is the first separator, right after the two digits of the first byte. It exists
        // even in the shortest text, the five characters of a LocalTag.
        badSeparator[2] = L':';
        std::wstring badDigit = good;
        badDigit[1] = L'g';
        // Besides the bad characters there are texts with a byte too few (substr(3) drops two
        // digits and a dot), a byte too many, and stray dots or spaces. The last one turns a
        // LocalTag's "00.11" into "00.10.0", which ends in a byte of one digit.
        const std::vector<std::wstring> malformed = {
            L"",          good.substr(3), good + L".00",
            good + L".",  L" " + good,    good + L" ",
            badSeparator, badDigit,       good.substr(0, good.size() - 1) + L"0.0",
        };
        for (const std::wstring& text : malformed) {
            SCOPED_TRACE(std::wstring(kind.name) + L" '" + text + L"'");
            try {
                kind.roundTrip(text);
                ADD_FAILURE();
            } catch (const Exceptions::InvalidFormat& e) {
                EXPECT_EQ(e.message(), L"'" + text + L"' is not a " + kind.name +
                                           L" in representation 0 (" + std::to_wstring(kind.size) +
                                           L" two-digit hexadecimal bytes separated by '.')");
            }
        }
    }
}

TEST(IdentifierText, OnlyRepresentationZeroExists) {
    const auto other = static_cast<StringRepresentationEncodingType>(1);
    // The text itself is valid, so only the encoding can cause the exception. Parsing and printing
    // must both refuse it.
    EXPECT_THROW(UUID(dottedText(16), other), Exceptions::InvalidFormat);
    EXPECT_THROW(UUID().toString(other), Exceptions::InvalidFormat);
}

TEST(IdentifierOrder, ComparesBytewise) {
    UUID::Bytes low{};
    UUID::Bytes high{};
    // Only the first byte differs, so it alone has to decide the order.
    high[0] = 1;
    EXPECT_LT(UUID(low), UUID(high));
    EXPECT_FALSE(UUID(high) < UUID(low));
    EXPECT_EQ(UUID(high), UUID(L"01.00.00.00.00.00.00.00.00.00.00.00.00.00.00.00"));
    EXPECT_NE(UUID(low), UUID(high));
}

TEST(LocalTag, StaticTagsAreBelow0x8000) {
    struct Case {
        std::uint16_t value;
        const wchar_t* text;
        bool isStatic;
    };
    const Case cases[] = {
        {0x0000, L"00.00", true},  {0x3c0a, L"3c.0a", true},  {0x7fff, L"7f.ff", true},
        {0x8000, L"80.00", false}, {0xffff, L"ff.ff", false},
    };
    // The highest bit decides: 0x7fff is the last static tag and 0x8000 the first that is not.
    // Each value is checked in both directions, number to text and text to number, with the high
    // byte first in the text.
    for (const Case& c : cases) {
        const LocalTag tag(c.value);
        EXPECT_EQ(tag.toString(DottedHexadecimal), c.text);
        EXPECT_EQ(tag.isStaticLocalTag(), c.isStatic) << c.text;
        EXPECT_EQ(LocalTag(std::wstring(c.text)).value(), c.value);
    }
}

TEST(GenerateUUID, Version1IsTimeBasedAndDistinct) {
    std::set<UUID> seen;
    for (int i = 0; i < 1000; ++i) {
        const UUID uuid = Factories::UID::generateUUID();
        // The version is in the upper four bits of byte 6. The variant is in the top two bits of
        // byte 8, which must be 10, hence the mask 0xC0 and the result 0x80.
        EXPECT_EQ(uuid.bytes()[6] >> 4, 1) << "version nibble";
        EXPECT_EQ(uuid.bytes()[8] & 0xC0, 0x80) << "RFC 4122 variant";
        // insert() reports false for a UUID that is already in the set, so a repeat within the
        // 1000 fails here.
        EXPECT_TRUE(seen.insert(uuid).second);
    }
    EXPECT_EQ(Types::Factories::UID::generateUUID(4).bytes()[6] >> 4, 4);
    // Version 3 is refused with an exception; the generator does not fall back to another version.
    EXPECT_THROW(Factories::UID::generateUUID(3), Exceptions::InvalidFormat);
}

// The 60-bit time of a version 1 UUID.
std::uint64_t timeOf(const UUID& uuid) {
    // The time is not stored in order: bytes 0 to 3 are its low part, 4 and 5 the middle, 6 and 7
    // the high part. The mask removes the version from byte 6. The casts are needed because a byte
    // is promoted to int, which is too narrow for shifts of 32 and more.
    const auto& b = uuid.bytes();
    return static_cast<std::uint64_t>(b[6] & 0x0f) << 56 | static_cast<std::uint64_t>(b[7]) << 48 |
           static_cast<std::uint64_t>(b[4]) << 40 | static_cast<std::uint64_t>(b[5]) << 32 |
           static_cast<std::uint64_t>(b[0]) << 24 | static_cast<std::uint64_t>(b[1]) << 16 |
           static_cast<std::uint64_t>(b[2]) << 8 | b[3];
}

TEST(GenerateUUID, Version1TimeIncreasesWithARandomNode) {
    UUID previous = Factories::UID::generateUUID();
    for (int i = 0; i < 10000; ++i) {
        const UUID uuid = Factories::UID::generateUUID();
        // The comparison is strict, so two calls within the same 100 ns tick must still get
        // different, rising times.
        EXPECT_GT(timeOf(uuid), timeOf(previous));
        // The node starts at byte 10, and the lowest bit of its first byte is the multicast bit.
        EXPECT_EQ(uuid.bytes()[10] & 0x01, 1) << "multicast bit of a random node";
        previous = uuid;
    }
    // Counted in 100 ns since 1582-10-15: later than 2020-01-01.
    EXPECT_GT(timeOf(previous), 0x01EA2C29A747C000u);
}

} // namespace
