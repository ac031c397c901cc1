// The element reader: single references (nested or by InstanceUID), reference
// collections with their empty and skipped cases, and value collections with the
// common item size rule.

#include "ReaderTestSupport.h"
#include "Tessel/Exceptions.h"
#include "Tessel/MetaMetadata/MetaMetadataSet.h"
#include "Tessel/Metadata/CollectionElement.h"
#include "Tessel/Metadata/CollectionReferenceElement.h"
#include "Tessel/Metadata/MetadataSet.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Metadata/ReferenceElement.h"
#include "Tessel/Types/Collection.h"
#include "Tessel/Types/DataValue.h"
#include "Tessel/Types/Reference.h"
#include "Tessel/Types/UniversalLabel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tessel {
namespace {

using ReaderTest::elementNamed;
using ReaderTest::instanceUIDText;
using ReaderTest::newPartition;
using ReaderTest::readBody;
using Types::Identifiers::Identifier;

// Two different values of sixteen bytes each, so a test can tell which entry of a list refers to
// which set.
const std::string uid1 = "11.11.11.11.11.11.11.11.11.11.11.11.11.11.11.11";
const std::string uid2 = "22.22.22.22.22.22.22.22.22.22.22.22.22.22.22.22";

std::string preface(const std::string& content) {
    return "<s377m:Preface>" + content + "</s377m:Preface>";
}

// The name is pasted in front of the attribute as it stands, so a caller may append further
// attributes to it, such as a namespace declaration. The target goes into types:TargetInstance.
std::string referenceEntry(const std::string& name, const std::string& target) {
    return "<" + name + R"( types:TargetInstance=")" + target + R"("/>)";
}

// The cast is to a reference type, so an element of another class raises std::bad_cast and fails
// the test instead of handing back a null pointer.
const Metadata::ReferenceElement& referenceElement(const Metadata::MetadataSet& set,
                                                   const std::wstring& tag) {
    return dynamic_cast<const Metadata::ReferenceElement&>(elementNamed(set, tag));
}

// Identifies a set by the tag name recorded in its dictionary entry, which lets the tests check
// what kind of set was created without naming a class for it.
std::wstring tagNameOf(const Metadata::MetadataSet& set) {
    return set.metaMetadataSet()->property(L"XMLTagName");
}

// The outer rp210 element is the property and the inner s377m element is the set, although both
// have the local name ContentStorage.
TEST(SingleReference, ANestedSetIsCreatedAndPointedAt) {
    const auto partition = newPartition();
    const auto sets =
        readBody(preface(R"(<rp210:ContentStorage><s377m:ContentStorage rp210:InstanceUID=")" +
                         uid1 + R"("/></rp210:ContentStorage>)"),
                 *partition);
    ASSERT_EQ(sets.size(), 1u);
    // The partition holds the preface and the nested set, while the list returned by readBody has
    // just the preface.
    EXPECT_EQ(partition->size(), 2u);
    const Metadata::ReferenceElement& storage = referenceElement(*sets[0], L"ContentStorage");
    ASSERT_NE(storage.target(), nullptr);
    EXPECT_EQ(tagNameOf(*storage.target()), L"ContentStorage");
    EXPECT_EQ(storage.value()->identifier(), Identifier::StrongReference);
    // The stored value and the target must agree: the reference carries the InstanceUID of the set
    // it points at.
    EXPECT_EQ(storage.value()->toString(), instanceUIDText(*storage.target()));
}

// Whether a target is created depends on how the entry is written, not on the kind of reference.
// PrimaryPackage is weak, yet a set nested in it is built and linked in the same way. The nested
// package has no InstanceUID attribute, and the link must work without one.
TEST(SingleReference, AWeakReferenceWrittenNestedCreatesItsTarget) {
    const auto partition = newPartition();
    const auto sets =
        readBody(preface("<rp210:PrimaryPackage><s377m:MaterialPackage/></rp210:PrimaryPackage>"),
                 *partition);
    const Metadata::ReferenceElement& primary = referenceElement(*sets[0], L"PrimaryPackage");
    ASSERT_NE(primary.target(), nullptr);
    EXPECT_EQ(tagNameOf(*primary.target()), L"MaterialPackage");
    EXPECT_EQ(primary.value()->identifier(), Identifier::WeakReference);
}

// One spelling of an entry that refers to its target by InstanceUID instead of nesting it.
struct UnverifiedCase {
    const char* name;
    std::string childName;
};

class ReferenceByInstanceUID : public ::testing::TestWithParam<UnverifiedCase> {};

