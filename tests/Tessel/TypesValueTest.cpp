// Every value type: KLV bytes to value and back, accessors, equality, copies and the
// visitor slot each reaches.

#include "Tessel/DataIO/Memory/MemoryDataSink.h"
#include "Tessel/DataIO/Memory/MemoryDataSource.h"
#include "Tessel/Exceptions.h"
#include "Tessel/Types/Array.h"
#include "Tessel/Types/Batch.h"
#include "Tessel/Types/Boolean.h"
#include "Tessel/Types/DataStream.h"
#include "Tessel/Types/DataValue.h"
#include "Tessel/Types/ISO7String.h"
#include "Tessel/Types/Int16.h"
#include "Tessel/Types/Int32.h"
#include "Tessel/Types/Int64.h"
#include "Tessel/Types/Int8.h"
#include "Tessel/Types/J2KCodingStyleDefault.h"
#include "Tessel/Types/J2KPictureComponent.h"
#include "Tessel/Types/J2KQuantisationDefault.h"
#include "Tessel/Types/Length.h"
#include "Tessel/Types/LocalTag.h"
#include "Tessel/Types/Orientation.h"
#include "Tessel/Types/Position.h"
#include "Tessel/Types/ProductVersion.h"
#include "Tessel/Types/RGBALayout.h"
#include "Tessel/Types/Rational.h"
#include "Tessel/Types/SignalStandard.h"
#include "Tessel/Types/StrongReference.h"
#include "Tessel/Types/Timestamp.h"
#include "Tessel/Types/UInt16.h"
#include "Tessel/Types/UInt32.h"
#include "Tessel/Types/UInt64.h"
#include "Tessel/Types/UInt8.h"
#include "Tessel/Types/UMID32.h"
#include "Tessel/Types/UMID64.h"
#include "Tessel/Types/UTF16.h"
#include "Tessel/Types/UTF16String.h"
#include "Tessel/Types/UUID.h"
#include "Tessel/Types/UniversalLabel.h"
#include "Tessel/Types/Unknown.h"
#include "Tessel/Types/ValueCodec.h"
#include "Tessel/Types/VersionType.h"
#include "Tessel/Types/Visitors/NullVisitor.h"
#include "Tessel/Types/WeakReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Tessel;
using namespace Tessel::Types;
using Bytes = std::vector<std::uint8_t>;

// Records the name of the slot a value calls.
class SlotRecorder : public Visitors::Visitor {
public:
    // Starts empty and is appended to, so a value that called two slots would leave two names run
    // together and fail the comparison.
    std::string slot;

// The name is made from the type by the preprocessor, so a recorded name cannot differ from the
// overload that recorded it.
#define RECORD_SLOT(T)                                                                             \
    void visit(const T&) override {                                                                \
        slot += #T;                                                                                \
    }
    // There are 36 overrides, the number the slot count at the end of the main test expects. A new
    // value type needs a line here, a case in valueCases() and a higher count there.
    RECORD_SLOT(Array)
    RECORD_SLOT(Batch)
    RECORD_SLOT(Boolean)
    RECORD_SLOT(DataStream)
    RECORD_SLOT(Int16)
    RECORD_SLOT(Int32)
    RECORD_SLOT(Int64)
    RECORD_SLOT(Int8)
    RECORD_SLOT(ISO7String)
    RECORD_SLOT(Length)
    RECORD_SLOT(LocalTag)
    RECORD_SLOT(Orientation)
    RECORD_SLOT(Position)
    RECORD_SLOT(ProductVersion)
    RECORD_SLOT(Rational)
    RECORD_SLOT(RGBALayout)
    RECORD_SLOT(SignalStandard)
    RECORD_SLOT(Timestamp)
    RECORD_SLOT(UInt16)
    RECORD_SLOT(UInt32)
    RECORD_SLOT(UInt64)
    RECORD_SLOT(UInt8)
    RECORD_SLOT(UMID32)
    RECORD_SLOT(UMID64)
    RECORD_SLOT(UniversalLabel)
    RECORD_SLOT(UTF16)
    RECORD_SLOT(UTF16String)
    RECORD_SLOT(UUID)
    RECORD_SLOT(VersionType)
    RECORD_SLOT(Unknown)
    RECORD_SLOT(WeakReference)
    RECORD_SLOT(StrongReference)
    RECORD_SLOT(DataValue)
    RECORD_SLOT(J2KPictureComponent)
    RECORD_SLOT(J2KCodingStyleDefault)
    RECORD_SLOT(J2KQuantisationDefault)
#undef RECORD_SLOT
};

