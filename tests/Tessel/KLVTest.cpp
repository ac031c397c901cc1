// KLV keys, values and BER lengths.

#include "Tessel/DataIO/Memory/MemoryDataSink.h"
#include "Tessel/DataIO/Memory/MemoryDataSource.h"
#include "Tessel/Exceptions.h"
#include "Tessel/KLV/BER.h"
#include "Tessel/KLV/Key.h"
#include "Tessel/KLV/Value.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Tessel;
using DataIO::Memory::MemoryDataSink;
using DataIO::Memory::MemoryDataSource;

// The reference key for the tests below, in the lower-case form that toString produces.
const wchar_t* const prefaceText = L"06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.2f.00";

TEST(Key, PrintsAndParsesDottedHexadecimal) {
    const KLV::Key key(prefaceText);
    EXPECT_EQ(key[0], 0x06);
    EXPECT_EQ(key[14], 0x2f);
    EXPECT_EQ(key.toString(), prefaceText);
    // Upper-case digits are accepted on input and give an equal key, though printing uses lower
    // case.
    EXPECT_EQ(KLV::Key(L"06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.2F.00"), key);
    EXPECT_EQ(KLV::Key::serializedSize(), 16u);
}

TEST(Key, RejectsMalformedTextNamingIt) {
    // A valid text has 16 pairs and 15 dots, 47 characters. The entries with a dash, a "g" or a
    // leading space also have 47, so a check of the length alone would let them through.
    const std::vector<std::wstring> malformed = {
        L"",
        L"06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.2f",
        L"06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.2f.00.",
        L"06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.2f.00.00",
        L"06-0e.2b.34.02.53.01.01.0d.01.01.01.01.01.2f.00",
        L"06.0g.2b.34.02.53.01.01.0d.01.01.01.01.01.2f.00",
        L" 06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.2f.0",
        L"060e2b34025301010d010101010101.2f.00.00.00.00.00",
    };
    for (const std::wstring& text : malformed) {
        try {
            KLV::Key key(text);
            ADD_FAILURE() << "accepted " << key.toString().size();
        } catch (const Exceptions::InvalidFormat& e) {
            EXPECT_EQ(e.message(), L"'" + text +
                                       L"' is not a KLV key in representation 0 (16 two-digit "
                                       L"hexadecimal bytes separated by '.')");
        }
    }
    // Representation 0 is the one supported here. Another value is refused both when parsing and
    // when printing, even if the key itself is valid.
    EXPECT_THROW(KLV::Key(prefaceText, static_cast<Types::StringRepresentationEncodingType>(1)),
                 Exceptions::InvalidFormat);
    EXPECT_THROW(KLV::Key().toString(static_cast<Types::StringRepresentationEncodingType>(1)),
                 Exceptions::InvalidFormat);
}

TEST(Key, MessageQuotesOnlyTheStartOfAHugeText) {
    try {
        KLV::Key key(std::wstring(100000, L'a'));
        FAIL();
    } catch (const Exceptions::InvalidFormat& e) {
        // The message quotes the rejected text, so it needs a limit; without one, this input would
        // give a message of over 100000 characters.
        EXPECT_LT(e.message().size(), 400u);
    }
}

TEST(Key, ReadsWritesAndOrdersBytewise) {
    const KLV::Key key(prefaceText);
    MemoryDataSink sink(16);
    key.write(sink);
    MemoryDataSource source(sink.rawBuffer(), sink.serializedSize());
    EXPECT_EQ(KLV::Key::read(source), key);
    // The first read consumed all 16 bytes, so a second finds the source at its end and reports a
    // length error, not a format error.
    EXPECT_THROW(KLV::Key::read(source), Exceptions::InvalidLength);
    // A copy with the last byte raised from 00 to 01. The keys are equal up to there, so the order
    // depends on the final byte being compared.
    KLV::Key::Bytes later = key.bytes();
    later[15] = 1;
    EXPECT_LT(key, KLV::Key(later));
    EXPECT_NE(key, KLV::Key(later));
    EXPECT_FALSE(KLV::Key(later) < key);
}

