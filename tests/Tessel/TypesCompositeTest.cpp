// Collections, references and the values with checked parts (RGBA layouts, timestamps,
// UTF-16 characters and strings).

#include "Tessel/DataIO/Memory/MemoryDataSink.h"
#include "Tessel/Exceptions.h"
#include "Tessel/Types/Array.h"
#include "Tessel/Types/Batch.h"
#include "Tessel/Types/ISO7String.h"
#include "Tessel/Types/RGBALayout.h"
#include "Tessel/Types/ReferenceTarget.h"
#include "Tessel/Types/StrongReference.h"
#include "Tessel/Types/Timestamp.h"
#include "Tessel/Types/UInt16.h"
#include "Tessel/Types/UInt32.h"
#include "Tessel/Types/UTF16.h"
#include "Tessel/Types/UTF16String.h"
#include "Tessel/Types/ValueCodec.h"
#include "Tessel/Types/WeakReference.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Tessel;
using namespace Tessel::Types;
using Bytes = std::vector<std::uint8_t>;

// Builds or decodes composite values and compares their bytes, accessors and exceptions with fixed
// expectations. The bytes come from klvBytes, which writes a value into a memory sink of the size
// the value announces. FakeSet plays the target in the reference test, where its InstanceUID is
// changed between the checks. Where a message is compared, the call sits in a try block followed
// by a failure macro, so that a call that throws nothing fails the test too.
Bytes klvBytes(const SimpleDataType& value) {
    DataIO::Memory::MemoryDataSink sink(value.serializedSize());
    value.write(sink);
    return sink.bytes();
}

// Each text repeats one byte sixteen times, so the KLV form of laterText can be written as
// Bytes(16, 0x22).
const wchar_t* const firstText = L"11.11.11.11.11.11.11.11.11.11.11.11.11.11.11.11";
const wchar_t* const laterText = L"22.22.22.22.22.22.22.22.22.22.22.22.22.22.22.22";

// A set whose InstanceUID can change after references point at it.
class FakeSet : public ReferenceTarget {
public:
    explicit FakeSet(const wchar_t* text) : instanceUID(text) {}
    // Reads the field on each call, so a reference that asks again sees an InstanceUID assigned
    // after resolve().
    UUID referenceTargetInstanceUID() const override { return instanceUID; }
    UUID instanceUID;
};

TEST(Reference, ResolvedReferenceFollowsItsTargetsInstanceUID) {
    FakeSet set(firstText);
    StrongReference reference(L"00.00.00.00.00.00.00.00.00.00.00.00.00.00.00.00");
    reference.resolve(&set);
    EXPECT_EQ(reference.resolvedTarget(), &set);
    EXPECT_EQ(reference.toString(), firstText);
    set.instanceUID = UUID(laterText);
    // Nothing is resolved again after the change, yet the target, the text and the KLV bytes must
    // all show the new InstanceUID.
    EXPECT_EQ(reference.target(), UUID(laterText));
    EXPECT_EQ(reference.toString(), laterText);
    EXPECT_EQ(klvBytes(reference), Bytes(16, 0x22));

    // The clone points at the same set as the original; the set itself is not duplicated.
    const std::unique_ptr<SimpleDataType> copy = reference.clone();
    EXPECT_EQ(dynamic_cast<const StrongReference&>(*copy).resolvedTarget(), &set);

    // Resolving to null detaches the reference. The assignment after it must no longer show
    // through, so the text stays at the 22 bytes and does not go back to the 11 bytes.
    reference.resolve(nullptr);
    set.instanceUID = UUID(firstText);
    EXPECT_EQ(reference.resolvedTarget(), nullptr);
    EXPECT_EQ(reference.toString(), laterText) << "keeps the InstanceUID the target had last";
}

TEST(Reference, RejectsTextsThatAreNoUUID) {
    EXPECT_THROW(WeakReference(L"11.11"), Exceptions::InvalidFormat);
    EXPECT_THROW(StrongReference(L"MULTIPLE_METADATASETS"), Exceptions::InvalidFormat);
}