// The sink gets the size the value announces, so the expected bytes also put serializedSize() to
// the test. The bytes are returned by value and outlive the sink.
Bytes klvBytes(const SimpleDataType& value) {
    DataIO::Memory::MemoryDataSink sink(value.serializedSize());
    value.write(sink);
    return sink.bytes();
}

// Gives 1, 2, 3 and so on. Up to 255 bytes no value repeats and none is zero, so a byte that is
// missing or in the wrong place shows up in a comparison.
Bytes sequence(std::size_t count) {
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(i + 1);
    return bytes;
}

// The item size of 2 must match the UInt16 items, or append() would throw. Each item is handed
// over to the array, which owns it from then on.
std::unique_ptr<Array> arrayOfUInt16(std::initializer_list<std::uint16_t> values) {
    auto array = std::make_unique<Array>(2);
    for (std::uint16_t v : values)
        array->append(std::make_unique<UInt16>(v));
    return array;
}

// Describes one value in two independent ways, as KLV bytes and as a constructor call, so that the
// test can hold the results against each other.
struct ValueCase {
    // The expected visitor slot, which also labels the failure messages of the case.
    const char* slot;
    Identifiers::Identifier type;
    // Matters only for collections, whose bytes do not tell the type of their items. The other
    // cases pass Unknown.
    Identifiers::Identifier itemType;
    Bytes bytes;
    // Builds a new object on each call, without going through the decoder.
    std::function<std::unique_ptr<SimpleDataType>()> make;
    // Checks the accessors on the value decoded from `bytes`.
    std::function<void(const SimpleDataType&)> checkAccessors;
};

// A cast to a reference throws std::bad_cast if the object has another type, so a wrong type fails
// the test instead of being misread. It also accepts a base class, which is how Length and
// Position are read as Int64, and SignalStandard and Orientation as UInt8.
template <typename T>
const T& as(const SimpleDataType& value) {
    return dynamic_cast<const T&>(value);
}

// These are the same 16 bytes as in prefaceText below, and the two must be changed together. The
// label, UUID and reference cases decode the bytes and build their counterpart from the text.
const Bytes prefaceKey = {0x06, 0x0e, 0x2b, 0x34, 0x02, 0x53, 0x01, 0x01,
                          0x0d, 0x01, 0x01, 0x01, 0x01, 0x01, 0x2f, 0x00};
const wchar_t* const prefaceText = L"06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.2f.00";

