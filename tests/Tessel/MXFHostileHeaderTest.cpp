// Broken header metadata: each fault gives InvalidFormat or InvalidLength naming the
// byte offset where it is, never a crash, a hang or a huge allocation.

#include "MXFTestFiles.h"
#include "Tessel/DataIO/Memory/MemoryDataSink.h"
#include "Tessel/Exceptions.h"
#include "Tessel/MXF/HeaderMetadataReader.h"
#include "Tessel/MXF/PackKeys.h"
#include "Tessel/MXF/PartitionReader.h"
#include "Tessel/MXF/StandardDictionary.h"
#include "Tessel/Metadata/MetadataSet.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "tests/support/ScratchFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace Tessel;
using MXFTestFiles::Bytes;
using MXFTestFiles::FileBuilder;
using MXFTestFiles::keyOf;
using ::testing::HasSubstr;

// Where the header metadata sits in the file, so that messages give file offsets.
constexpr std::uint64_t regionOffset = 1000;

// The key is built on the first call and shared from then on, so the reference stays valid for the
// whole run.
const KLV::Key& contentStorageKey() {
    static const auto key = keyOf({0x06, 0x0e, 0x2b, 0x34, 0x02, 0x53, 0x01, 0x01, 0x0d, 0x01, 0x01,
                                   0x01, 0x01, 0x01, 0x18, 0x00});
    return key;
}

const KLV::Key& instanceUIDLabel() {
    static const auto label = keyOf({0x06, 0x0e, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,
                                     0x15, 0x02, 0x00, 0x00, 0x00, 0x00});
    return label;
}

// A local set item: 2-byte tag, 2-byte length (`length`, or the value's size), value.
Bytes item(std::uint16_t tag, const Bytes& value, int length = -1) {
    // A negative `length` means the real size of the value. Any other number is written as it is,
    // so an item can lie: item(0x1901, Bytes(8), 30) announces 30 bytes and holds 8. Only the low
    // 16 bits get into the item.
    const auto size = length < 0 ? value.size() : static_cast<std::size_t>(length);
    Bytes bytes = {static_cast<std::uint8_t>(tag >> 8), static_cast<std::uint8_t>(tag),
                   static_cast<std::uint8_t>(size >> 8), static_cast<std::uint8_t>(size)};
    bytes.insert(bytes.end(), value.begin(), value.end());
    return bytes;
}