TEST(Collection, AppendsChecksItemSizesAndCopiesDeeply) {
    Array array(2);
    array.append(std::make_unique<UInt16>(1));
    // The item size is fixed at 2 by the constructor, so a 4-byte UInt32 does not fit. Both failed
    // appends must leave the size at 1.
    EXPECT_THROW(array.append(std::make_unique<UInt32>(2)), Exceptions::InvalidLength);
    EXPECT_THROW(array.append(nullptr), Exceptions::Assertion);
    EXPECT_EQ(array.size(), 1u);

    // An item size of 0 means not settled yet, and the first item settles it: "ab" is two UTF-16
    // code units of 2 bytes, which makes 4. After that "abc" with its 6 bytes is refused.
    Batch variable(0);
    variable.append(std::make_unique<UTF16String>(L"ab"));
    EXPECT_EQ(variable.itemSize(), 4u);
    try {
        variable.append(std::make_unique<UTF16String>(L"abc"));
        FAIL();
    } catch (const Exceptions::InvalidLength& e) {
        EXPECT_EQ(e.message(), L"an item of 6 bytes does not fit a collection of 4-byte items");
    }
    EXPECT_THROW(variable.append(std::make_unique<ISO7String>("")), Exceptions::InvalidLength);

    // The copy has its own item list, so appending to it leaves the original at one item.
    Array copy = array;
    copy.append(std::make_unique<UInt16>(3));
    EXPECT_EQ(array.size(), 1u);
    // Four bytes of item count (2), four bytes of item size (2), then the items 1 and 3 in two
    // bytes each, with the high byte first.
    EXPECT_EQ(klvBytes(copy), (Bytes{0, 0, 0, 2, 0, 0, 0, 2, 0, 1, 0, 3}));
    copy = array;
    EXPECT_TRUE(copy == array);
}

TEST(Collection, PositionsOutsideAreRejected) {
    Array array(2);
    array.append(std::make_unique<UInt16>(1));
    array.append(std::make_unique<UInt16>(2));
    // Removing an item moves the later ones down: the value 2 is now at position 0, and position
    // 1, equal to the size, is already outside.
    array.remove(0);
    EXPECT_EQ(dynamic_cast<const UInt16&>(array.at(0)).value(), 2);
    try {
        array.at(1);
        FAIL();
    } catch (const Exceptions::InvalidLength& e) {
        EXPECT_EQ(e.message(), L"position 1 is outside the collection of 1 items");
    }
    EXPECT_THROW(array.remove(5), Exceptions::InvalidLength);
}

TEST(Collection, MakesEmptyCollectionsOfTheItemSize) {
    EXPECT_EQ(makeCollection(Identifiers::Array, Identifiers::UUID)->itemSize(), 16u);
    EXPECT_EQ(makeCollection(Identifiers::Batch, Identifiers::UTF16String)->identifier(),
              Identifiers::Batch);
    // A UTF16String has no fixed length, so its collection starts with item size 0 and waits for
    // the first item, while a UUID gives 16 at once.
    EXPECT_EQ(makeCollection(Identifiers::Batch, Identifiers::UTF16String)->itemSize(), 0u);
    EXPECT_THROW(makeCollection(Identifiers::UUID, Identifiers::UUID), Exceptions::InvalidFormat);
}

// The bytes start with the item count and the item size, four bytes each, as a collection is
// written in KLV.
struct BadCollection {
    Bytes bytes;
    Identifiers::Identifier itemType;
    const wchar_t* message;
};