// One case per value type. Numbers are written with the high byte first and negative ones in two's
// complement: -5 in one byte is 256 - 5 = 251, or 0xFB, and -2 in eight bytes is seven times 0xFF
// and then 0xFE. Many values sit at the edge of their type, such as -32768, INT64_MIN and
// UINT32_MAX, where a wrong sign or width would show.
std::vector<ValueCase> valueCases() {
    namespace Id = Identifiers;
    const Id::Identifier none = Id::Unknown;
    return {
        {"Boolean",
         Id::Boolean,
         none,
         {0x01},
         [] { return std::make_unique<Boolean>(true); },
         [](const SimpleDataType& v) { EXPECT_TRUE(as<Boolean>(v).value()); }},
        {"Int8",
         Id::Int8,
         none,
         {0xFB},
         [] { return std::make_unique<Int8>(-5); },
         [](const SimpleDataType& v) { EXPECT_EQ(as<Int8>(v).value(), -5); }},
        {"Int16",
         Id::Int16,
         none,
         {0x80, 0x00},
         [] { return std::make_unique<Int16>(-32768); },
         [](const SimpleDataType& v) { EXPECT_EQ(as<Int16>(v).value(), -32768); }},
        {"Int32",
         Id::Int32,
         none,
         {0x00, 0x01, 0x00, 0x02},
         [] { return std::make_unique<Int32>(65538); },
         [](const SimpleDataType& v) { EXPECT_EQ(as<Int32>(v).value(), 65538); }},
        {"Int64",
         Id::Int64,
         none,
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE},
         [] { return std::make_unique<Int64>(-2); },
         [](const SimpleDataType& v) { EXPECT_EQ(as<Int64>(v).value(), -2); }},
        {"Length",
         Id::Length,
         none,
         {0, 0, 0, 0, 0, 0, 0x01, 0x00},
         [] { return std::make_unique<Length>(256); },
         [](const SimpleDataType& v) { EXPECT_EQ(as<Int64>(v).value(), 256); }},
        {"Position",
         Id::Position,
         none,
         {0x80, 0, 0, 0, 0, 0, 0, 0},
         [] { return std::make_unique<Position>(INT64_MIN); },
         [](const SimpleDataType& v) { EXPECT_EQ(as<Int64>(v).value(), INT64_MIN); }},
        {"UInt8",
         Id::UInt8,
         none,
         {0x41},
         [] { return std::make_unique<UInt8>(65); },
         [](const SimpleDataType& v) { EXPECT_EQ(as<UInt8>(v).value(), 65); }},
        {"UInt16",
         Id::UInt16,
         none,
         {0xFF, 0xFE},
         [] { return std::make_unique<UInt16>(65534); },
         [](const SimpleDataType& v) { EXPECT_EQ(as<UInt16>(v).value(), 65534); }},
        {"UInt32",
         Id::UInt32,
         none,
         {0xFF, 0xFF, 0xFF, 0xFF},
         [] { return std::make_unique<UInt32>(UINT32_MAX); },
         [](const SimpleDataType& v) { EXPECT_EQ(as<UInt32>(v).value(), UINT32_MAX); }},
        {"UInt64",
         Id::UInt64,
         none,
         {1, 2, 3, 4, 5, 6, 7, 8},
         [] { return std::make_unique<UInt64>(0x0102030405060708ull); },
         [](const SimpleDataType& v) { EXPECT_EQ(as<UInt64>(v).value(), 0x0102030405060708ull); }},
        {"SignalStandard",
         Id::SignalStandard,
         none,
         {0x04},
         [] { return std::make_unique<SignalStandard>(4); },
         [](const SimpleDataType& v) { EXPECT_EQ(as<UInt8>(v).value(), 4); }},
        {"Orientation",
         Id::Orientation,
         none,
         {0xFF},
         [] { return std::make_unique<Orientation>(255); },
         [](const SimpleDataType& v) { EXPECT_EQ(as<UInt8>(v).value(), 255); }},
        {"VersionType",
         Id::VersionType,
         none,
         {0x01, 0x02},
         [] { return std::make_unique<VersionType>(1, 2); },
         [](const SimpleDataType& v) {
             // The major number is the first byte and the minor the second. They differ, so that a
             // swap is noticed.
             EXPECT_EQ(as<VersionType>(v).major(), 1);
             EXPECT_EQ(as<VersionType>(v).minor(), 2);
         }},
        {"UTF16",
         Id::UTF16,
         none,
         {0x00, 0xE9},
         [] { return std::make_unique<UTF16>(L'\u00e9'); },
         [](const SimpleDataType& v) { EXPECT_EQ(as<UTF16>(v).value(), L'\u00e9'); }},
        {"UTF16String",
         Id::UTF16String,
         none,
         {0x00, 0x41, 0xD8, 0x3D, 0xDE, 0x00, 0x00, 0x00},
         [] { return std::make_unique<UTF16String>(std::wstring(L"A\U0001F600") + L'\0'); },
         [](const SimpleDataType& v) {
             // U+1F600 takes two code units: 0x1F600 - 0x10000 is 0xF600, whose upper ten bits
             // give D83D and lower ten DE00. The final zero character belongs to the value and
             // must not be cut off. It is added separately because a string built from a literal
             // alone ends before the first zero.
             EXPECT_EQ(as<UTF16String>(v).value(), std::wstring(L"A\U0001F600") + L'\0');
         }},
        {"ISO7String",
         Id::ISO7String,
         none,
         {'a', 'b', 0},
         [] { return std::make_unique<ISO7String>(std::string("ab", 3)); },
         [](const SimpleDataType& v) {
             // The length of 3 takes in the terminator of "ab", so the zero byte is part of the
             // value and must survive decoding.
             EXPECT_EQ(as<ISO7String>(v).value(), std::string("ab", 3));
         }},
        {"UUID", Id::UUID, none, prefaceKey, [] { return std::make_unique<UUID>(prefaceText); },
         [](const SimpleDataType& v) {
             EXPECT_EQ(as<UUID>(v).toString(DottedHexadecimal), prefaceText);
         }},
        {"UniversalLabel", Id::UniversalLabel, none, prefaceKey,
         [] { return std::make_unique<UniversalLabel>(prefaceText); },
         [](const SimpleDataType& v) {
             EXPECT_EQ(as<UniversalLabel>(v).toString(DottedHexadecimal), prefaceText);
         }},
        {"UMID32", Id::UMID32, none, sequence(32),
         [] {
             UMID32::Bytes bytes;
             // The temporary vector lives until the end of the full expression, so its iterator
             // stays valid for the whole copy.
             std::copy_n(sequence(32).begin(), 32, bytes.begin());
             return std::make_unique<UMID32>(bytes);
         },
         [](const SimpleDataType& v) {
             // Four bytes take 4 * 3 - 1 = 11 characters of text, and all 32 bytes take 95.
             EXPECT_EQ(as<UMID32>(v).toString().substr(0, 11), L"01.02.03.04");
             EXPECT_EQ(as<UMID32>(v).toString().size(), 95u);
         }},
        {"UMID64", Id::UMID64, none, sequence(64),
         [] {
             UMID64::Bytes bytes;
             std::copy_n(sequence(64).begin(), 64, bytes.begin());
             return std::make_unique<UMID64>(bytes);
         },
         [](const SimpleDataType& v) {
             // The third byte from the end has index 61, so its text starts at 61 * 3 = 183. The
             // last three bytes are 62, 63 and 64, in hexadecimal 3e, 3f and 40.
             EXPECT_EQ(as<UMID64>(v).toString().substr(183), L"3e.3f.40");
             EXPECT_EQ(as<UMID64>(v).toString().size(), 191u);
         }},
        {"LocalTag",
         Id::LocalTag,
         none,
         {0x3c, 0x0a},
         [] { return std::make_unique<LocalTag>(std::uint16_t{0x3c0a}); },
         [](const SimpleDataType& v) {
             EXPECT_EQ(as<LocalTag>(v).toString(DottedHexadecimal), L"3c.0a");
             EXPECT_EQ(as<LocalTag>(v).value(), 0x3c0a);
         }},
        {"StrongReference", Id::StrongReference, none, prefaceKey,
         [] { return std::make_unique<StrongReference>(prefaceText); },
         [](const SimpleDataType& v) {
             EXPECT_EQ(as<StrongReference>(v).toString(), prefaceText);
             // Decoding yields only the InstanceUID. The pointer stays null until resolve() is
             // called.
             EXPECT_EQ(as<StrongReference>(v).resolvedTarget(), nullptr);
         }},
        {"WeakReference", Id::WeakReference, none, prefaceKey,
         [] { return std::make_unique<WeakReference>(UUID(prefaceText)); },
         [](const SimpleDataType& v) {
             // This case is built from a UUID and the StrongReference case from a text, so both
             // ways of making a reference are used.
             EXPECT_EQ(as<WeakReference>(v).target(), UUID(prefaceText));
         }},
        {"DataStream",
         Id::DataStream,
         none,
         {0x0A, 0xFF, 0x00},
         [] {
             // The temporary vector is gone after this statement, while the value is written
             // later, so the test relies on the DataStream keeping its own copy of the bytes.
             return std::make_unique<DataStream>(Bytes{0x0A, 0xFF, 0x00}.data(), 3u);
         },
         [](const SimpleDataType& v) {
             EXPECT_EQ(as<DataStream>(v).rawData()[1], 0xFF);
             EXPECT_EQ(v.serializedSize(), 3u);
         }},
        {"Unknown",
         Id::Unknown,
         none,
         {},
         [] { return std::make_unique<Unknown>(KLV::Value()); },
         [](const SimpleDataType& v) { EXPECT_EQ(v.serializedSize(), 0u); }},
        {"DataValue",
         Id::DataValue,
         none,
         {0x12},
         [] { return std::make_unique<DataValue>(Bytes{0x12}); },
         [](const SimpleDataType& v) { EXPECT_EQ(*as<DataValue>(v).rawData(), 0x12); }},
        {"Rational",
         Id::Rational,
         none,
         {0, 0, 0, 25, 0xFF, 0xFF, 0xFF, 0xFF},
         [] { return std::make_unique<Rational>(25, -1); },
         [](const SimpleDataType& v) {
             // The denominator is signed and kept as given: 25 / -1 is neither reduced nor has its
             // sign moved to the numerator.
             EXPECT_EQ(as<Rational>(v).numerator(), 25);
             EXPECT_EQ(as<Rational>(v).denominator(), -1);
         }},
        {"ProductVersion",
         Id::ProductVersion,
         none,
         {0, 1, 0, 2, 0, 3, 0x01, 0x04, 0, 4},
         [] {
             // The build number 260 is 0x0104, so both of its bytes are in use and a wrong byte
             // order would show. Beta is written as 4 in the last two bytes.
             return std::make_unique<ProductVersion>(1, 2, 3, 260,
                                                     ProductVersion::ReleaseVersion::Beta);
         },
         [](const SimpleDataType& v) {
             const auto& p = as<ProductVersion>(v);
             EXPECT_EQ(p.major(), 1);
             EXPECT_EQ(p.minor(), 2);
             EXPECT_EQ(p.patch(), 3);
             EXPECT_EQ(p.build(), 260);
             EXPECT_EQ(p.releaseVersion(), ProductVersion::ReleaseVersion::Beta);
         }},
        {"Timestamp",
         Id::Timestamp,
         none,
         {0x07, 0xD9, 3, 7, 14, 5, 9, 249},
         [] { return std::make_unique<Timestamp>(2009, 3, 7, 14, 5, 9, 996); },
         [](const SimpleDataType& v) {
             // The last byte, 249, stands for 249 * 4 = 996 milliseconds. The value built in this
             // case uses 996 too, a multiple of 4, because equality with the decoded value would
             // be lost for a number that KLV rounds.
             const auto& t = as<Timestamp>(v);
             EXPECT_EQ(t.year(), 2009);
             EXPECT_EQ(t.month(), 3);
             EXPECT_EQ(t.day(), 7);
             EXPECT_EQ(t.hour(), 14);
             EXPECT_EQ(t.minute(), 5);
             EXPECT_EQ(t.second(), 9);
             EXPECT_EQ(t.milliSecond(), 996);
         }},
        {"RGBALayout",
         Id::RGBALayout,
         none,
         {'R', 8, 'G', 8, 'B', 8, 'A', 8, 0, 0, 0, 0, 0, 0, 0, 0},
         [] {
             auto layout = std::make_unique<RGBALayout>();
             const char codes[] = "RGBA";
             // The loop stops after four letters and so leaves out the terminator of the string.
             // Components 4 to 7 are not set and make up the eight zero bytes at the end.
             for (unsigned int i = 0; i < 4; ++i)
                 layout->set(i, {static_cast<std::uint8_t>(codes[i]), 8});
             return layout;
         },
         [](const SimpleDataType& v) {
             const auto& l = as<RGBALayout>(v);
             EXPECT_EQ(l.get(1), (RGBALayout::RGBAComponent{'G', 8}));
             // A component that was never set must equal a default-made one after decoding too.
             EXPECT_EQ(l.get(7), RGBALayout::RGBAComponent{});
         }},
        {"J2KPictureComponent",
         Id::J2KPictureComponent,
         none,
         {7, 1, 2},
         [] { return std::make_unique<J2KPictureComponent>(7, 1, 2); },
         [](const SimpleDataType& v) {
             const auto& c = as<J2KPictureComponent>(v);
             EXPECT_EQ(c.sSizi(), 7);
             EXPECT_EQ(c.xRSizi(), 1);
             EXPECT_EQ(c.yRSizi(), 2);
         }},
        {"J2KCodingStyleDefault",
         Id::J2KCodingStyleDefault,
         none,
         {1, 0, 0x05, 0, 1, 0xAB, 0xCD},
         [] {
             // One byte of scod, then four bytes of sGcod with the high byte first (00 05 00 01 is
             // 0x050001), then whatever remains as spcod. The fixed part is 1 + 4 = 5 bytes, the
             // least this type accepts.
             return std::make_unique<J2KCodingStyleDefault>(1, 0x050001, Bytes{0xAB, 0xCD}.data(),
                                                            2);
         },
         [](const SimpleDataType& v) {
             const auto& c = as<J2KCodingStyleDefault>(v);
             EXPECT_EQ(c.scod(), 1);
             EXPECT_EQ(c.sGcod(), 0x050001u);
             EXPECT_EQ(c.spcod().bytes(), (Bytes{0xAB, 0xCD}));
         }},
        {"J2KQuantisationDefault",
         Id::J2KQuantisationDefault,
         none,
         {0x22},
         [] { return std::make_unique<J2KQuantisationDefault>(0x22, nullptr, 0); },
         [](const SimpleDataType& v) {
             // The value ends after its single fixed byte. A null pointer with length 0 is how the
             // constructor call says that no further data follows.
             EXPECT_EQ(as<J2KQuantisationDefault>(v).sqcd(), 0x22);
             EXPECT_EQ(as<J2KQuantisationDefault>(v).sPgcd().serializedSize(), 0u);
         }},
        {"Array",
         Id::Array,
         Id::UInt16,
         {0, 0, 0, 2, 0, 0, 0, 2, 0x01, 0x02, 0x03, 0x04},
         [] {
             return arrayOfUInt16({0x0102, 0x0304});
         },
         [](const SimpleDataType& v) {
             const auto& a = as<Array>(v);
             // ASSERT leaves only this lambda, not the whole test. It keeps at(1) from being
             // called on an array that is too short.
             ASSERT_EQ(a.size(), 2u);
             EXPECT_EQ(as<UInt16>(a.at(1)).value(), 0x0304);
         }},
        {"Batch", Id::Batch, Id::StrongReference,
         [] {
             // The lambda is called on the spot, because the expected bytes have to be put
             // together: a header with one item of 16 bytes, followed by the key, which makes 24
             // bytes.
             Bytes bytes = {0, 0, 0, 1, 0, 0, 0, 16};
             bytes.insert(bytes.end(), prefaceKey.begin(), prefaceKey.end());
             return bytes;
         }(),
         [] {
             // The item size of 16 is the length of a reference, which is written as the
             // InstanceUID of its target.
             auto batch = std::make_unique<Batch>(16);
             batch->append(std::make_unique<StrongReference>(prefaceText));
             return batch;
         },
         [](const SimpleDataType& v) {
             const auto& b = as<Batch>(v);
             ASSERT_EQ(b.size(), 1u);
             EXPECT_EQ(as<StrongReference>(b.at(0)).toString(), prefaceText);
         }},
    };
}

