/*
 * Checks comparePartitions on small partitions built in memory, where each expected finding can be
 * traced to one deliberate change. Two Partition objects start out equal except for their
 * InstanceUIDs; a test alters one or both, pairs their sets in an IdentifierMapping and reads the
 * Findings. Differences are unwanted changes, while losses are the documented ones, and the
 * ReferenceForm decides on which side a missing reference falls.
 */
#include "tools/check/PartitionComparison.h"

#include "Tessel/KLV/Value.h"
#include "Tessel/MetaMetadata/Dictionary.h"
#include "Tessel/Metadata/CollectionElement.h"
#include "Tessel/Metadata/CollectionReferenceElement.h"
#include "Tessel/Metadata/DarkMetadataSet.h"
#include "Tessel/Metadata/MetadataSet.h"
#include "Tessel/Metadata/ReferenceElement.h"
#include "Tessel/Metadata/SimpleElement.h"
#include "Tessel/Types/Batch.h"
#include "Tessel/Types/UInt32.h"
#include "Tessel/Types/UTF16String.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace mxfxml::check {
namespace {

using namespace Tessel;
using Metadata::MetadataSet;
using Metadata::PartitionMetadata;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Key;

// Searches the set by element name and gives a reference that can be modified, even through a
// const set. A missing name throws runtime_error and an element of another type throws bad_cast,
// so a mistake in a test stops it instead of passing unnoticed.
template <typename ElementType>
ElementType& element(const MetadataSet& set, const std::wstring& name) {
    for (auto it = set.begin(); it != set.end(); ++it) {
        if ((*it)->name() == name)
            return dynamic_cast<ElementType&>(**it);
    }
    throw std::runtime_error("no element");
}

// A Preface with its ContentStorage and one Identification, and a dark set.
struct Partition {
    // Builds the same content each time, so that two instances can serve as original and copy.
    // Sets are looked up by tag name in the default dictionary, and the Preface refers to the
    // other two.
    Partition() : metadata(MetaMetadata::Dictionary::createDefault()) {
        const auto& dictionary = *metadata.partitionDictionary().dictionary();
        const auto create = [&](const wchar_t* name) {
            return metadata.createMetadataSet(dictionary.findMetaMetadataSetByTagName(name)->key());
        };
        preface = create(L"Preface");
        storage = create(L"ContentStorage");
        identification = create(L"Identification");
        element<Metadata::SimpleElement>(*preface, L"ObjectModelVersion")
            .set(std::make_unique<Types::UInt32>(1));
        element<Metadata::ReferenceElement>(*preface, L"ContentStorage").set(storage);
        element<Metadata::CollectionReferenceElement>(*preface, L"Identifications")
            .append(identification);
        element<Metadata::SimpleElement>(*identification, L"CompanyName")
            .set(std::make_unique<Types::UTF16String>(L"TestCo"));
        addDarkSet();
    }

    void addDarkSet() {
        // Only the first ten key bytes are given and the rest are zero. A second call adds a set
        // with the same key and value, which the loss test uses to imitate a dark set written
        // twice.
        metadata.addDarkMetadataSet(std::make_unique<Metadata::DarkMetadataSet>(
            KLV::Key(KLV::Key::Bytes{0x06, 0x0e, 0x2b, 0x34, 0x02, 0x53, 0x01, 0x01, 0x0e, 0x7f}),
            4, std::make_unique<KLV::Value>(std::vector<std::uint8_t>{1, 2, 3})));
    }