TEST(Collection, HostileHeadersAreRejectedBeforeAllocating) {
    // The claimed sizes must match the bytes present exactly. In the second case 8 header bytes
    // plus 4294967295 would wrap to 7 in 32 bits and seem to fit. Items of 0 bytes need their own
    // check, because a count times 0 fits into nothing at all. The last case needs 8 + 2 = 10
    // bytes and has 11, so a leftover byte is an error as well.
    const BadCollection cases[] = {
        {{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 16},
         Identifiers::UUID,
         L"a Array of 4294967295 items of 16 bytes does not fit its 8 bytes"},
        {{0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF},
         Identifiers::UUID,
         L"a Array of 1 items of 4294967295 bytes does not fit its 8 bytes"},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0},
         Identifiers::UTF16String,
         L"a Array of UTF16String cannot hold items of 0 bytes"},
        {{0, 0, 0, 1, 0, 0, 0, 2, 0, 1},
         Identifiers::UInt32,
         L"a Array of UInt32 cannot hold items of 2 bytes"},
        {{0, 0, 0, 1, 0, 0, 0, 2, 0, 1, 9},
         Identifiers::UInt16,
         L"a Array of 1 items of 2 bytes does not fit its 11 bytes"},
    };
    for (const BadCollection& c : cases) {
        try {
            decodeValue(Identifiers::Array, c.itemType, c.bytes.data(), c.bytes.size());
            ADD_FAILURE() << c.bytes.size();
        } catch (const Exceptions::InvalidLength& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
    // The lengths agree here (8 + 1 * 1 = 9), so it is the nested item type that is refused, and
    // with InvalidFormat instead of InvalidLength.
    EXPECT_THROW(decodeValue(Identifiers::Array, Identifiers::Array,
                             Bytes{0, 0, 0, 1, 0, 0, 0, 1, 0}.data(), 9),
                 Exceptions::InvalidFormat);
    // With a count of 0 an item size of 0 is accepted, and the value is just its 8-byte header.
    const Bytes empty = {0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(decodeValue(Identifiers::Batch, Identifiers::UTF16String, empty.data(), 8)
                  ->serializedSize(),
              8u);
}

TEST(RGBALayout, PositionsOutsideTheEightComponentsAreRejected) {
    RGBALayout layout;
    layout.set(7, {'A', 8});
    EXPECT_EQ(layout.get(7).code, 'A');
    // Position 8 is the first one outside, and 4294967295 is what -1 becomes as a 32-bit unsigned
    // int.
    for (unsigned int position : {8u, 9u, 4294967295u}) {
        EXPECT_THROW(layout.set(position, {'R', 8}), Exceptions::InvalidFormat);
        EXPECT_THROW(layout.get(position), Exceptions::InvalidFormat);
    }
    // Eight components of 2 bytes each are written however few have been set.
    EXPECT_EQ(layout.serializedSize(), 16u);
}

TEST(Timestamp, MillisecondsAreKeptToQuarterUnitsInKLV) {
    // The last byte holds the milliseconds divided by 4: 998 / 4 gives 249, which reads back as
    // 996. The year 2009 is 0x07D9.
    EXPECT_EQ(klvBytes(Timestamp(2009, 3, 7, 14, 5, 9, 998)),
              (Bytes{0x07, 0xD9, 3, 7, 14, 5, 9, 249}));
    // The object itself keeps the exact milliseconds; only writing rounds them. 1023 / 4 is 255,
    // the largest byte, while 1024 would need 256.
    EXPECT_EQ(Timestamp(0, 0, 0, 0, 0, 0, 1023).milliSecond(), 1023);
    try {
        Timestamp(2009, 3, 7, 14, 5, 9, 1024);
        FAIL();
    } catch (const Exceptions::InvalidFormat& e) {
        EXPECT_EQ(e.message(),
                  L"Timestamp milliseconds 1024 do not fit the KLV form (at most 1023)");
    }
}

TEST(UTF16, CharactersBeyondOneCodeUnitAreRejected) {
    EXPECT_EQ(UTF16(L'\uffff').value(), L'\uffff');
    try {
        // U+1F600 needs a surrogate pair in UTF-16. The case relies on a wchar_t wide enough to
        // carry the character to the constructor whole.
        UTF16 character(L'\U0001F600');
        FAIL();
    } catch (const Exceptions::InvalidFormat& e) {
        EXPECT_EQ(e.message(), L"character U+1F600 does not fit one UTF-16 code unit");
    }
    // 0x110000 is one past U+10FFFF, the last Unicode code point, so not even a surrogate pair can
    // express it.
    EXPECT_THROW(UTF16String(std::wstring(1, static_cast<wchar_t>(0x110000))),
                 Exceptions::InvalidFormat);
}

TEST(UTF16String, UnpairedSurrogatesSurviveTheRoundTrip) {
    // The high surrogate D800 and the low surrogate DC00 are separated by an 'A' and so form no
    // pair. Each must stay a character of its own and be written back unchanged.
    const Bytes bytes = {0xD8, 0x00, 0x00, 0x41, 0xDC, 0x00};
    const auto value =
        decodeValue(Identifiers::UTF16String, Identifiers::Unknown, bytes.data(), bytes.size());
    EXPECT_EQ(dynamic_cast<const UTF16String&>(*value).value(),
              (std::wstring{static_cast<wchar_t>(0xD800), L'A', static_cast<wchar_t>(0xDC00)}));
    EXPECT_EQ(klvBytes(*value), bytes);
}

} // namespace