// The uid1 target exists nowhere in the input. The reader must keep the reference without raising
// an error and without inventing a set for it.
TEST_P(ReferenceByInstanceUID, IsAnUnverifiedReferenceOfTheDictionaryKind) {
    const auto partition = newPartition();
    const auto sets =
        readBody(preface("<rp210:ContentStorage>" + referenceEntry(GetParam().childName, uid1) +
                         "</rp210:ContentStorage>"),
                 *partition);
    // Just the preface is there, so the entry was not mistaken for a nested set.
    EXPECT_EQ(partition->size(), 1u);
    const Metadata::ReferenceElement& storage = referenceElement(*sets[0], L"ContentStorage");
    // Value and target are separate states: the identifier is stored even though there is no set
    // to point at.
    ASSERT_NE(storage.value(), nullptr);
    EXPECT_EQ(storage.target(), nullptr);
    EXPECT_EQ(storage.value()->identifier(), Identifier::StrongReference);
}

// The _REF marker counts anywhere in the local name, and the namespace plays no part. The last row
// puts its own namespace declaration into childName, which works because referenceEntry pastes the
// name in unchanged.
INSTANTIATE_TEST_SUITE_P(
    Reader, ReferenceByInstanceUID,
    ::testing::Values(UnverifiedCase{"RefAtTheEnd", "s377m:ContentStorage_REF"},
                      UnverifiedCase{"RefInTheMiddle", "s377m:Content_REF_Storage"},
                      UnverifiedCase{"AnyNamespace", "x:Whatever_REF xmlns:x=\"urn:x\""}),
    ReaderTest::CaseName());

struct UnsetCase {
    const char* name;
    std::string content; // of the ContentStorage property element
};

class SingleReferenceStaysUnset : public ::testing::TestWithParam<UnsetCase> {};

// The property element is present in each row but gives nothing to refer to. The reference then
// stays null, no set is added to the partition, and reading goes on without an exception.
TEST_P(SingleReferenceStaysUnset, WithoutError) {
    const auto partition = newPartition();
    const auto sets =
        readBody(preface("<rp210:ContentStorage>" + GetParam().content + "</rp210:ContentStorage>"),
                 *partition);
    EXPECT_EQ(partition->size(), 1u);
    EXPECT_TRUE(referenceElement(*sets[0], L"ContentStorage").isNull());
}

// The three ways to end up without a reference: no child at all, a child whose tag names no known
// set, and a _REF child that lacks the TargetInstance attribute.
INSTANTIATE_TEST_SUITE_P(Reader, SingleReferenceStaysUnset,
                         ::testing::Values(UnsetCase{"EmptyProperty", ""},
                                           UnsetCase{"UnknownSetTag", "<s377m:NoSuchSet/>"},
                                           UnsetCase{"DanglingWithoutAttribute",
                                                     "<s377m:Dangling_REF/>"}),
                         ReaderTest::CaseName());

const Metadata::CollectionReferenceElement& identifications(const Metadata::MetadataSet& set) {
    return dynamic_cast<const Metadata::CollectionReferenceElement&>(
        elementNamed(set, L"Identifications"));
}

// Mixes both notations to show that entries keep their document order. The third entry names a set
// that comes later in the body, after the preface has been closed.
TEST(ReferenceCollection, EntriesInDocumentOrderNestedAndByInstanceUID) {
    const auto partition = newPartition();
    const auto sets = readBody(
        preface("<rp210:Identifications>" + referenceEntry("s377m:Identification_REF", uid1) +
                "<s377m:Identification/>" + referenceEntry("s377m:Identification_REF", uid2) +
                "</rp210:Identifications>") +
            R"(<s377m:Identification rp210:InstanceUID=")" + uid2 + R"("/>)",
        *partition);
    // The preface and the Identification beside it are returned; the one nested in the collection
    // is not counted here.
    ASSERT_EQ(sets.size(), 2u);
    const Metadata::CollectionReferenceElement& list = identifications(*sets[0]);
    ASSERT_EQ(list.size(), 3u);
    // No set has uid1, so the entry keeps its place in the list with a null target instead of
    // being dropped.
    EXPECT_EQ(list.targetAt(0), nullptr);
    ASSERT_NE(list.targetAt(1), nullptr);
    EXPECT_EQ(tagNameOf(*list.targetAt(1)), L"Identification");
    // Compares the identifier text and makes no statement about whether the target pointer has
    // been filled in.
    EXPECT_EQ(list.at(2)->toString(), instanceUIDText(*sets[1]));
    EXPECT_EQ(list.at(0)->identifier(), Identifier::StrongReference);
}

struct CollectionCase {
    const char* name;
    std::string content; // of the Identifications property element
    bool null;           // the element stays without value
    std::size_t size;
};

class ReferenceCollectionForms : public ::testing::TestWithParam<CollectionCase> {};

// Null and size are checked separately because both a present but empty collection and an
// untouched one have size 0.
TEST_P(ReferenceCollectionForms, PresentEmptyOrUntouched) {
    const auto partition = newPartition();
    const auto sets = readBody(
        preface("<rp210:Identifications>" + GetParam().content + "</rp210:Identifications>"),
        *partition);
    const Metadata::CollectionReferenceElement& list = identifications(*sets[0]);
    EXPECT_EQ(list.isNull(), GetParam().null);
    EXPECT_EQ(list.size(), GetParam().size);
}

