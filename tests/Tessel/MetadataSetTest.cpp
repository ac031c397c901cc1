// Metadata sets: element kinds, invalid elements, items read from a file, and the KLV
// local-set form against bytes composed by hand.

#include "Tessel/DataIO/Memory/MemoryDataSink.h"
#include "Tessel/Exceptions.h"
#include "Tessel/MetaMetadata/Dictionary.h"
#include "Tessel/MetaMetadata/MetaAttribute.h"
#include "Tessel/MetaMetadata/MisplacedAttribute.h"
#include "Tessel/MetaMetadata/UnknownAttribute.h"
#include "Tessel/Metadata/ArrayElement.h"
#include "Tessel/Metadata/ArrayReferenceElement.h"
#include "Tessel/Metadata/BatchElement.h"
#include "Tessel/Metadata/BatchReferenceElement.h"
#include "Tessel/Metadata/DarkParsedGroup.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Metadata/ReferenceElement.h"
#include "Tessel/Metadata/SimpleElement.h"
#include "Tessel/Metadata/Visitors/ElementVisitor.h"
#include "Tessel/Metadata/Visitors/MetadataSetVisitor.h"
#include "Tessel/Types/UTF16String.h"
#include "Tessel/Types/Unknown.h"
#include "tests/support/ExceptionMessage.h"
#include "tests/support/HandBuiltPartition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tessel::Metadata {
namespace {

using Bytes = std::vector<std::uint8_t>;
using TestSupport::buildHandBuiltPartition;
using TestSupport::HandBuiltPartition;
using TestSupport::thrownMessage;

// Holds the same sixteen octets as timecodeKeyBytes below, and the two must stay in step: the
// file-order test builds its set from this key and compares the output with those bytes. The sixth
// octet, 0x53, marks a local set with two-byte tags and two-byte lengths, which is why an item
// header in this file takes four bytes.
const KLV::Key timecodeComponentKey(L"06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.14.00");

// The element kind, as Element::accept reports it.
class KindName : public Visitors::ElementVisitor {
public:
    // Each overload stores the name of its own parameter type, so the result shows which overload
    // the element's accept chose. The tests compare these strings literally, so renaming one means
    // changing the expected kinds too.
    void visit(const SimpleElement&) override { name = "SimpleElement"; }
    void visit(const ArrayElement&) override { name = "ArrayElement"; }
    void visit(const BatchElement&) override { name = "BatchElement"; }
    void visit(const ReferenceElement&) override { name = "ReferenceElement"; }
    void visit(const ArrayReferenceElement&) override { name = "ArrayReferenceElement"; }
    void visit(const BatchReferenceElement&) override { name = "BatchReferenceElement"; }
    std::string name;
};

// A fresh visitor is used for each call, so a name from an earlier element cannot leak into the
// result; an accept that visited nothing would give an empty string.
std::string kindOf(const Element& element) {
    KindName kind;
    element.accept(kind);
    return kind.name;
}

// The flag true means key and length are included. It has to be the same in both calls, since the
// first gives the sink its size and the second fills it. The dictionary is taken as non-const
// here; ConstantDictionaryWritesOnlyKnownTags covers the call with a const one.
Bytes serialized(const MetadataSet& set, PartitionDictionary& dictionary) {
    DataIO::Memory::MemoryDataSink sink(set.serializedSize(true));
    set.serialize(sink, dictionary, true);
    return sink.bytes();
}

// The initializer list holds copies of its parts, so a caller may assign the result back to a
// vector that is also one of the parts, as the file-order test does while it accumulates items.
Bytes concatenate(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Spelled out as octets instead of being taken from a KLV::Key, so the expected bytes do not
// depend on the class whose output is being compared.
const Bytes timecodeKeyBytes = {0x06, 0x0e, 0x2b, 0x34, 0x02, 0x53, 0x01, 0x01,
                                0x0d, 0x01, 0x01, 0x01, 0x01, 0x01, 0x14, 0x00};
// The items of the fixture's timecode component (set 7), as ST 377-1 codes them.
const Bytes instanceUIDItem = {0x3c, 0x0a, 0x00, 0x10, 0xa0, 0x00, 0x00, 0x00, 0x00, 0x00,
                               0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07};
// Reads as tag 0201, length 0x0010 in big-endian order, then a label of 16 bytes: 20 bytes in all,
// like the InstanceUID item above.
const Bytes dataDefinitionItem = {0x02, 0x01, 0x00, 0x10, 0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01,
                                  0x01, 0x01, 0x01, 0x03, 0x02, 0x01, 0x01, 0x00, 0x00, 0x00};
// An eight-byte big-endian value, 0xfa = 250, after tag 0202 and length 8.
const Bytes durationItem = {0x02, 0x02, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xfa};
// The value is 0x15f90 = 90000 frames. With the rounded timecode base of 25 in the next item, that
// is 3600 seconds, a start at one hour.
const Bytes startTimecodeItem = {0x15, 0x01, 0x00, 0x08, 0x00, 0x00,
                                 0x00, 0x00, 0x00, 0x01, 0x5f, 0x90};
// Length 2 and value 0x0019 = 25 frames per second.
const Bytes roundedTimecodeBaseItem = {0x15, 0x02, 0x00, 0x02, 0x00, 0x19};
// A boolean takes one byte; 0 is false.
const Bytes dropFrameItem = {0x15, 0x03, 0x00, 0x01, 0x00};

// The expected length field 83 00 00 4b is BER long form: 0x83 announces three length bytes, so
// the field has four octets. The items add up to 20 + 20 + 12 + 12 + 6 + 5 = 75 = 0x4b bytes.
// Changing an item's size means changing this constant and the two other places where 0x4b stands.
TEST(MetadataSetTest, LocalSetBytesAreTheHandComposedOnes) {
    const HandBuiltPartition fixture = buildHandBuiltPartition();
    const Bytes expected = concatenate({timecodeKeyBytes,
                                        {0x83, 0x00, 0x00, 0x4b},
                                        instanceUIDItem,
                                        dataDefinitionItem,
                                        durationItem,
                                        startTimecodeItem,
                                        roundedTimecodeBaseItem,
                                        dropFrameItem});
    // The count includes the leading 0x83, so three length bytes make four octets.
    EXPECT_EQ(fixture.timecodeComponent->berLength(), 4u);
    EXPECT_EQ(fixture.timecodeComponent->serializedSize(false), 0x4bu);
    // 16 bytes of key, 4 of length and 75 of items: 95.
    EXPECT_EQ(fixture.timecodeComponent->serializedSize(true), expected.size());
    EXPECT_EQ(serialized(*fixture.timecodeComponent, fixture.partition->partitionDictionary()),
              expected);

    // With false the set writes its items alone, so the sink needs just the 75 bytes.
    DataIO::Memory::MemoryDataSink valueOnly(0x4b);
    fixture.timecodeComponent->serialize(valueOnly, fixture.partition->partitionDictionary(),
                                         false);
    // Skips the 16 key bytes and the 4 length octets; the rest must be the same bytes as in the
    // full form.
    EXPECT_EQ(valueOnly.bytes(), Bytes(expected.begin() + 20, expected.end()));
}

// A dark set has no items to interpret: its value is the two bytes 0a ff, written after the key
// and a four-octet length that says 2.
TEST(MetadataSetTest, DarkSetIsWrittenAsItsTriplet) {
    const HandBuiltPartition fixture = buildHandBuiltPartition();
    // Unlike the size call of a MetadataSet, this one takes no flag and covers the whole triplet:
    // 16 + 4 + 2 = 22 bytes. Nor does writing need a dictionary, since no local tags have to be
    // looked up.
    DataIO::Memory::MemoryDataSink sink(fixture.darkSet->serializedSize());
    fixture.darkSet->serialize(sink);
    const Bytes key(fixture.darkSet->key().bytes().begin(), fixture.darkSet->key().bytes().end());
    EXPECT_EQ(sink.bytes(), concatenate({key, {0x83, 0x00, 0x00, 0x02, 0x0a, 0xff}}));
}

// Items of a local set read from a file, as the MXF reader hands them over.
struct Item {
    std::uint16_t tag;
    Bytes value;
};

// The high length byte is fixed at zero, so a value may have at most 255 bytes. Tag 1503 with the
// value 01 becomes 15 03 00 01 01.
Bytes itemBytes(const Item& item) {
    return concatenate(
        {{static_cast<std::uint8_t>(item.tag >> 8), static_cast<std::uint8_t>(item.tag & 0xff),
          0x00, static_cast<std::uint8_t>(item.value.size())},
         item.value});
}

// Mixes described, unknown and misplaced items so that sorting them by kind would change the
// output. The InstanceUID stands third on purpose: the set has to work before its identity is
// known.
TEST(MetadataSetTest, SetReadFromAFileIsWrittenBackInFileOrder) {
    PartitionMetadata partition(MetaMetadata::Dictionary::createDefault());
    const std::vector<Item> items = {
        {0x1503, {0x01}},       // DropFrame
        {0x7f7f, {0x01, 0x02}}, // unknown, not in the primer
        {0x3c0a, Bytes(instanceUIDItem.begin() + 4, instanceUIDItem.end())},
        {0x4802, {0x00, 0x78}}, // TrackName: misplaced here
        {0x0202, Bytes(durationItem.begin() + 4, durationItem.end())},
    };
    // The second argument is the number of BER length octets. One is enough here, because the
    // items take 5 + 6 + 20 + 6 + 12 = 49 bytes, below the short-form limit of 128.
    MetadataSet* set = partition.createParsedMetadataSet(timecodeComponentKey, 1);
    // The dictionary describes this key, so the set must not be the fallback type for undescribed
    // groups. Asserted, because the checks on described elements below would mean nothing
    // otherwise.
    ASSERT_EQ(dynamic_cast<DarkParsedGroup*>(set), nullptr);
    EXPECT_FALSE(set->hasInstanceUID()) << "a set read from a file takes the file's InstanceUID";
    for (const auto& item : items)
        set->addParsedItem(item.tag, item.value.data(), item.value.size());

    // The identity comes from the 3c0a item, and the partition must find the set under it although
    // the set was created without one.
    EXPECT_EQ(set->instanceUID(), TestSupport::fixtureInstanceUID(7));
    EXPECT_EQ(partition.findByInstanceUID(TestSupport::fixtureInstanceUID(7)), set);
    // Described elements are iterated apart from the invalid ones: InstanceUID follows DropFrame
    // directly here, although item 7f7f stood between them in the file.
    EXPECT_EQ((*set->begin())->name(), L"DropFrame");
    EXPECT_EQ((*(set->begin() + 1))->name(), L"InstanceUID");
    ASSERT_EQ(set->invalidSize(), 2u);
    EXPECT_EQ((*set->invalidBegin())->name(), L"local tag 7f7f");
    EXPECT_EQ((*(set->invalidBegin() + 1))->name(), L"TrackName");

    // Rebuilds the value in the order of the input list, invalid items included, so the comparison
    // fails if writing moves them behind the described ones.
    Bytes value;
    for (const auto& item : items)
        value = concatenate({value, itemBytes(item)});
    // The single length octet is the plain size, 49 = 0x31. This form holds only while the items
    // stay below 128 bytes.
    EXPECT_EQ(serialized(*set, partition.partitionDictionary()),
              concatenate({timecodeKeyBytes, {static_cast<std::uint8_t>(value.size())}, value}));
}

TEST(MetadataSetTest, ItemsReadFromAFileTakeTheRightKind) {
    PartitionMetadata partition(MetaMetadata::Dictionary::createDefault());
    // Gives tag ff01 a label that the dictionary does not describe. Tag ff02 is left unregistered,
    // so the two tags lead to different reasons below.
    partition.partitionDictionary().addEntry(Types::LocalTag(0xff01),
                                             TestSupport::privateItemLabel());
    MetadataSet* set = partition.createParsedMetadataSet(timecodeComponentKey, 4);
    const Bytes two = {0x00, 0x19};
    const auto attributeOf = [](const Element* element) { return element->metaAttribute().get(); };

    const Element* described = set->addParsedItem(0x1502, two.data(), two.size());
    EXPECT_NE(dynamic_cast<const MetaMetadata::MetaAttribute*>(attributeOf(described)), nullptr);
    // The temporary vector lives until the end of this statement, so its pointer is valid during
    // the call but not after it.
    const Element* misplaced = set->addParsedItem(0x4804, Bytes(4).data(), 4);
    EXPECT_NE(dynamic_cast<const MetaMetadata::MisplacedAttribute*>(attributeOf(misplaced)),
              nullptr);
    const Element* labelled = set->addParsedItem(0xff01, two.data(), two.size());
    const Element* unlabelled = set->addParsedItem(0xff02, two.data(), two.size());
    const auto* labelledUnknown =
        dynamic_cast<const MetaMetadata::UnknownAttribute*>(attributeOf(labelled));
    const auto* unlabelledUnknown =
        dynamic_cast<const MetaMetadata::UnknownAttribute*>(attributeOf(unlabelled));
    ASSERT_NE(labelledUnknown, nullptr);
    ASSERT_NE(unlabelledUnknown, nullptr);
    // The label was found through the primer but has no definition in the dictionary, whereas for
    // ff02 the search already ends at the primer.
    EXPECT_EQ(labelledUnknown->reason(), MetaMetadata::UnknownAttribute::LabelNotInDictionary);
    EXPECT_EQ(unlabelledUnknown->reason(), MetaMetadata::UnknownAttribute::TagNotInPrimer);
    EXPECT_EQ(labelled->universalLabel(), TestSupport::privateItemLabel());
    EXPECT_EQ(kindOf(*labelled), "SimpleElement");
    EXPECT_EQ(labelled->dataType(), Types::Identifiers::Unknown);

    const std::wstring set_ = L"set " + timecodeComponentKey.toString();
    // Tag 1502 was accepted above as a described element, so a second one is refused. This does
    // not extend to invalid elements: tag 4802 is added three times below without an exception.
    EXPECT_EQ(thrownMessage<Exceptions::InvalidFormat>(
                  [&] { set->addParsedItem(0x1502, two.data(), two.size()); }),
              set_ + L", local tag 1502 occurs twice");
    // Damaged values are kept as they came, what is wrong told: VideoLineMap (misplaced
    // here) whose header promises one 4-byte item that does not follow, a TrackName
    // holding U+0001, a TrackName holding a lone surrogate.
    struct Damaged {
        std::uint16_t tag;
        Bytes value;
        // Left empty where the test only requires that some message is given, without fixing its
        // wording.
        std::wstring damage;
    };
    for (const Damaged& item :
         {Damaged{0x320d, {0, 0, 0, 1, 0, 0, 0, 4}, L""},
          Damaged{
              0x4802, {0, 0x41, 0, 0x01}, L"character U+0001 at position 1 cannot stand in a text"},
          Damaged{0x4802,
                  {0xd8, 0x00, 0, 0x41},
                  L"character U+D800 at position 0 cannot stand in a text"}}) {
        std::wstring damage;
        // The last argument receives the description of the damage. The call returns an element
        // instead of throwing, so reading can go on after a bad value.
        const Element* kept =
            set->addParsedItem(item.tag, item.value.data(), item.value.size(), &damage);
        const auto* keptUnknown =
            dynamic_cast<const MetaMetadata::UnknownAttribute*>(attributeOf(kept));
        ASSERT_NE(keptUnknown, nullptr);
        EXPECT_EQ(keptUnknown->reason(), MetaMetadata::UnknownAttribute::ValueNotDecodable);
        // The raw size is kept, so the value can be written back unshortened.
        EXPECT_EQ(kept->valueSize(), item.value.size());
        EXPECT_FALSE(damage.empty());
        if (!item.damage.empty()) {
            EXPECT_EQ(damage, item.damage);
        }
    }
    // Three from the first part (4804, ff01, ff02) and three damaged ones. The refused duplicate
    // of 1502 left nothing behind.
    EXPECT_EQ(set->invalidSize(), 6u);
    // A text that only holds such a character after its terminating NUL is a text.
    const Bytes afterNul = {0, 0x41, 0, 0, 0, 0x01};
    // The text under test is 0041, 0000, 0001: it ends at the NUL as "A", so the U+0001 behind it
    // is not examined and the item remains an ordinary misplaced TrackName.
    std::wstring noDamage;
    const Element* text = set->addParsedItem(0x4802, afterNul.data(), afterNul.size(), &noDamage);
    EXPECT_NE(dynamic_cast<const MetaMetadata::MisplacedAttribute*>(attributeOf(text)), nullptr);
    EXPECT_TRUE(noDamage.empty());

    // A fixed-size type given a value of another size is kept as it came.
    const Bytes nine = {0, 1, 0, 2, 0, 3, 0, 4, 1};
    // Tag 1501 belongs to this set, but its type takes eight bytes, as in startTimecodeItem. The
    // nine given make it an unknown element that still carries the label, so it can be told from
    // an item whose meaning was never known.
    const Element* foreign = set->addParsedItem(0x1501, nine.data(), nine.size());
    const auto* foreignUnknown =
        dynamic_cast<const MetaMetadata::UnknownAttribute*>(attributeOf(foreign));
    ASSERT_NE(foreignUnknown, nullptr);
    EXPECT_EQ(foreignUnknown->reason(), MetaMetadata::UnknownAttribute::ValueSizeNotOfType);
    EXPECT_EQ(foreign->valueSize(), nine.size());
    EXPECT_EQ(foreign->universalLabel(),
              Types::UniversalLabel(L"06.0e.2b.34.01.01.01.02.07.02.01.03.01.05.00.00"));

    // An element made later goes behind the items read from the file.
    Element* made = set->createInvalidElement(Element::MetaAttributePointer(
        new MetaMetadata::UnknownAttribute(Types::LocalTag(0x7f30), 0)));
    // The cast to a reference throws if the element is of another kind, so a wrong kind fails the
    // test here instead of leaving a null pointer.
    dynamic_cast<SimpleElement&>(*made).set(std::make_unique<Types::Unknown>(two.data(), 2));
    const Bytes written = serialized(*set, partition.partitionDictionary());
    // Four header bytes and two value bytes. They stand at the very end even though the items
    // before them keep their file order.
    EXPECT_EQ(Bytes(written.end() - 6, written.end()), (Bytes{0x7f, 0x30, 0x00, 0x02, 0x00, 0x19}));
}

// A group without a description in the dictionary keeps its items as invalid elements, so size()
// is 0 while invalidSize() is 2.
TEST(MetadataSetTest, DarkParsedGroupHoldsOnlyUnknownElements) {
    const HandBuiltPartition fixture = buildHandBuiltPartition();
    const MetadataSet& group = *fixture.darkParsedGroup;
    ASSERT_NE(dynamic_cast<const DarkParsedGroup*>(&group), nullptr);
    EXPECT_EQ(group.metaMetadataSet(), nullptr);
    EXPECT_EQ(group.size(), 0u);
    ASSERT_EQ(group.invalidSize(), 2u);
    for (auto it = group.invalidBegin(); it != group.invalidEnd(); ++it)
        EXPECT_NE(dynamic_cast<const MetaMetadata::UnknownAttribute*>((*it)->metaAttribute().get()),
                  nullptr);
    // The InstanceUID is known even though no described element holds it, so such a group can
    // still be identified.
    EXPECT_EQ(group.instanceUID(), TestSupport::fixtureInstanceUID(22));
    EXPECT_EQ(group.berLength(), 4u);

    class SeesGroup : public Visitors::MetadataSetVisitor {
    public:
        // The visitor interface offers the group as a plain MetadataSet, so the visitor has to ask
        // for the dynamic type to tell it apart.
        void visit(const MetadataSet& set) override {
            seen = dynamic_cast<const DarkParsedGroup*>(&set) != nullptr;
        }
        bool seen = false;
    } visitor;
    group.accept(visitor);
    EXPECT_TRUE(visitor.seen);
}

// What createInvalidElement makes for a misplaced element of each data type.
struct InvalidElementCase {
    const wchar_t* label;
    const char* kind;
};

class InvalidElementKind : public ::testing::TestWithParam<InvalidElementCase> {};

// Goes from label to dictionary definition to element, so the data type in the definition decides
// the kind. The fixture is built anew for each case, and elements added by one case do not show up
// in another.
TEST_P(InvalidElementKind, FollowsTheDictionaryElement) {
    const HandBuiltPartition fixture = buildHandBuiltPartition();
    const auto metaElement = fixture.partition->partitionDictionary().dictionary()->findMetaElement(
        Types::UniversalLabel(GetParam().label));
    // Checked first, because the attribute below is built from this definition and
    // metaElement.get() is compared later.
    ASSERT_TRUE(metaElement);
    Element* element = fixture.timecodeComponent->createInvalidElement(
        Element::MetaAttributePointer(new MetaMetadata::MisplacedAttribute(metaElement)));
    EXPECT_EQ(kindOf(*element), GetParam().kind);
    // Creating an element gives it no value; that takes a separate set call on the element.
    EXPECT_TRUE(element->isNull());
    EXPECT_EQ(element->metaElement(), metaElement.get());
    // New invalid elements are appended, so the last one in the range must be the one just
    // returned.
    EXPECT_EQ(*(fixture.timecodeComponent->invalidEnd() - 1), element);
}

// One label for each of the six kinds that KindName can report. A label has to be present in the
// fixture's dictionary, or the case stops at the lookup.
INSTANTIATE_TEST_SUITE_P(
    MetadataSetTest, InvalidElementKind,
    ::testing::Values(
        InvalidElementCase{L"06.0e.2b.34.01.01.01.02.01.07.01.02.01.00.00.00", "SimpleElement"},
        InvalidElementCase{L"06.0e.2b.34.01.01.01.02.04.01.03.02.05.00.00.00", "ArrayElement"},
        InvalidElementCase{L"06.0e.2b.34.01.01.01.05.01.02.02.10.02.01.00.00", "BatchElement"},
        InvalidElementCase{L"06.0e.2b.34.01.01.01.02.06.01.01.04.02.01.00.00", "ReferenceElement"},
        InvalidElementCase{L"06.0e.2b.34.01.01.01.02.06.01.01.04.06.04.00.00",
                           "ArrayReferenceElement"},
        InvalidElementCase{L"06.0e.2b.34.01.01.01.02.06.01.01.04.05.01.00.00",
                           "BatchReferenceElement"}));

TEST(MetadataSetTest, UnknownInvalidElementIsASimpleElementOfTheUnknownType) {
    const HandBuiltPartition fixture = buildHandBuiltPartition();
    Element* element =
        fixture.timecodeComponent->createInvalidElement(Element::MetaAttributePointer(
            new MetaMetadata::UnknownAttribute(Types::LocalTag(0x7f20), 0)));
    EXPECT_EQ(kindOf(*element), "SimpleElement");
    EXPECT_EQ(element->dataType(), Types::Identifiers::Unknown);
    EXPECT_EQ(element->metaElement(), nullptr);
    EXPECT_EQ(element->name(), L"local tag 7f20");
    // A null attribute is refused with an Assertion, since the attribute is what determines the
    // new element's kind.
    EXPECT_EQ(thrownMessage<Exceptions::Assertion>([&] {
                  fixture.timecodeComponent->createInvalidElement(Element::MetaAttributePointer());
              }),
              L"attribute");
}

TEST(MetadataSetTest, InvalidElementsAreWrittenAfterTheDescribedOnes) {
    const HandBuiltPartition fixture = buildHandBuiltPartition();
    const Bytes bytes =
        serialized(*fixture.identification, fixture.partition->partitionDictionary());
    // After key and length: the InstanceUID, the first described element.
    const Bytes head = {0x3c, 0x0a, 0x00, 0x10};
    // Last: misplaced AudioRefLevel (3d04, Int8 -20), unknown ff01, unknown 7f10, in the
    // order they were made.
    const Bytes tail = {0x3d, 0x04, 0x00, 0x01, 0xec, 0xff, 0x01, 0x00, 0x04,
                        0xde, 0xad, 0xbe, 0xef, 0x7f, 0x10, 0x00, 0x01, 0x01};
    // Guards the iterator arithmetic below and keeps head and tail from overlapping: the set must
    // be longer than 20 + 4 + 18 = 42 bytes. It is an ASSERT because going on with a shorter
    // buffer would step outside it.
    ASSERT_GT(bytes.size(), 20 + head.size() + tail.size());
    EXPECT_EQ(
        Bytes(bytes.begin() + 20, bytes.begin() + 20 + static_cast<std::ptrdiff_t>(head.size())),
        head);
    EXPECT_EQ(Bytes(bytes.end() - static_cast<std::ptrdiff_t>(tail.size()), bytes.end()), tail);
}

// The local tags of a serialised set's items, in order.
std::vector<std::uint16_t> itemTags(const Bytes& set) {
    std::vector<std::uint16_t> tags;
    // Requires a four-octet length field, since the start offset 20 is fixed. The condition
    // guarantees a complete item header before it is read.
    for (std::size_t at = 20; at + 4 <= set.size();) { // after key and 4-byte length
        tags.push_back(static_cast<std::uint16_t>(set[at] << 8 | set[at + 1]));
        // Moves past the header and the value. Even an item of length zero advances by four bytes,
        // so the loop ends.
        at += 4 + static_cast<std::size_t>(set[at + 2] << 8 | set[at + 3]);
    }
    return tags;
}

// Covers a set that was made here and not read from a file: without a file order to keep, a raw
// item whose tag belongs to a described element is written in that element's position, and other
// raw items go to the end.
TEST(MetadataSetTest, RawBytesOfAnEntryElementTakeItsPlaceOthersComeLast) {
    PartitionMetadata partition(MetaMetadata::Dictionary::createDefault());
    partition.partitionDictionary().addEntry(Types::LocalTag(0xff01),
                                             TestSupport::privateItemLabel());
    MetadataSet* set = partition.createMetadataSet(
        KLV::Key(L"06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.30.00", Types::DottedHexadecimal));
    // Adds an invalid element with raw bytes. Both uses below pass the same reason, so the
    // different positions in the output come from the tag and not from the reason.
    const auto unknown = [&](std::uint16_t tag, Bytes bytes) {
        dynamic_cast<SimpleElement&>(
            *set->createInvalidElement(
                Element::MetaAttributePointer(new MetaMetadata::UnknownAttribute(
                    Types::LocalTag(tag), MetaMetadata::UnknownAttribute::LabelNotInDictionary))))
            .set(std::make_unique<Types::Unknown>(bytes.data(), bytes.size()));
    };
    // Looks for a described element by name and gives it a text. A name that matches nothing is
    // passed over silently and would show up only as a tag missing from the result.
    const auto give = [&](const wchar_t* name, const wchar_t* text) {
        for (Element* element : *set)
            if (element->name() == name)
                dynamic_cast<SimpleElement&>(*element).set(
                    std::make_unique<Types::UTF16String>(text));
    };
    // Made before anything else, yet expected last, which shows that creation order does not
    // decide its place.
    unknown(0xff01, {1, 2});
    give(L"CompanyName", L"Tessel");
    unknown(0x3c07, Bytes(9)); // a ToolkitVersion one byte short of its type
    give(L"Platform", L"Linux");
    // InstanceUID, CompanyName, the raw ToolkitVersion where the ToolkitVersion stands,
    // Platform, then the unknown item.
    EXPECT_EQ(itemTags(serialized(*set, partition.partitionDictionary())),
              (std::vector<std::uint16_t>{0x3c0a, 0x3c01, 0x3c07, 0x3c08, 0xff01}));
}

TEST(MetadataSetTest, SimpleElementRefusesAValueOfAnotherType) {
    const HandBuiltPartition fixture = buildHandBuiltPartition();
    // The position depends on the element order of the set, so the name is asserted before the
    // element is used.
    auto* name = dynamic_cast<SimpleElement*>(*(fixture.materialTrack->begin() + 5));
    ASSERT_NE(name, nullptr);
    ASSERT_EQ(name->name(), L"TrackName");
    EXPECT_EQ(thrownMessage<Exceptions::InvalidFormat>(
                  [&] { name->set(std::make_unique<Types::UUID>()); }),
              L"TrackName: a value of type UUID cannot be given to an element of type UTF16String");
    // The refused call must leave the earlier value, "V1", in place.
    EXPECT_EQ(dynamic_cast<const Types::UTF16String&>(*name->value()), Types::UTF16String(L"V1"));
}

TEST(MetadataSetTest, SizeAndBERLengthLimits) {
    const HandBuiltPartition fixture = buildHandBuiltPartition();
    MetadataSet& track = *fixture.materialTrack;
    EXPECT_EQ(thrownMessage<Exceptions::InvalidLength>([&] { track.setBEROctetCount(10); }),
              L"a BER length has 1 to 9 octets, not 10");
    // One octet is enough for the current 88 bytes, since the short form reaches up to 127.
    track.setBEROctetCount(1);
    EXPECT_EQ(track.berLength(), 1u);
    EXPECT_EQ(track.serializedSize(true), 16u + 1 + 88);
    auto* name = dynamic_cast<SimpleElement*>(*(track.begin() + 5));
    // 100 characters take 200 bytes in UTF-16 and replace the 4 bytes of "V1", so the items grow
    // from 88 to 88 - 4 + 200 = 284 bytes. The requested single octet can no longer hold that, and
    // the count has to rise.
    name->set(std::make_unique<Types::UTF16String>(std::wstring(100, L'x')));
    EXPECT_EQ(track.berLength(), 3u) << "the minimal count for 284 bytes: 0x82 and two bytes";
    // Key, length, an InstanceUID item of 20 bytes, and one more item with a 4-byte header and a
    // 50-byte value: 94 bytes.
    EXPECT_EQ(fixture.locator->serializedSize(true), 16u + 4 + 20 + 4 + 50);

    // Setting the value succeeds; the limit shows only when the set is measured. An item length
    // has two bytes and ends at 65535, while this text needs 80000, whatever the BER length of the
    // set.
    name->set(std::make_unique<Types::UTF16String>(std::wstring(40000, L'x')));
    EXPECT_EQ(thrownMessage<Exceptions::InvalidLength>([&] { track.serializedSize(true); }),
              L"set " + track.key().toString() +
                  L", TrackName: a value of 80000 bytes does not fit a local set item");
}

TEST(MetadataSetTest, ConstantDictionaryWritesOnlyKnownTags) {
    const HandBuiltPartition fixture = buildHandBuiltPartition();
    // The const reference matters: it passes the primer in a form that cannot be extended, so a
    // label without a tag has to be an error.
    const PartitionDictionary& primer = fixture.partition->partitionDictionary();
    DataIO::Memory::MemoryDataSink sink(4096);
    // Every tag needed for this group is available without changing the primer, so writing
    // succeeds and fills as many bytes as the set announced.
    fixture.darkParsedGroup->serialize(sink, primer, true);
    EXPECT_EQ(sink.serializedSize(), fixture.darkParsedGroup->serializedSize(true));

    // A fresh sink, so that the size of zero checked at the end proves the exception came before
    // the first byte, the key included, was written.
    DataIO::Memory::MemoryDataSink untouched(4096);
    EXPECT_EQ(thrownMessage<Exceptions::InvalidFormat>(
                  [&] { fixture.subDescriptor->serialize(untouched, primer, true); }),
              L"set " + fixture.subDescriptor->key().toString() +
                  L", Rsiz: no local tag is registered for "
                  L"06.0e.2b.34.01.01.01.0a.04.01.06.03.01.00.00.00");
    EXPECT_EQ(untouched.serializedSize(), 0u);
}

} // namespace
} // namespace Tessel::Metadata