// Reaches each value in three ways, by decoding, by constructor and by clone, and demands the same
// bytes, equality or accessor results from them. A type that is decoded as its base class fails at
// the identifier or at the visitor slot.
TEST(Values, BytesValueAccessorsAndVisitorSlotAgree) {
    const std::vector<ValueCase> cases = valueCases();
    std::set<std::string> slots;
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.slot);
        const std::unique_ptr<SimpleDataType> decoded =
            decodeValue(c.type, c.itemType, c.bytes.data(), c.bytes.size());
        // A fatal check, because the lines after it dereference the pointer.
        ASSERT_NE(decoded, nullptr);
        EXPECT_EQ(decoded->identifier(), c.type);
        EXPECT_EQ(decoded->serializedSize(), c.bytes.size());
        EXPECT_EQ(klvBytes(*decoded), c.bytes);
        c.checkAccessors(*decoded);

        const std::unique_ptr<SimpleDataType> made = c.make();
        // The expected bytes are the common measure: if both comparisons hold, constructor and
        // decoder agree on the layout as well as on the value.
        EXPECT_EQ(klvBytes(*made), c.bytes);
        EXPECT_TRUE(*made == *decoded);

        const std::unique_ptr<SimpleDataType> copy = decoded->clone();
        EXPECT_EQ(copy->identifier(), c.type);
        EXPECT_TRUE(*copy == *decoded);
        // Repeats the accessor checks on the clone, so that a field lost in copying is found even
        // if the comparison overlooks it.
        c.checkAccessors(*copy);

        // A new recorder for each case, since its text is only ever appended to.
        SlotRecorder recorder;
        decoded->accept(recorder);
        EXPECT_EQ(recorder.slot, c.slot);
        slots.insert(recorder.slot);
    }
    // Each case has already matched its own slot name, so this catches a case that is missing from
    // the table or entered twice: either would leave fewer than 36 names.
    EXPECT_EQ(slots.size(), 36u) << "every slot is reached by exactly one type";
}