// An empty property element gives a present collection with no entries, whereas one with nothing
// but unknown tags leaves the element null. In the last row the _REF entry without a target is
// skipped and the nested Identification is kept, so one entry remains.
INSTANTIATE_TEST_SUITE_P(
    Reader, ReferenceCollectionForms,
    ::testing::Values(
        CollectionCase{"NoEntriesIsPresentAndEmpty", "", false, 0},
        CollectionCase{"OnlyUnknownTagsIsUntouched", "<s377m:NoSuchSet/><s377m:Other/>", true, 0},
        CollectionCase{"EntriesWithoutTargetAreSkipped",
                       "<s377m:Identification_REF/><s377m:Identification/>", false, 1}),
    ReaderTest::CaseName());

// The items are called a and b to show that the name of an item element does not matter. The label
// has sixteen bytes, which is the item size expected below.
TEST(ValueCollection, FixedSizeItemsTakeTheTypeSize) {
    const std::string label = "06.0e.2b.34.04.01.01.01.0d.01.03.01.02.01.01.01";
    const auto partition = newPartition();
    const auto sets = readBody(preface("<rp210:EssenceContainers><a>" + label + "</a><b>" + label +
                                       "</b></rp210:EssenceContainers>"),
                               *partition);
    const auto& containers = dynamic_cast<const Metadata::CollectionElement&>(
        elementNamed(*sets[0], L"EssenceContainers"));
    ASSERT_EQ(containers.size(), 2u);
    EXPECT_EQ(containers.collection()->itemSize(), 16u);
    EXPECT_TRUE(containers.at(1)->equals(Types::UniversalLabel(ReaderTest::wide(label))));
}

// The items are hexadecimal text. An empty string becomes an Item element without content, which
// the size rule treats specially.
std::string channelStatus(const std::vector<std::string>& items) {
    std::string content;
    for (const std::string& item : items)
        content += "<rp210:Item>" + item + "</rp210:Item>";
    return "<s382m:AES3AudioDescriptor><rp210:FixedChannelStatusData>" + content +
           "</rp210:FixedChannelStatusData></s382m:AES3AudioDescriptor>";
}

// An itemSize of 0 marks a row that must fail, and its count is then not used. Other rows need a
// count of at least 1, because the test reads the item at count - 1.
struct SizeCase {
    const char* name;
    std::vector<std::string> items;
    std::size_t itemSize; // 0: fails with InvalidLength
    std::size_t count;
};

class VariableSizeItems : public ::testing::TestWithParam<SizeCase> {};

TEST_P(VariableSizeItems, ShareOneSize) {
    const SizeCase& row = GetParam();
    const auto partition = newPartition();
    if (row.itemSize == 0) {
        try {
            readBody(channelStatus(row.items), *partition);
            FAIL() << "no exception";
        } catch (const Exceptions::InvalidLength& error) {
            EXPECT_EQ(error.message(),
                      L"subElementSize == dataType -> serializedSize (): There is a collection in "
                      L"the XML that contains an ARRAY or COLLECTION that contain elements with "
                      L"different sizes.");
        }
        // A failing row has no collection to inspect, so the checks for the successful rows are
        // skipped.
        return;
    }
    const auto sets = readBody(channelStatus(row.items), *partition);
    const auto& status = dynamic_cast<const Metadata::CollectionElement&>(
        elementNamed(*sets[0], L"FixedChannelStatusData"));
    ASSERT_FALSE(status.isNull());
    EXPECT_EQ(status.collection()->itemSize(), row.itemSize);
    ASSERT_EQ(status.size(), row.count);
    // The last input item can be compared with the last stored one because the skipped empty items
    // stand at the front.
    EXPECT_TRUE(
        status.at(row.count - 1)->equals(Types::DataValue(ReaderTest::bytesOf(row.items.back()))));
}

// The first item that has content sets the size. In the second row two empty items are passed over
// and 0a0b0c gives size 3 and count 1. Once a size is set, each later item must match it: 0203 has
// two bytes after a one-byte item and fails, and so does an empty item that follows 01.
INSTANTIATE_TEST_SUITE_P(
    Reader, VariableSizeItems,
    ::testing::Values(SizeCase{"SameSize", {"0102", "0304"}, 2, 2},
                      SizeCase{"EmptyItemsFirstArePassedOver", {"", "", "0a0b0c"}, 3, 1},
                      SizeCase{"DifferentSizesFail", {"01", "0203"}, 0, 0},
                      SizeCase{"EmptyAfterNonEmptyFails", {"01", ""}, 0, 0}),
    ReaderTest::CaseName());

} // namespace
} // namespace Tessel