Bytes concatenated(std::initializer_list<Bytes> parts) {
    Bytes bytes;
    for (const auto& part : parts)
        bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

// 20 bytes long, 4 of tag and length and 16 of value. That is where the 20 passed to afterPrimer
// comes from: the fault begins right behind this item.
const Bytes& instanceUIDItem() {
    static const Bytes bytes = item(0x3c0a, Bytes(16, 0x11));
    return bytes;
}

struct Region {
    Bytes bytes;
    std::uint64_t faultOffset; // file offset the message must name
};

// A primer of one entry (InstanceUID), then `value` as a ContentStorage set.
Region afterPrimer(const Bytes& value, std::size_t faultInValue) {
    FileBuilder region;
    region.primer({{0x3c0a, instanceUIDLabel()}});
    const auto set = region.klv(contentStorageKey(), value);
    // `set` is where the set's key starts in the region. Its value begins after 16 bytes of key
    // and 4 of length, so a fault 20 bytes into the value lies at 1000 + set + 40.
    return {region.bytes(), regionOffset + set + 16 + 4 + faultInValue};
}

// `make` builds the bytes when the case runs. In the table, `errorCode` is 9 where a length or
// count asks for more bytes than there are, and 8 where the bytes are present but break a rule.
struct Case {
    const char* what;
    std::function<Region()> make;
    int errorCode;
    const char* message;
};

TEST(HostileHeaderMetadata, EachFaultNamesItsOffset) {
    const std::vector<Case> cases = {
        {"no primer pack first",
         [] {
             FileBuilder region;
             region.klv(contentStorageKey(), instanceUIDItem());
             // The fault is the first key itself, so the expected offset is the start of the
             // region.
             return Region{region.bytes(), regionOffset};
         },
         8, "does not start with a primer pack"},
        {"primer entries of 17 bytes",
         [] {
             FileBuilder region;
             // One entry of 17 bytes, and 17 bytes do follow. Count and length agree, so only the
             // entry size can be the reason for the refusal.
             region.klv(MXF::primerPackKey(), Bytes{0, 0, 0, 1, 0,  0,  0,  17, 1,  2,  3,  4, 5,
                                                    6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17});
             return Region{region.bytes(), regionOffset};
         },
         8, "entries of 17 bytes, a primer entry has 18"},
        {"primer count beyond its bytes",
         [] {
             FileBuilder region;
             Bytes value = {0, 0, 0, 2, 0, 0, 0, 18};
             // Two entries of 18 bytes need 8 + 36 = 44 bytes, but the value has 26, enough for
             // one.
             value.resize(8 + 18);
             region.klv(MXF::primerPackKey(), value);
             return Region{region.bytes(), regionOffset};
         },
         9, "primer pack at offset 1000"},
        {"one tag for two labels in the primer",
         [] {
             FileBuilder region;
             // A tag that stands for two labels would leave it open which property an item belongs
             // to.
             region.primer({{0x3c0a, instanceUIDLabel()}, {0x3c0a, contentStorageKey()}});
             return Region{region.bytes(), regionOffset};
         },
         8, "primer pack at offset 1000"},
        {"set length past the end",
         [] {
             FileBuilder region;
             region.primer({});
             const auto set = region.klv(contentStorageKey(), instanceUIDItem());
             auto bytes = region.bytes();
             // The set announces 20 bytes and 19 are left. The expected offset is that of the
             // set's key, not of the place where the bytes run out.
             bytes.resize(bytes.size() - 1);
             return Region{bytes, regionOffset + set};
         },
         9, "a value of 20 bytes runs past the end of the header metadata"},
        {"huge BER length",
         [] {
             FileBuilder region;
             region.primer({});
             const auto& key = contentStorageKey().bytes();
             const auto set = region.raw(Bytes(key.begin(), key.end()));
             // 0x88 says that eight length bytes follow, and they give 2^63 - 1. The reader has to
             // compare this with the bytes left, because adding it to a signed 64-bit position
             // would overflow.
             region.raw({0x88, 0x7f, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff});
             return Region{region.bytes(), regionOffset + set};
         },
         9, "runs past the end of the header metadata"},
        {"truncated key",
         [] {
             FileBuilder region;
             region.primer({});
             // Six of the key's 16 bytes, so there isn't even a length to read.
             const auto key = region.raw({0x06, 0x0e, 0x2b, 0x34, 0x02, 0x53});
             return Region{region.bytes(), regionOffset + key};
         },
         9, "truncated KLV at offset"},
        {"item past its set",
         [] {
             // The item lies inside the region but says it is longer than the rest of its set. The
             // set's end is the limit here, not the end of the metadata.
             return afterPrimer(concatenated({instanceUIDItem(), item(0x1901, Bytes(8), 30)}), 20);
         },
         9, "a value of 30 bytes runs past the end of the set"},
        {"item header cut short",
         [] {
             return afterPrimer(concatenated({instanceUIDItem(), Bytes{0x19, 0x01, 0x00}}), 20);
         },
         9, "its tag and length need 4 bytes, only 3 remain"},
        {"item repeated",
         [] {
             // The second item is the one at fault, hence offset 20. Taking either value silently
             // would lose the other.
             return afterPrimer(concatenated({instanceUIDItem(), instanceUIDItem()}), 20);
         },
         8, "occurs twice"},
        {"second primer pack",
         [] {
             FileBuilder region;
             region.primer({});
             const auto second = region.primer({});
             return Region{region.bytes(), regionOffset + second};
         },
         8, "a second primer pack at offset"},
    };
    for (const auto& c : cases) {
        const auto region = c.make();
        // A new partition for each case, so nothing read before one fault can affect the next.
        Metadata::PartitionMetadata partition(MXF::standardDictionary());
        try {
            MXF::readHeaderMetadata(region.bytes.data(), region.bytes.size(), regionOffset,
                                    partition);
            ADD_FAILURE() << c.what << ": no exception";
        } catch (const Exceptions::BaseException& e) {
            // Only the library's own exceptions are caught. Any other type leaves the test body,
            // and GoogleTest reports it as a failure.
            EXPECT_EQ(e.errorCode(), c.errorCode) << c.what << ": " << e.what();
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.what;
            EXPECT_THAT(e.what(), HasSubstr("offset " + std::to_string(region.faultOffset)))
                << c.what;
        }
    }
}

TEST(HostileHeaderMetadata, ADamagedValueIsKeptAsRawBytesWithAWarning) {
    // Packages (1901) whose array header promises 2^28 items of 16 bytes in 8 bytes.
    const Bytes damaged = {0x10, 0, 0, 0, 0, 0, 0, 16};
    const Region region = afterPrimer(concatenated({instanceUIDItem(), item(0x1901, damaged)}), 20);
    Metadata::PartitionMetadata partition(MXF::standardDictionary());
    const std::vector<std::wstring> warnings =
        MXF::readHeaderMetadata(region.bytes.data(), region.bytes.size(), regionOffset, partition)
            .damagedValues;
    // The list is indexed below, so it must hold its one warning first.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr(L"set ContentStorage at offset "));
    EXPECT_THAT(warnings[0], HasSubstr(L", Packages (local tag 1901): "));
    EXPECT_THAT(warnings[0], HasSubstr(L"; its 8 bytes are kept as they are"));
    ASSERT_EQ(partition.size(), 1u);
    const Metadata::MetadataSet& set = **partition.begin();
    // The damaged item is kept apart from the set's valid elements, under its tag instead of its
    // property's name.
    ASSERT_EQ(set.invalidSize(), 1u);
    EXPECT_EQ((*set.invalidBegin())->name(), L"local tag 1901");
    // Written back as it came.
    const Bytes written = [&] {
        // The sink has exactly the size the set reports, so that size has to count the damaged
        // item as well. The flag must be the same in both calls for the two to agree.
        DataIO::Memory::MemoryDataSink sink(set.serializedSize(true));
        set.serialize(sink, partition.partitionDictionary(), true);
        return sink.bytes();
    }();
    const Bytes tail = item(0x1901, damaged);
    // Only the last 12 bytes are compared, 4 of tag and length and the 8 damaged ones, which also
    // shows that the item is written after the valid one.
    EXPECT_EQ(Bytes(written.end() - static_cast<std::ptrdiff_t>(tail.size()), written.end()), tail);
}

TEST(HostileHeaderMetadata, AnUndescribedSetIsAParsedGroupOnlyWhenItsItemsFillIt) {
    const auto undescribedLocalSet = keyOf({0x06, 0x0e, 0x2b, 0x34, 0x02, 0x53, 0x01, 0x01, 0x0e,
                                            0x7f, 0x01, 0x01, 0x01, 0x01, 0x01, 0x00});
    // Bytes 5 and 6 make the difference: 02 53 in the key above, as in the ContentStorage key, and
    // 01 01 here.
    const auto notALocalSet = keyOf({0x06, 0x0e, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x01, 0x0e, 0x7f,
                                     0x02, 0x00, 0x00, 0x00, 0x00, 0x00});
    struct Case {
        const char* what;
        KLV::Key key;
        Bytes value;
        bool parsedGroup;
    };
    // Tag ff00 isn't in the primer, and yet the first case counts as a group: what matters is that
    // the items end exactly where the value ends. The second announces 0xfff0 bytes and holds two,
    // and the third has three of the four header bytes.
    const std::vector<Case> cases = {
        {"items that fill the value", undescribedLocalSet,
         concatenated({instanceUIDItem(), item(0xff00, {1, 2})}), true},
        {"an item running past the value", undescribedLocalSet,
         concatenated({instanceUIDItem(), item(0xff00, {1, 2}, 0xfff0)}), false},
        {"an item header cut short", undescribedLocalSet,
         concatenated({instanceUIDItem(), Bytes{0xff, 0x00, 0x00}}), false},
        {"no local set key", notALocalSet, instanceUIDItem(), false},
    };
    for (const auto& c : cases) {
        FileBuilder region;
        region.primer({{0x3c0a, instanceUIDLabel()}});
        region.klv(c.key, c.value);
        Metadata::PartitionMetadata partition(MXF::standardDictionary());
        MXF::readHeaderMetadata(region.bytes().data(), region.bytes().size(), regionOffset,
                                partition);
        // The set has to land on exactly one side. A value that can't be split into items is no
        // error here but becomes a dark set.
        EXPECT_EQ(partition.size(), c.parsedGroup ? 1u : 0u) << c.what;
        EXPECT_EQ(partition.darkSize(), c.parsedGroup ? 0u : 1u) << c.what;
    }
}

TEST(HostileHeaderMetadata, AFileCutInsideItsHeaderMetadataNamesTheEnd) {
    const auto whole =
        TestSupport::readBytes(TESSEL_TEST_DATA_DIR "/samples/ffmpeg-op1a-h264-high-720p.mxf");
    // A missing sample would give no bytes, and cutting 3000 out of an empty vector is undefined.
    ASSERT_FALSE(whole.empty());
    const Bytes cut(whole.begin(), whole.begin() + 3000);
    try {
        MXF::readPartitionMetadataFromBuffer(cut.data(), cut.size());
        FAIL() << "no exception";
    } catch (const Exceptions::InvalidLength& e) {
        // The message has to name the end of the file, with the size after the cut, since it is
        // the file that ends too early and not a length inside the metadata that is wrong.
        EXPECT_THAT(e.what(), HasSubstr("runs past the end of the file (3000 bytes)"));
    }
}

} // namespace
