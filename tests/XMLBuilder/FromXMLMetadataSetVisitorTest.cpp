// The set reader: InstanceUIDs through the map in either order, properties matched by
// namespace and local name, and extension elements.

#include "ReaderTestSupport.h"
#include "Tessel/Exceptions.h"
#include "Tessel/MetaMetadata/MetaElement.h"
#include "Tessel/MetaMetadata/MisplacedAttribute.h"
#include "Tessel/MetaMetadata/UnknownAttribute.h"
#include "Tessel/Metadata/MetadataSet.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Metadata/ReferenceElement.h"
#include "Tessel/Metadata/SimpleElement.h"
#include "Tessel/Types/Reference.h"
#include "Tessel/Types/UInt32.h"
#include "Tessel/Types/UUID.h"
#include "Tessel/Types/UniversalLabel.h"
#include "Tessel/Types/Unknown.h"
#include "Tessel/Types/VersionType.h"
#include "Tessel/Utils.h"
#include "XMLBuilder/XML2Partition.h"

#include <gtest/gtest.h>

#include <string>

namespace Tessel {
namespace {

using ReaderTest::elementNamed;
using ReaderTest::instanceUIDText;
using ReaderTest::newPartition;
using ReaderTest::readBody;

// Written in the XML as InstanceUIDs or reference targets, these texts only serve to tell
// identities apart. The reader gives each a new UUID, so the mapping tests compare what the reader
// assigned in two places and never expect uid1 itself to come back.
const std::string uid1 = "11.11.11.11.11.11.11.11.11.11.11.11.11.11.11.11";
const std::string uid2 = "22.22.22.22.22.22.22.22.22.22.22.22.22.22.22.22";

// The fragment uses the rp210, s377m and types prefixes without declaring them, so it only parses
// inside a document whose outer elements do.
std::string primaryPackageRef(const std::string& target) {
    return R"(<rp210:PrimaryPackage><s377m:MaterialPackage_REF types:TargetInstance=")" + target +
           R"("/></rp210:PrimaryPackage>)";
}

std::string preface(const std::string& content) {
    return "<s377m:Preface>" + content + "</s377m:Preface>";
}

std::string materialPackage(const std::string& uid) {
    return R"(<s377m:MaterialPackage rp210:InstanceUID=")" + uid + R"("/>)";
}

// Null has two meanings here: the named element is of another kind, or it is a reference element
// that was never given a value. The lookup itself returns a reference, so a missing element does
// not show up as null.
const Types::Reference* referenceOf(const Metadata::MetadataSet& set, const std::wstring& tag) {
    const auto* element = dynamic_cast<const Metadata::ReferenceElement*>(&elementNamed(set, tag));
    return element != nullptr ? element->value() : nullptr;
}

// Works like referenceOf for simple elements. The property tests rely on the null result to mean
// that the XML supplied no value for the property.
const Types::SimpleDataType* valueOf(const Metadata::MetadataSet& set, const std::wstring& tag) {
    const auto* element = dynamic_cast<const Metadata::SimpleElement*>(&elementNamed(set, tag));
    return element != nullptr ? element->value() : nullptr;
}

// The order matters because whichever element comes first in the document is the one that makes
// the reader choose the new UUID; the later one has to find that same choice again.
enum class Order { ReferenceFirst, TargetFirst };

class InstanceUIDMapping : public ::testing::TestWithParam<Order> {};

// Reads one Preface that points at uid1 and one package that carries it, in both orders. With
// ReferenceFirst the target is not yet known when the reference is read, so the link only holds if
// the mapping is kept for the rest of the document.
TEST_P(InstanceUIDMapping, ReferenceAndTargetAgreeOnANewInstanceUID) {
    const std::string reference = preface(primaryPackageRef(uid1));
    const std::string target = materialPackage(uid1);
    const auto partition = newPartition();
    const auto sets = readBody(
        GetParam() == Order::ReferenceFirst ? reference + target : target + reference, *partition);
    ASSERT_EQ(sets.size(), 2u);
    // Sets come back in document order, so the indexes of the two swap with the parameter.
    const auto* prefaceSet = sets[GetParam() == Order::ReferenceFirst ? 0 : 1];
    const auto* packageSet = sets[GetParam() == Order::ReferenceFirst ? 1 : 0];
    const Types::Reference* primary = referenceOf(*prefaceSet, L"PrimaryPackage");
    ASSERT_NE(primary, nullptr);
    EXPECT_EQ(primary->toString(), instanceUIDText(*packageSet));
    // Without this check a reader that copied uid1 unchanged into both places would pass the
    // comparison above.
    EXPECT_NE(instanceUIDText(*packageSet), Utils::stringToWstring(uid1));
}