    PartitionMetadata metadata;
    // Plain pointers to sets created through `metadata`, for use only while this Partition exists.
    MetadataSet* preface = nullptr;
    MetadataSet* storage = nullptr;
    MetadataSet* identification = nullptr;
};

// Pairs the sets of `original` and `copy` in creation order.
IdentifierMapping pairInOrder(const Partition& original, const Partition& copy) {
    // InstanceUIDs differ between the partitions, so the comparison needs to be told which sets
    // belong together. The pairs go in as original first, copy second.
    IdentifierMapping mapping;
    for (const auto& [a, b] : {std::pair{original.preface, copy.preface},
                               {original.storage, copy.storage},
                               {original.identification, copy.identification}})
        mapping.pair(a->instanceUID().toString(), b->instanceUID().toString());
    return mapping;
}

// Compares with all three sets paired, so any finding comes from content or references and not
// from an unmatched described set.
Findings compare(const Partition& original, const Partition& copy, ReferenceForm form) {
    Findings findings;
    comparePartitions(original.metadata, copy.metadata, pairInOrder(original, copy), form,
                      findings);
    return findings;
}

TEST(PartitionComparison, FindsNothingBetweenEqualPartitionsWithOtherInstanceUIDs) {
    const Partition original;
    const Partition copy;
    // Without this check the test could pass on identical identifiers and say nothing about the
    // mapping.
    ASSERT_NE(original.preface->instanceUID(), copy.preface->instanceUID());
    for (const ReferenceForm form : {ReferenceForm::Nested, ReferenceForm::Flat}) {
        const Findings findings = compare(original, copy, form);
        EXPECT_THAT(findings.differences(), IsEmpty());
        EXPECT_THAT(findings.losses(), IsEmpty());
    }
}

TEST(PartitionComparison, ReportsWhatTheCopyChangedWithSetAndElement) {
    struct Case {
        // `change` labels the trace, `apply` alters a fresh copy, and `difference` must occur in
        // the single message that results.
        const char* change;
        std::function<void(Partition&)> apply;
        std::string difference;
    };
    const Case cases[] = {
        {"value",
         [](Partition& copy) {
             // The message shows the four bytes of the UInt32 in hexadecimal, the copy's value
             // before the original's: 2 gives 00000002 and 1 gives 00000001.
             element<Metadata::SimpleElement>(*copy.preface, L"ObjectModelVersion")
                 .set(std::make_unique<Types::UInt32>(2));
         },
         "ObjectModelVersion: 00000002 instead of 00000001"},
        {"lost value",
         [](Partition& copy) {
             element<Metadata::SimpleElement>(*copy.identification, L"CompanyName").clear();
         },
         "CompanyName: not read back"},
        {"unexpected value",
         [](Partition& copy) {
             // The constructor leaves ProductName unset, so only the copy has a value here.
             element<Metadata::SimpleElement>(*copy.identification, L"ProductName")
                 .set(std::make_unique<Types::UTF16String>(L"x"));
         },
         "ProductName: unexpected value"},
        {"lost reference",
         [](Partition& copy) {
             element<Metadata::ReferenceElement>(*copy.preface, L"ContentStorage").clear();
         },
         "ContentStorage: reference not read back"},
        {"reference elsewhere",
         [](Partition& copy) {
             auto& identifications =
                 element<Metadata::CollectionReferenceElement>(*copy.preface, L"Identifications");
             // The collection holds one reference. Removing item 0 and appending the storage puts
             // the wrong target at index 0 again, so the count stays equal and the message names
             // item [0].
             identifications.remove(0);
             identifications.append(copy.storage);
         },
         "Identifications [0]: reference to set ContentStorage"},
        {"unexpected dark set",
         [](Partition& copy) {
             // Six key bytes are given, and the other ten appear as 00 in the message. The key
             // differs from that of the dark set both partitions already hold, so this one has no
             // counterpart.
             copy.metadata.addDarkMetadataSet(std::make_unique<Metadata::DarkMetadataSet>(
                 KLV::Key(KLV::Key::Bytes{0x06, 0x0e, 0x2b, 0x34, 0x02, 0x53}), 4, nullptr));
         },
         "dark set 06.0e.2b.34.02.53.00.00.00.00.00.00.00.00.00.00: unexpected"},
    };
    const Partition original;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // A new copy for each case keeps the changes from adding up.
        Partition copy;
        c.apply(copy);
        const Findings findings = compare(original, copy, ReferenceForm::Flat);
        // Exactly one difference is expected, so a change must not cause follow-on messages. The
        // assertion also guards front() against an empty list.
        ASSERT_EQ(findings.differences().size(), 1u)
            << ::testing::PrintToString(findings.differences());
        EXPECT_THAT(findings.differences().front(), HasSubstr(c.difference));
    }
}

TEST(PartitionComparison, CountsTheDocumentedLossesOfEachForm) {
    Partition original;
    // An empty string that the copy does not have at all: counted as a loss, not as a difference.
    element<Metadata::SimpleElement>(*original.identification, L"ProductName")
        .set(std::make_unique<Types::UTF16String>(L""));
    // The length 7 takes in the NUL after the six letters; without it the string would end at
    // "TestCo". The copy keeps plain "TestCo", as if the text had been cut at the NUL.
    element<Metadata::SimpleElement>(*original.identification, L"CompanyName")
        .set(std::make_unique<Types::UTF16String>(std::wstring(L"TestCo\0", 7)));
    // Both batches are empty and differ only in item size, 0 here and 16 in the copy.
    element<Metadata::CollectionElement>(*original.preface, L"DMSchemes")
        .setCollection(std::make_unique<Types::Batch>(0));
    Partition copy;
    // The one change that the two forms judge differently: a loss in the nested form, a difference
    // in the flat form.
    element<Metadata::ReferenceElement>(*copy.preface, L"ContentStorage").clear();
    element<Metadata::CollectionElement>(*copy.preface, L"DMSchemes")
        .setCollection(std::make_unique<Types::Batch>(16));
    // The copy now holds the dark set twice, the original once.
    copy.addDarkSet();

    const Findings nested = compare(original, copy, ReferenceForm::Nested);
    EXPECT_THAT(nested.differences(), IsEmpty());
    // The losses come in the order of their texts, so the matchers must stay sorted the same way.
    EXPECT_THAT(nested.losses(),
                ElementsAre(Key("dark parsed set written once per reference"),
                            Key("empty value or reference not read back"),
                            Key("item size of an empty array or batch not kept"),
                            Key(HasSubstr("nested reference to a set written before")),
                            Key(HasSubstr("string text from its first NUL"))));

    // The same pair again: the flat form has no excuse for a missing reference, while the other
    // four changes still raise no difference.
    const Findings flat = compare(original, copy, ReferenceForm::Flat);
    EXPECT_THAT(flat.differences(), ElementsAre(HasSubstr("ContentStorage: reference not read "
                                                          "back")));
}

TEST(PartitionComparison, ReportsSetsThatArePairedWithNothing) {
    const Partition original;
    Partition copy;
    // Only the prefaces are paired, which leaves the storage and the identification unmatched on
    // both sides. That makes six messages: two sets not read back, two unexpected sets, and the
    // two references of the Preface, whose targets do not correspond.
    IdentifierMapping mapping;
    mapping.pair(original.preface->instanceUID().toString(),
                 copy.preface->instanceUID().toString());
    Findings findings;
    comparePartitions(original.metadata, copy.metadata, mapping, ReferenceForm::Flat, findings);
    EXPECT_THAT(findings.differences(),
                ::testing::UnorderedElementsAre(
                    HasSubstr("set ContentStorage " +
                              Utils::wstringToString(original.storage->instanceUID().toString()) +
                              ": not read back"),
                    HasSubstr("set Identification"), HasSubstr("unexpected set"),
                    HasSubstr("unexpected set"), HasSubstr("Identifications [0]"),
                    HasSubstr("ContentStorage: reference to")));
}

} // namespace
} // namespace mxfxml::check