TEST(Key, StructuralMetadataSetsIgnoreTheRegistryVersion) {
    struct Case {
        const wchar_t* text;
        bool structural;
    };
    // The second entry changes the version byte to 7f and the set's own byte to 18 and still
    // matches. The last three each change one other byte, at index 13, 10 and 4, and must not
    // match.
    const Case cases[] = {
        {prefaceText, true},
        {L"06.0e.2b.34.02.53.01.7f.0d.01.01.01.01.01.18.00", true},
        {L"06.0e.2b.34.02.53.01.01.0d.01.01.01.01.02.2f.00", false},
        {L"06.0e.2b.34.02.53.01.01.0d.01.04.01.01.01.2f.00", false},
        {L"06.0e.2b.34.01.53.01.01.0d.01.01.01.01.01.2f.00", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KLV::isStructuralMetadataSet(KLV::Key(c.text)), c.structural) << c.text;
}

TEST(Value, OwnsACopyOfTheBytesReadFromASource) {
    std::vector<std::uint8_t> bytes = {1, 2, 3, 4};
    MemoryDataSource source(bytes.data(), bytes.size());
    source.skip(1);
    const KLV::Value value(source, 2);
    // Overwrites the source's memory after the read. The value must still hold 2, so it cannot be
    // a view into that memory.
    bytes[1] = 0;
    EXPECT_EQ(value.bytes(), (std::vector<std::uint8_t>{2, 3}));
    EXPECT_EQ(source.remaining(), 1u);
    MemoryDataSink sink(2);
    value.write(sink);
    EXPECT_EQ(sink.bytes(), value.bytes());
    EXPECT_EQ(KLV::Value(value.rawData(), value.serializedSize()), value);
    // A null pointer is accepted along with length 0 and gives an empty value.
    EXPECT_EQ(KLV::Value(nullptr, 0).serializedSize(), 0u);
}

TEST(Value, RefusesAHugeLengthBeforeAllocating) {
    const std::uint8_t bytes[] = {1};
    MemoryDataSource source(bytes, 1);
    try {
        // The length must be compared with what remains before memory is reserved for it.
        // Otherwise a few bytes of input could ask for an enormous allocation.
        KLV::Value value(source, UINT64_MAX);
        FAIL();
    } catch (const Exceptions::InvalidLength& e) {
        EXPECT_EQ(e.message(),
                  L"cannot read 18446744073709551615 bytes at offset 0: only 1 remain");
    }
    // A refused read leaves the position where it was, so the byte is still available.
    EXPECT_EQ(source.remaining(), 1u);
}

struct BERCase {
    std::uint64_t value;
    std::vector<std::uint8_t> minimal;
};

TEST(BER, MinimalCodingAtTheBoundaries) {
    // Up to 127 the length is its own single byte. Above that, the first byte is 0x80 plus the
    // number of bytes that follow: 128 becomes 81 80, and 256 needs two bytes and becomes 82 01
    // 00.
    const BERCase cases[] = {
        {0, {0x00}},
        {127, {0x7F}},
        {128, {0x81, 0x80}},
        {255, {0x81, 0xFF}},
        {256, {0x82, 0x01, 0x00}},
        {1ull << 24, {0x84, 0x01, 0x00, 0x00, 0x00}},
        {1ull << 56, {0x88, 0x01, 0, 0, 0, 0, 0, 0, 0}},
        {UINT64_MAX, {0x88, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const BERCase& c : cases) {
        EXPECT_EQ(KLV::encodeBERLength(c.value), c.minimal) << c.value;
        EXPECT_EQ(KLV::minimalBEROctetCount(c.value), c.minimal.size()) << c.value;
        const KLV::BERLength decoded = KLV::decodeBERLength(c.minimal.data(), c.minimal.size());
        EXPECT_EQ(decoded.value, c.value);
        // The octet count includes the leading byte, so a caller can advance by it directly.
        EXPECT_EQ(decoded.octetCount, c.minimal.size());
    }
}

TEST(BER, RequestedOctetCount) {
    // The requested size is the total. Four octets leave three for the value, which is padded with
    // leading zeros; 300 is 0x012C and fills the last two of nine.
    EXPECT_EQ(KLV::encodeBERLength(0, 4), (std::vector<std::uint8_t>{0x83, 0, 0, 0}));
    EXPECT_EQ(KLV::encodeBERLength(300, 9),
              (std::vector<std::uint8_t>{0x88, 0, 0, 0, 0, 0, 0, 0x01, 0x2C}));
    const std::vector<std::uint8_t> coded = KLV::encodeBERLength(5, 9);
    EXPECT_EQ(KLV::decodeBERLength(coded.data(), coded.size()).octetCount, 9);
    struct Refused {
        std::uint64_t value;
        std::uint8_t octets;
        const wchar_t* message;
    };
    // One octet reaches 127, two reach 255, and eight hold seven value bytes, which 2^56 just
    // exceeds. Ten is refused whatever the value, since the longest form is nine octets.
    const Refused refused[] = {
        {128, 1, L"a BER length of 1 octets cannot code 128"},
        {256, 2, L"a BER length of 2 octets cannot code 256"},
        {1ull << 56, 8, L"a BER length of 8 octets cannot code 72057594037927936"},
        {1, 10, L"a BER length of 10 octets cannot code 1"},
    };
    for (const Refused& r : refused) {
        try {
            KLV::encodeBERLength(r.value, r.octets);
            ADD_FAILURE() << r.value;
        } catch (const Exceptions::InvalidLength& e) {
            EXPECT_EQ(e.message(), r.message);
        }
    }
}

TEST(BER, RejectsIndefiniteOverLongAndTruncatedForms) {
    // 0x80 announces zero following bytes, the indefinite form, which gives no length to decode.
    const std::uint8_t indefinite[] = {0x80};
    // 0x89 announces nine more bytes, ten in total. It is rejected although the value is just 1,
    // so the form decides and not the number.
    const std::uint8_t overLong[] = {0x89, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    // 0x84 announces four more bytes, five in total, but just three are present. This is a length
    // error, as the form itself is valid.
    const std::uint8_t truncated[] = {0x84, 0, 0};
    EXPECT_THROW(KLV::decodeBERLength(indefinite, 1), Exceptions::InvalidFormat);
    try {
        KLV::decodeBERLength(overLong, sizeof overLong);
        FAIL();
    } catch (const Exceptions::InvalidFormat& e) {
        EXPECT_EQ(e.message(), L"BER length of 10 octets is longer than 9");
    }
    try {
        KLV::decodeBERLength(truncated, sizeof truncated);
        FAIL();
    } catch (const Exceptions::InvalidLength& e) {
        EXPECT_EQ(e.message(), L"BER length needs 5 bytes, only 3 remain");
    }
    EXPECT_THROW(KLV::decodeBERLength(nullptr, 0), Exceptions::InvalidLength);
}

TEST(BER, ReadsFromASourceAndNamesTheOffset) {
    // The sink receives AA at offset 0, 82 03 E8 for 1000 at offsets 1 to 3, 83 00 00 03 at 4 to
    // 7, and the cut-off 83 01 at 8.
    MemoryDataSink sink(16);
    sink.write(std::vector<std::uint8_t>{0xAA}.data(), 1);
    KLV::writeBERLength(sink, 1000);
    KLV::writeBERLength(sink, 3, 4);
    const std::uint8_t cut[] = {0x83, 0x01};
    sink.write(cut, sizeof cut);
    MemoryDataSource source(sink.rawBuffer(), sink.serializedSize());
    // Starts the reads away from offset 0, so that an offset counted from the first length would
    // show up as wrong in the message below.
    source.skip(1);
    const KLV::BERLength first = KLV::readBERLength(source);
    EXPECT_EQ(first.value, 1000u);
    EXPECT_EQ(first.octetCount, 3);
    const KLV::BERLength second = KLV::readBERLength(source);
    EXPECT_EQ(second.value, 3u);
    EXPECT_EQ(second.octetCount, 4);
    try {
        KLV::readBERLength(source);
        FAIL();
    } catch (const Exceptions::InvalidLength& e) {
        // The offset is that of the length's first byte, not the place where the data ran out.
        EXPECT_EQ(e.message(), L"BER length needs 4 bytes, only 2 remain at offset 8");
    }
}

} // namespace