INSTANTIATE_TEST_SUITE_P(Reader, InstanceUIDMapping,
                         ::testing::Values(Order::ReferenceFirst, Order::TargetFirst));

// TEST, unlike TEST_P, does not use the parameterised class of the same name, so this case and the
// plain ones after it run once. Three Prefaces are read and none of their targets is in the
// document: the two that name uid1 must agree and the one that names uid2 must differ.
TEST(InstanceUIDMapping, TwoReferencesToOneAbsentTargetShareAFreshUUID) {
    const auto partition = newPartition();
    const auto sets = readBody(preface(primaryPackageRef(uid1)) + preface(primaryPackageRef(uid1)) +
                                   preface(primaryPackageRef(uid2)),
                               *partition);
    ASSERT_EQ(sets.size(), 3u);
    const std::wstring first = referenceOf(*sets[0], L"PrimaryPackage")->toString();
    EXPECT_EQ(referenceOf(*sets[1], L"PrimaryPackage")->toString(), first);
    EXPECT_NE(referenceOf(*sets[2], L"PrimaryPackage")->toString(), first);
    EXPECT_NE(first, Utils::stringToWstring(uid1));
    // A reference to an absent target gets a UUID but no set is created for it, so looking that
    // UUID up in the partition finds nothing.
    EXPECT_EQ(partition->findByInstanceUID(Types::UUID(first)), nullptr);
}

// Repeated InstanceUIDs neither merge nor drop sets: all four packages are returned. An empty
// attribute is mapped like any other text, so the two empty ones share a UUID that differs from
// the one given for uid1.
TEST(InstanceUIDMapping, DuplicateInstanceUIDsGiveOneInstanceUID) {
    const auto partition = newPartition();
    const auto sets = readBody(materialPackage(uid1) + materialPackage(uid1) +
                                   R"(<s377m:MaterialPackage rp210:InstanceUID=""/>)" +
                                   R"(<s377m:MaterialPackage rp210:InstanceUID=""/>)",
                               *partition);
    ASSERT_EQ(sets.size(), 4u);
    EXPECT_EQ(instanceUIDText(*sets[0]), instanceUIDText(*sets[1]));
    EXPECT_EQ(instanceUIDText(*sets[2]), instanceUIDText(*sets[3]));
    EXPECT_NE(instanceUIDText(*sets[0]), instanceUIDText(*sets[2]));
}

// A set with no InstanceUID attribute still has an InstanceUID in memory, but nothing in the
// document maps to it. The reference therefore gets a UUID of its own and does not fall back on
// the only package present.
TEST(InstanceUIDMapping, SetWithoutInstanceUIDAttributeIsNotReachedByReferences) {
    const auto partition = newPartition();
    const auto sets =
        readBody("<s377m:MaterialPackage/>" + preface(primaryPackageRef(uid1)), *partition);
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_NE(referenceOf(*sets[1], L"PrimaryPackage")->toString(), instanceUIDText(*sets[0]));
}

// GenerationUID also holds a UUID, yet it does not go through the map that replaces InstanceUIDs
// and reference targets. The value is therefore compared with uid2 itself.
TEST(InstanceUIDMapping, GenerationUIDIsReadAsItStands) {
    const auto partition = newPartition();
    const auto sets =
        readBody(R"(<s377m:Preface rp210:GenerationUID=")" + uid2 + R"("/>)", *partition);
    ASSERT_EQ(sets.size(), 1u);
    const Types::SimpleDataType* generation = valueOf(*sets[0], L"GenerationUID");
    ASSERT_NE(generation, nullptr);
    EXPECT_TRUE(generation->equals(Types::UUID(Utils::stringToWstring(uid2))));
}

// One whole Preface element together with whether its Version is expected to be read. The name
// becomes part of the test's name through CaseName, so it has to be unique and usable as an
// identifier.
struct PropertyCase {
    const char* name;
    std::string preface;
    bool read;
};

class PropertyMatching : public ::testing::TestWithParam<PropertyCase> {};