// Equality takes the type into account and not just the content. Length(1) and Int64(1) have the
// same eight bytes and a Length can be read as an Int64, yet they differ.
TEST(Values, DifferentTypesWithTheSameBytesDiffer) {
    EXPECT_FALSE(UUID(prefaceText) == UniversalLabel(prefaceText));
    EXPECT_FALSE(StrongReference(prefaceText) == WeakReference(prefaceText));
    EXPECT_FALSE(Length(1) == Int64(1));
    EXPECT_TRUE(Length(1) == Length(1));
    EXPECT_TRUE(Int8(1) != Int8(2));
}

TEST(Values, NullVisitorDoesNothing) {
    Visitors::NullVisitor visitor;
    // There is nothing to compare here. The test passes if accept() returns for each type without
    // throwing.
    for (const ValueCase& c : valueCases())
        c.make()->accept(visitor);
}

struct BadSize {
    Identifiers::Identifier type;
    std::size_t size;
    const wchar_t* message;
};

TEST(Values, SizesThatDoNotFitTheTypeAreRejected) {
    namespace Id = Identifiers;
    // Three kinds of limits are covered: an exact size, an even size for UTF16String, and a least
    // size for types with a fixed start and an open end. An Array needs at least the 8 bytes of
    // its count and item size.
    const BadSize cases[] = {
        {Id::UInt8, 2, L"a UInt8 value takes 1 bytes, not 2"},
        {Id::Int64, 7, L"a Int64 value takes 8 bytes, not 7"},
        {Id::Length, 4, L"a Length value takes 8 bytes, not 4"},
        {Id::Boolean, 0, L"a Boolean value takes 1 bytes, not 0"},
        {Id::UUID, 15, L"a UUID value takes 16 bytes, not 15"},
        {Id::StrongReference, 17, L"a StrongReference value takes 16 bytes, not 17"},
        {Id::UMID64, 32, L"a UMID64 value takes 64 bytes, not 32"},
        {Id::Timestamp, 9, L"a Timestamp value takes 8 bytes, not 9"},
        {Id::RGBALayout, 10, L"a RGBALayout value takes 16 bytes, not 10"},
        {Id::UTF16String, 3, L"a UTF16String value takes an even number of bytes, not 3"},
        {Id::J2KCodingStyleDefault, 4,
         L"a J2KCodingStyleDefault value takes at least 5 bytes, not 4"},
        {Id::J2KQuantisationDefault, 0,
         L"a J2KQuantisationDefault value takes at least 1 bytes, not 0"},
        {Id::Array, 7, L"a Array value takes at least 8 bytes, not 7"},
    };
    // 64 bytes are more than the largest size in the table, 32, so the announced size never
    // reaches past the buffer.
    const Bytes bytes(64, 0);
    for (const BadSize& c : cases) {
        try {
            // UInt8 is passed as the item type for the sake of the Array case, which would
            // otherwise have no valid item type.
            decodeValue(c.type, Id::UInt8, bytes.data(), c.size);
            ADD_FAILURE() << c.type;
        } catch (const Exceptions::InvalidLength& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
}

TEST(Values, ReadingStopsAtTheEndOfTheSource) {
    const Bytes bytes(10, 0);
    // The three reads share this source, so their order matters. The last one can get its 10 bytes
    // only if the two that failed have not moved the position.
    DataIO::Memory::MemoryDataSource source(bytes.data(), bytes.size());
    EXPECT_THROW(readValue(Identifiers::UUID, Identifiers::Unknown, source, 16),
                 Exceptions::InvalidLength);
    EXPECT_THROW(readValue(Identifiers::DataStream, Identifiers::Unknown, source, 11),
                 Exceptions::InvalidLength);
    EXPECT_EQ(
        readValue(Identifiers::DataStream, Identifiers::Unknown, source, 10)->serializedSize(),
        10u);
}

TEST(Values, UnreadableIdentifiersAreRejected) {
    // The numbers are cast, since they name no type that can be read. With no data and a size of
    // 0, the identifier has to be refused first: the test wants InvalidFormat with the number, not
    // a complaint about the length.
    for (std::uint32_t id : {0u, 12u, 31u, 32u, 40u}) {
        try {
            decodeValue(static_cast<Identifiers::Identifier>(id), Identifiers::Unknown, nullptr, 0);
            ADD_FAILURE() << id;
        } catch (const Exceptions::InvalidFormat& e) {
            EXPECT_EQ(e.message(), L"no value type has identifier " + std::to_wstring(id));
        }
    }
}

} // namespace