TEST_P(PropertyMatching, ByNamespaceAndLocalName) {
    const auto partition = newPartition();
    const auto sets = readBody(GetParam().preface, *partition);
    ASSERT_EQ(sets.size(), 1u);
    // The lookup yields a Version element in the unread cases too; what tells them apart is that
    // its value is null.
    const Types::SimpleDataType* version = valueOf(*sets[0], L"Version");
    if (!GetParam().read) {
        EXPECT_EQ(version, nullptr);
        return;
    }
    ASSERT_NE(version, nullptr);
    // The XML holds the version as one number with the major part in the high byte: 258 is 1 * 256
    // + 2, hence version 1.2.
    EXPECT_TRUE(version->equals(Types::VersionType(1, 2)));
}

INSTANTIATE_TEST_SUITE_P(
    Reader, PropertyMatching,
    ::testing::Values(
        PropertyCase{"DefaultPrefix", preface("<rp210:Version>258</rp210:Version>"), true},
        PropertyCase{
            "OtherPrefixSameNamespace",
            R"(<s377m:Preface xmlns:p="urn:SMPTE:RP210"><p:Version>258</p:Version></s377m:Preface>)",
            true},
        PropertyCase{
            "SameNameOtherNamespace",
            R"(<s377m:Preface xmlns:p="urn:elsewhere"><p:Version>258</p:Version></s377m:Preface>)",
            false},
        // The dictionary's prefix is resolved where the set element stands.
        PropertyCase{
            "DefaultPrefixReboundAtTheSet",
            R"(<s377m:Preface xmlns:rp210="urn:elsewhere"><rp210:Version>258</rp210:Version></s377m:Preface>)",
            false},
        PropertyCase{"OnlyTheFirstOfTwo",
                     preface("<rp210:Version>258</rp210:Version><rp210:Version>1</rp210:Version>"),
                     true},
        PropertyCase{"NotUnderTheExtensionGroup",
                     preface("<groups:ExtensionElements><rp210:Version>258</rp210:Version></"
                             "groups:ExtensionElements>"),
                     false}),
    ReaderTest::CaseName());

TEST(PropertyMatching, AnyPrefixOfTheDictionaryNamespaceReads) {
    const std::string document =
        R"(<s377m:MetadataSets xmlns:s377m="urn:SMPTE:S377M">)"
        R"(<s377m:Preface><x:Version xmlns:x="urn:SMPTE:RP210">258</x:Version>)"
        R"(</s377m:Preface></s377m:MetadataSets>)";
    const auto partition = newPartition();
    const auto sets = XML2Partition::getPartitionMetadataFromBuffer(
        reinterpret_cast<const std::uint8_t*>(document.data()),
        static_cast<std::uint32_t>(document.size()), partition.get());
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_NE(valueOf(*sets[0], L"Version"), nullptr);
}

// The first invalid element of the only set the body describes.
const Metadata::Element& readInvalidElement(const std::string& body,
                                            Metadata::PartitionMetadata& partition) {
    // The vector holds plain pointers to sets that live in the partition, so the element returned
    // below stays valid after the vector is gone, but only while the caller keeps the partition.
    const auto sets = readBody(body, partition);
    // An ASSERT macro returns without a value and cannot be used in a function that returns a
    // reference, so a wrong count is reported by throwing, which ends the calling test.
    if (sets.size() != 1 || sets[0]->invalidSize() != 1)
        throw std::runtime_error("expected one set with one invalid element");
    return **sets[0]->invalidBegin();
}

std::string extension(const std::string& element) {
    return preface("<groups:ExtensionElements>" + element + "</groups:ExtensionElements>");
}

// TrackID is in the dictionary, so its meta element is found and its text is parsed by its real
// type, giving a UInt32 of 5. It is still filed among the Preface's invalid elements, marked as
// misplaced.
TEST(ExtensionElements, AKnownElementIsMisplaced) {
    const auto partition = newPartition();
    const Metadata::Element& element =
        readInvalidElement(extension("<rp210:TrackID>5</rp210:TrackID>"), *partition);
    const auto* misplaced =
        dynamic_cast<const MetaMetadata::MisplacedAttribute*>(element.metaAttribute().get());
    ASSERT_NE(misplaced, nullptr);
    EXPECT_EQ(misplaced->metaElement()->property(L"XMLTagName"), L"TrackID");
    const auto* simple = dynamic_cast<const Metadata::SimpleElement*>(&element);
    ASSERT_NE(simple->value(), nullptr);
    EXPECT_TRUE(simple->value()->equals(Types::UInt32(5)));
}

TEST(ExtensionElements, AnUnknownElementTakesItsStaticLocalTag) {
    const auto partition = newPartition();
    const Metadata::Element& element = readInvalidElement(
        extension(
            R"(<groups:DarkElement groups:StaticLocalTag="7f.01" groups:UniversalLabel="06.0e.2b.34.01.01.01.01.0f.0f.0f.0f.0f.0f.0f.0f">ABCD</groups:DarkElement>)"),
        *partition);
    const auto* unknown =
        dynamic_cast<const MetaMetadata::UnknownAttribute*>(element.metaAttribute().get());
    ASSERT_NE(unknown, nullptr);
    // The two dotted bytes form the tag with the high byte first: 7f.01 gives 0x7f01.
    EXPECT_EQ(unknown->localTag().value(), 0x7f01);
    EXPECT_EQ(unknown->reason(), 0u);
    // The label written beside the tag is kept for the tag.
    EXPECT_EQ(partition->partitionDictionary().find(unknown->localTag()),
              Types::UniversalLabel(L"06.0e.2b.34.01.01.01.01.0f.0f.0f.0f.0f.0f.0f.0f"));
    const auto* simple = dynamic_cast<const Metadata::SimpleElement*>(&element);
    ASSERT_NE(simple->value(), nullptr);
    // With no definition to give a type, the text is taken as pairs of hex digits: ABCD becomes
    // the bytes 0xab and 0xcd.
    EXPECT_TRUE(simple->value()->equals(Types::Unknown(std::vector<std::uint8_t>{0xab, 0xcd})));
}

// An empty StaticLocalTag counts as no tag, so the tag comes from the partition's dictionary by
// way of the label. The test fixes no tag number; it only checks that the tag leads back to the
// label.
TEST(ExtensionElements, AnUnknownElementWithALabelOnlyGetsTheLabelsTag) {
    const auto partition = newPartition();
    const std::wstring label = L"06.0e.2b.34.01.01.01.01.0f.0f.0f.0f.0f.0f.0f.0f";
    const Metadata::Element& element = readInvalidElement(
        extension(R"(<groups:DarkElement groups:StaticLocalTag="" groups:UniversalLabel=")" +
                  Utils::wstringToString(label) + R"(">00</groups:DarkElement>)"),
        *partition);
    const auto* unknown =
        dynamic_cast<const MetaMetadata::UnknownAttribute*>(element.metaAttribute().get());
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(partition->partitionDictionary().find(unknown->localTag()),
              Types::UniversalLabel(label));
}

struct ExtensionFailure {
    const char* name;
    std::string body;
};

class ExtensionElementFails : public ::testing::TestWithParam<ExtensionFailure> {};

// An extension element that matches no known definition needs a tag or a label to be identified
// by. Lacking both, reading the body must end in an Assertion; any other exception leaves this
// function and fails the test.
TEST_P(ExtensionElementFails, WithoutTagOrLabel) {
    const auto partition = newPartition();
    try {
        readBody(GetParam().body, *partition);
        FAIL() << "no exception";
    } catch (const Exceptions::Assertion& error) {
        // The message is the text of the failed condition, spacing included, so rewording that
        // condition in the reader breaks this comparison.
        EXPECT_EQ(error.message(), L"!ul.empty ()");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reader, ExtensionElementFails,
    ::testing::Values(
        ExtensionFailure{"NeitherAttribute",
                         extension("<groups:DarkElement>00</groups:DarkElement>")},
        ExtensionFailure{
            "BothEmpty",
            extension(
                R"(<groups:DarkElement groups:StaticLocalTag="" groups:UniversalLabel="">00</groups:DarkElement>)")}),
    ReaderTest::CaseName());

TEST(ExtensionElements, ReadUnderAnyPrefixOfTheGroupsNamespace) {
    const std::string document =
        R"(<s377m:MetadataSets xmlns:s377m="urn:SMPTE:S377M" xmlns:rp210="urn:SMPTE:RP210">)"
        R"(<s377m:Preface><g:ExtensionElements xmlns:g="urn:SMPTE:Groups:MXF"><rp210:TrackID>5</rp210:TrackID>)"
        R"(</g:ExtensionElements></s377m:Preface></s377m:MetadataSets>)";
    const auto partition = newPartition();
    const auto sets = XML2Partition::getPartitionMetadataFromBuffer(
        reinterpret_cast<const std::uint8_t*>(document.data()),
        static_cast<std::uint32_t>(document.size()), partition.get());
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0]->invalidSize(), 1u);
}

} // namespace
} // namespace Tessel
